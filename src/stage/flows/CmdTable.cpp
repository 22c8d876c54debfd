// The dispatch tables: the handler and preparation of each command kind.
#include <array>

#include "stage/flows/CmdDispatch.hpp"
#include "stage/flows/CmdFlowChange.hpp"
#include "stage/flows/CmdFlowLevel.hpp"
#include "stage/flows/CmdFlowOp.hpp"
#include "stage/flows/CmdMove.hpp"
#include "stage/flows/CmdObjects.hpp"
#include "stage/flows/CmdShot.hpp"
#include "stage/flows/CmdStageClear.hpp"

namespace {

struct CmdEntry {
  CmdHandler handler;
  CmdPrepare prepare;
};

// In character numbering.
// clang-format off
constexpr std::array<CmdEntry, kCmdKindCount> kCharaTable = {{
    {CmdNothing, nullptr},  // なし
    {CmdNothing, nullptr},  // ウエイト
    {MoveLinear, PrepareMoveSpeed},  // 直線移動
    {MoveGroundTurn, PrepareMoveSpeed},  // 地上折り返し移動
    {MoveCircle, PrepareCircle},  // 円移動
    {MoveCharge, PrepareMoveSpeed},  // 突撃移動
    {MoveHoming, nullptr},  // 誘導移動
    {MoveAvoidScreen, PrepareMoveSpeed},  // 画面外回避移動
    {CancelMove, nullptr},  // 移動の無効化
    {ChangeDir, nullptr},  // 向き変更
    {Jump, PrepareJump},  // ジャンプ
    {CmdShot, nullptr},  // ショット
    {CmdSword, PrepareSword},  // ソード
    {CmdSummonBlock, nullptr},  // ブロック召喚
    {CmdSummonChara, nullptr},  // キャラ召喚
    {CmdSummonItem, nullptr},  // アイテム召喚
    {CmdFlowOp, nullptr},  // フローの操作
    {CmdStageClear, nullptr},  // ステージクリア
    {CmdGameWait, nullptr},  // ゲームウエイト
    {CmdNotYet, nullptr},  // メッセージ
    {Warp, nullptr},  // ワープ
    {CmdSetTarget, nullptr},  // ターゲットの設定
    {CmdStatusOp, nullptr},  // ステータスの操作
    {CmdStateOp, nullptr},  // ステータスの操作2
    {CmdVanish, nullptr},  // 消滅
    {CmdGetItem, nullptr},  // アイテムの取得
    {CmdChangeGraphic, nullptr},  // グラフィックの変更
    {CmdChangeAnimSet, nullptr},  // 基本アニメセットの変更
    {CmdRunAnim, nullptr},  // アニメの実行
    {CmdNotYet, nullptr},  // エフェクトの実行
    {CmdNotYet, nullptr},  // キャラエフェクトの実行
    {CmdNotYet, nullptr},  // 画面エフェクトの実行
    {CmdNotYet, nullptr},  // ピクチャーの表示
    {CmdNotYet, nullptr},  // 画面の色を変更
    {CmdNotYet, nullptr},  // 背景の変更
    {CmdNotYet, nullptr},  // 効果音の再生
    {CmdNotYet, nullptr},  // BGMの再生
    {CmdRunCode, nullptr},  // コードの実行
    {CmdArrange, nullptr},  // アレンジ
    {CmdNothing, nullptr},  // ループ
}};
// clang-format on

}  // namespace

CmdHandler CharaCmdHandler(int charaKind) {
  if (charaKind < 0 || charaKind >= kCmdKindCount) return CmdNothing;
  return kCharaTable[static_cast<std::size_t>(charaKind)].handler;
}

CmdPrepare CharaCmdPrepare(int charaKind) {
  if (charaKind < 0 || charaKind >= kCmdKindCount) return nullptr;
  return kCharaTable[static_cast<std::size_t>(charaKind)].prepare;
}

// In item numbering: the flow change and the stage clear are the item
// list's own; kinds 2 to 24 are otherwise those of character kinds 17 to 39.
CmdHandler ItemCmdHandler(int itemKind) {
  switch (itemKind) {
    case kItemKindFlowChange:
      return ItemFlowChange;
    case kCmdStageClear - kItemKindOffset:
      return ItemStageClear;
    default:
      if (itemKind <= 0 || itemKind >= kItemKindCount) return CmdNothing;
      return CharaCmdHandler(itemKind + kItemKindOffset);
  }
}
