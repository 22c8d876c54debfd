/*
 * Defines the display-name tables, where the position of each name is the value it names, so
 * NameOf and ValueOf map between them and a new name must go at its value's index.
 */
#include "flow/FlowNames.hpp"

// The 23 names cover triggers 0 to 22, the numbering that cEdFlow::Upgrade converts old files to.
const std::array<std::string_view, kTriggerCount> kTriggerNames = {
    "常時",
    "ダメージを受けた時",
    "衝撃を受けた時",
    "死亡した時",
    "キャラに当たった時",
    "ブロックキャラに当たった時",
    "ブロックキャラに乗っている時",
    "ショットに当たった時",
    "アイテムに当たった時",
    "ブロックに当たった時",
    "自分の左右にブロックが当たった時",
    "自分の左にブロックが当たった時",
    "自分の右にブロックが当たった時",
    "自分の上下にブロックが当たった時",
    "自分の上にブロックが当たった時",
    "自分の下にブロックが当たった時",
    "主人公に乗られている時",
    "キャラに乗られている時",
    "アタックでダメージを与えた時",
    "アタックで衝撃を与えた時",
    "アタックを当てた時",
    "ステージ開始前",
    "なし（フローの操作コマンドで実行）",
};

const std::array<std::string_view, kCondKindCount> kCondKindNames = {
    "",
    "コモン変数条件",
    "ステージ変数条件",
    "キャラ変数条件",
    "ステータス条件",
    "ステータス条件2",
    "ステータス条件3",
    "距離条件",
};

const std::array<std::string_view, kCompareOpCount> kCompareOpNames = {
    "である", "でない", "以上", "以下", "より上", "より下", "の倍数である", "の倍数でない",
};

const std::array<std::string_view, kKeyMarkCount> kKeyMarkNames = {"", "押", "離"};
