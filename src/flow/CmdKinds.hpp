#pragma once
// The command kinds: their names, the parameter count each requires, and the
// second numbering of item commands.
#include <array>
#include <string_view>

enum CmdKind : int {
  kCmdNone = 0,
  kCmdWait = 1,
  kCmdLinearMove = 2,
  kCmdGroundTurnMove = 3,
  kCmdCircleMove = 4,
  kCmdChargeMove = 5,
  kCmdHomingMove = 6,
  kCmdAvoidScreenMove = 7,
  kCmdCancelMove = 8,
  kCmdChangeDir = 9,
  kCmdJump = 10,
  kCmdShot = 11,
  kCmdSword = 12,
  kCmdSummonBlock = 13,
  kCmdSummonChara = 14,
  kCmdSummonItem = 15,
  kCmdFlowOp = 16,
  kCmdStageClear = 17,
  kCmdGameWait = 18,
  kCmdMessage = 19,
  kCmdWarp = 20,
  kCmdSetTarget = 21,
  kCmdStatusOp = 22,
  kCmdStatusOp2 = 23,
  kCmdVanish = 24,
  kCmdGetItem = 25,
  kCmdChangeGraphic = 26,
  kCmdChangeAnimSet = 27,
  kCmdRunAnim = 28,
  kCmdRunEffect = 29,
  kCmdRunCharaEffect = 30,
  kCmdRunScrEffect = 31,
  kCmdShowPicture = 32,
  kCmdScreenColour = 33,
  kCmdChangeBackground = 34,
  kCmdPlaySound = 35,
  kCmdPlayBgm = 36,
  kCmdRunCode = 37,
  kCmdArrange = 38,
  kCmdLoop = 39,
  kCmdKindCount = 40,
  // The item table's "フローの変更", which has no character kind.
  kCmdFlowChange = -1,
  // A stored kind outside both tables.
  kCmdUnknown = -2,
};

// Item kind k (2..24) is character kind k + 15.
constexpr int kItemKindOffset = 15;
constexpr int kItemKindFlowChange = 1;
constexpr int kItemKindCount = 25;
constexpr int kFlowChangeParams = 2;

struct CmdKindInfo {
  std::string_view name;
  int nParams;
};

// The character table, indexed by character kind.
const std::array<CmdKindInfo, kCmdKindCount>& CmdKindTable();

// The character kind of a stored (table, kind) pair: kCmdFlowChange for the
// item table's kind 1, kCmdUnknown outside the tables.
int CharaKindOf(bool itemCmd, int storedKind);
// The stored kind for a character kind in the given table; -1 when the item
// table has no such kind.
int StoredKindOf(bool itemCmd, int charaKind);
// The parameter count a kind requires (0 for unknown kinds).
int RequiredParams(int charaKind);
// The kind's name ("" for kind 0, "フローの変更" for the item table's kind 1).
std::string_view CmdKindName(int charaKind);
// The character kind with that name, or kCmdUnknown.
int CmdKindByName(std::string_view name);
