/*
 * Translates between two numberings of command kinds. The character kind is the row index of one
 * 40-row table of names and parameter counts. The stored kind depends on whether a command belongs
 * to the item table, where kinds 2 to 24 are character kinds shifted by 15. Item kind 1 has no
 * character row and is carried as the negative kCmdFlowChange, which the name and count lookups
 * handle before touching the table. Anything outside both tables maps to kCmdUnknown or -1.
 */
#include "flow/CmdKinds.hpp"

const std::array<CmdKindInfo, kCmdKindCount>& CmdKindTable() {
  // The rows must stay in enum order, because each row's index is the CmdKind value it describes.
  static const std::array<CmdKindInfo, kCmdKindCount> table = {{
      {"", 0},
      {"ウエイト", 0},
      {"直線移動", 0},
      {"地上折り返し移動", 0},
      {"円移動", 0},
      {"突撃移動", 0},
      {"誘導移動", 0},
      {"画面外回避移動", 0},
      {"移動の無効化", 0},
      {"向き変更", 1},
      {"ジャンプ", 5},
      {"ショット", 0},
      {"ソード", 0},
      {"ブロック召喚", 0},
      {"キャラ召喚", 0},
      {"アイテム召喚", 0},
      {"フローの操作", 4},
      {"ステージクリア", 9},
      {"ゲームウエイト", 1},
      {"メッセージ", 18},
      {"ワープ", 0},
      {"ターゲットの設定", 16},
      {"ステータスの操作", 18},
      {"ステータスの操作2", 5},
      {"消滅", 3},
      {"アイテムの取得", 2},
      {"グラフィックの変更", 3},
      {"基本アニメセットの変更", 1},
      {"アニメの実行", 1},
      {"エフェクトの実行", 8},
      {"キャラエフェクトの実行", 3},
      {"画面エフェクトの実行", 3},
      {"ピクチャーの表示", 15},
      {"画面の色を変更", 8},
      {"背景の変更", 2},
      {"効果音の再生", 1},
      {"BGMの再生", 2},
      {"コードの実行", 0},
      {"アレンジ", 5},
      {"ループ", 2},
  }};
  return table;
}

int CharaKindOf(bool itemCmd, int storedKind) {
  // For the character table the stored kind is the character kind itself, within 0 to 39. For the
  // item table, stored kind 2 becomes 17 and stored kind 24 becomes 39.
  if (!itemCmd) return storedKind >= 0 && storedKind < kCmdKindCount ? storedKind : kCmdUnknown;
  if (storedKind == 0) return kCmdNone;
  if (storedKind == kItemKindFlowChange) return kCmdFlowChange;
  if (storedKind > kItemKindFlowChange && storedKind < kItemKindCount) return storedKind + kItemKindOffset;
  return kCmdUnknown;
}

int StoredKindOf(bool itemCmd, int charaKind) {
  // The item table accepts only character kinds 17 to 39, giving 2 to 24 (17 gives 2). Character
  // kinds 1 to 16 have no item form and yield -1.
  if (!itemCmd) return charaKind >= 0 && charaKind < kCmdKindCount ? charaKind : -1;
  if (charaKind == kCmdNone) return 0;
  if (charaKind == kCmdFlowChange) return kItemKindFlowChange;
  if (charaKind > kItemKindOffset + kItemKindFlowChange && charaKind < kCmdKindCount) return charaKind - kItemKindOffset;
  return -1;
}

int RequiredParams(int charaKind) {
  // The flow change has no row, so its count is a constant. It is tested before the range check,
  // which would otherwise reject -1 and return 0.
  if (charaKind == kCmdFlowChange) return kFlowChangeParams;
  if (charaKind < 0 || charaKind >= kCmdKindCount) return 0;
  return CmdKindTable()[static_cast<std::size_t>(charaKind)].nParams;
}

std::string_view CmdKindName(int charaKind) {
  if (charaKind == kCmdFlowChange) return "フローの変更";
  if (charaKind < 0 || charaKind >= kCmdKindCount) return {};
  return CmdKindTable()[static_cast<std::size_t>(charaKind)].name;
}

int CmdKindByName(std::string_view name) {
  // The flow change name is checked first because it is not in the table. After that the first row
  // with a matching name wins.
  if (name == CmdKindName(kCmdFlowChange)) return kCmdFlowChange;
  const auto& t = CmdKindTable();
  for (int k = 0; k < kCmdKindCount; ++k)
    if (t[static_cast<std::size_t>(k)].name == name) return k;
  return kCmdUnknown;
}
