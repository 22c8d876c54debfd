// Random flows in a small play: a floor, the hero and two computer
// characters, each with flows of random triggers, conditions, key sequences
// and commands of every kind (loops with any repeat count among them), played
// for a few hundred frames with a random pad; item command lists, flow
// changes among them, are run on the hero now and then. Shots, swords and
// summons get random records, and palettes to summon from; code texts and
// the items "アイテムの取得" gives are random too. Nothing may
// crash, and no loop or summon may blow the memory up.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "core/Log.hpp"
#include "data/Database.hpp"
#include "data/GameProgress.hpp"
#include "data/SystemData.hpp"
#include "stage/StageJson.hpp"
#include "stage/flows/CmdRun.hpp"
#include "stage/flows/FlowInstall.hpp"
#include "stage/play/Play.hpp"

namespace {

// Turns the fuzz input into a stream of choices. Once the input is used up, every read yields 0,
// so short inputs still build a complete, minimal play. Fields are read in a fixed order, so
// reordering reads changes what a stored input produces.
class Bytes {
 public:
  Bytes(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
  int Byte() { return i_ < n_ ? d_[i_++] : 0; }
  // Gives 0 to n - 1 and needs n of at least 1. For example, Small(3) on byte 200 gives 2.
  int Small(int n) { return Byte() % n; }
  std::int32_t Int() {
    // Mostly small values, sometimes any 32-bit value.
    int b = Byte();
    // Bytes 0 to 199 give -100 to 99. When the input is exhausted, Int returns -100.
    if (b < 200) return b - 100;
    std::uint32_t v = 0;
    // For a lead byte of 200 or more, the next four bytes form a big-endian value. Bytes 0x80 0 0
    // 0 give 0x80000000, the most negative int32.
    for (int k = 0; k < 4; ++k) v = (v << 8) | static_cast<std::uint32_t>(Byte());
    return static_cast<std::int32_t>(v);
  }
  bool More() const { return i_ < n_; }

 private:
  const std::uint8_t* d_;
  std::size_t n_;
  std::size_t i_ = 0;
};

// Kinds, objects and statuses are bounded by the moduli below. The two index fields take a full
// Int cut to 16 bits.
cEdCond RandomCond(Bytes& b) {
  cEdCond k;
  k.nKind = static_cast<std::int8_t>(b.Small(9));
  k.nValue = b.Int();
  k.nRandLow = b.Int();
  k.nRandHigh = b.Int();
  k.nLeftObj = static_cast<std::int8_t>(b.Small(7));
  k.nLeftStatus = static_cast<std::int8_t>(b.Small(17));
  k.nLeftSide = static_cast<std::int8_t>(b.Small(3));
  k.nLeftTable = static_cast<std::int8_t>(b.Small(3));
  k.nLeftIndex = static_cast<std::int16_t>(b.Int());
  k.nRightSide = static_cast<std::int8_t>(b.Small(5));
  k.nRightObj = static_cast<std::int8_t>(b.Small(7));
  k.nRightStatus = static_cast<std::int8_t>(b.Small(17));
  k.nRightTable = static_cast<std::int8_t>(b.Small(3));
  k.nRightIndex = static_cast<std::int16_t>(b.Int());
  k.nCompare = static_cast<std::int8_t>(b.Small(9));
  k.bPercent = static_cast<std::int8_t>(b.Small(2));
  k.nMeasure = static_cast<std::int8_t>(b.Small(8));
  return k;
}

// A program text for "コードの実行" of random names, operators, constants,
// parentheses and calls, with or without spaces between them.
std::string RandomCode(Bytes& b) {
  // Pieces are joined in random order, so most texts are ill-formed. Extreme constants such as
  // 2147483647 test overflow in arithmetic.
  static const char* const kPieces[] = {
      "S1", "C2", "S999999", "v1", "v8", "hp", "sp", "mhp", "sight", "my.", "tg1.", "tg2.hp", "pl.sp", "sys.time",
      "scrlx", "life", "score", "=", "+", "-", "*", "/", "%", "(", ")", "rand(", ",", "1", "0", "-7", "999999",
      "2147483647", "xx.", "sys.hp"};
  std::string text;
  // Up to 15 pieces; a first choice of 0 gives an empty text.
  for (int i = b.Small(16); i > 0; --i) {
    text += kPieces[b.Small(static_cast<int>(std::size(kPieces)))];
    // Three times in four, a space follows the piece.
    if (b.Small(4) != 0) text += ' ';
  }
  return text;
}

// Declared ahead because flow-change commands build flows and flows build commands.
cEdFlow RandomFlow(Bytes& b, bool item, int depth);

// A shot record of random formation, movement and hit values; summons name
// entry 0 to 2 of either palette.
std::shared_ptr<cEdShot> RandomShot(Bytes& b) {
  auto s = std::make_shared<cEdShot>();
  // i8(n, from) gives from to from + n - 1, so i8(6, -1) ranges over -1 to 4. i16 cuts an Int to
  // 16 bits.
  auto i8 = [&](int n, int from = 0) { return static_cast<std::int8_t>(b.Small(n) + from); };
  auto i16 = [&] { return static_cast<std::int16_t>(b.Int()); };
  s->nCount = i8(6, -1);
  s->nFormation = i8(7);
  for (auto& p : s->anFormParam) p = i16();
  s->nAimRef = i8(3);
  s->nDir = i8(14);
  s->bAimed = i8(2);
  s->nAimSlot = i8(5);
  s->nAngle = i16();
  s->nSpread = i8(40);
  s->bTurnLaunch = i8(2);
  s->nClones = i8(4);
  s->nSizeHbl = i8(4);
  s->nMoveKind = i8(11);
  for (auto& p : s->anMoveParam) p = i16();
  s->nAimSlot2 = i8(5);
  s->bScrollSync = i8(2);
  s->nSpeed = i16();
  s->bAccel = i8(2);
  s->nAccel = i16();
  s->nRange = i16();
  s->bRangeLimit = i8(2);
  s->bStopAtRange = i8(2);
  s->bLifeLimit = i8(2);
  s->nLife = i16();
  s->bPassBlocks = i8(2);
  s->bPierceChara = i8(2);
  s->bShootable = i8(2);
  s->nVanish = i8(10);
  s->nPower = b.Int();
  // i8(41, -20) gives -20 to 20.
  s->nImpact = i8(41, -20);
  s->nItemKind = i8(4);
  s->nItemIndex = i8(3);
  s->nBlockMode = i8(4);
  s->bBlockAvoidHero = i8(2);
  s->nPalette = i8(2);
  s->nPaletteIndex = i8(3);
  s->nSummonFaction = i8(3);
  s->nFaction = i8(9);
  s->bOwnerFaction = i8(2);
  s->bReportHit = i8(2);
  return s;
}

cEdCmd RandomCmd(Bytes& b, bool item, int depth) {
  cEdCmd c;
  c.bItemCmd = item ? 1 : 0;
  // Item commands draw their kind from the item kinds, others from the character command kinds.
  c.nKind = static_cast<std::int8_t>(item ? b.Small(kItemKindCount) : b.Small(kCmdKindCount));
  // -1 to 10.
  c.nUseTime = static_cast<std::int16_t>(b.Small(12) - 1);
  c.nUseTimeClone = static_cast<std::int16_t>(b.Small(3));
  c.bNoWait = static_cast<std::int8_t>(b.Small(2));
  c.nLeadAnim = static_cast<std::int16_t>(b.Small(3));
  // Most commands get the parameters their kind needs; some fewer.
  int n = RequiredParams(c.CharaKind());
  // One time in eight, the count is cut to 0 to n, giving commands with fewer parameters than
  // their kind needs.
  if (b.Small(8) == 0) n = b.Small(n + 1);
  // The first five parameters are Int() % 8, which keeps the sign, so -7 to 7. The rest take any
  // Int.
  for (int i = 0; i < n; ++i) c.aParams.push_back(i < 5 ? b.Int() % 8 : b.Int());
  // A loop with at least two parameters gets an unbounded first parameter, so repeat counts reach
  // the full int32 range, negative included.
  if (c.CharaKind() == kCmdLoop && n >= 2) c.aParams[0] = b.Int();
  if (c.CharaKind() == kCmdRunCode) c.sText = RandomCode(b);
  // One command in four gets a condition list of 0 to 2 conditions.
  if (b.Small(4) == 0) {
    c.condList = std::make_shared<cCondList>();
    c.condList->bEnabled = static_cast<std::int8_t>(b.Small(2));
    c.condList->nCondMode = static_cast<std::int8_t>(b.Small(3));
    for (int i = b.Small(3); i > 0; --i) c.condList->conds.push_back(RandomCond(b));
  }
  // A default move or shot record is attached at random whatever the kind. For shot-to-summon
  // kinds, the next lines may replace it with a random one.
  if (b.Small(3) == 0) c.move = std::make_shared<cEdMove>();
  if (b.Small(3) == 0) c.shot = std::make_shared<cEdShot>();
  // Three times in four, kinds from kCmdShot to kCmdSummonItem get a random shot record.
  if (c.CharaKind() >= kCmdShot && c.CharaKind() <= kCmdSummonItem && b.Small(4) != 0) c.shot = RandomShot(b);
  // Nesting stops at depth 2, so a top flow holds flows at most two levels down. Nested flows are
  // always character flows.
  if (c.CharaKind() == kCmdFlowChange && depth < 2)
    for (int i = b.Small(3); i > 0; --i) c.flows.push_back(RandomFlow(b, false, depth + 1));
  return c;
}

cEdFlow RandomFlow(Bytes& b, bool item, int depth) {
  cEdFlow f;
  f.nFlowId = static_cast<std::int8_t>(b.Small(4));
  f.nGroupId = static_cast<std::int8_t>(b.Small(3));
  f.nCondMode = static_cast<std::int8_t>(b.Small(3));
  f.bCondLatch = static_cast<std::int8_t>(b.Small(2));
  f.nTrigger = static_cast<std::int8_t>(b.Small(24));
  f.bHitToTarget = static_cast<std::int8_t>(b.Small(2));
  // -1 to 4.
  f.nHitTargetSlot = static_cast<std::int8_t>(b.Small(6) - 1);
  f.nKeyGap = static_cast<std::int8_t>(b.Small(8));
  f.bKeyHold = static_cast<std::int8_t>(b.Small(2));
  for (int i = b.Small(3); i > 0; --i) f.conds.push_back(RandomCond(b));
  for (int i = b.Small(3); i > 0; --i) {
    cEdKeyCond k;
    k.bRelDir = static_cast<std::int8_t>(b.Small(2));
    k.nMinTime = static_cast<std::int16_t>(b.Small(8));
    k.nMaxTime = static_cast<std::int16_t>(b.Small(40));
    k.bAnyTime = static_cast<std::int8_t>(b.Small(2));
    k.nKeyMode = static_cast<std::int8_t>(b.Small(4));
    // A key slot is 0 whenever the first draw is below 4 (two times in three). Otherwise a second
    // byte gives 0 to 2, and that byte is read only in this case.
    for (int s = 0; s < 19; ++s) k.abKeys.push_back(static_cast<std::uint8_t>(b.Small(6) < 4 ? 0 : b.Small(3)));
    f.keyConds.push_back(k);
  }
  for (int i = b.Small(7); i > 0; --i) f.cmds.push_back(RandomCmd(b, item, depth));
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static initialiser registers a do-nothing close-request handler once per process. The void
  // cast keeps the otherwise unused flag from drawing a warning.
  static const bool quiet = (SetCloseRequestHandler([] {}), true);
  (void)quiet;
  Bytes b(data, size);
  StageJsonValue j;
  // The first byte read sets the hit level, 0 to 11, on a 20 x 15 map.
  j["settings"] = {{"mapWidth", 20}, {"mapHeight", 15}, {"hitLevel", b.Small(12)}};
  j["blocks"] = StageJsonValue::array();
  // A row of 20 blocks at y 10 is the floor the characters stand on.
  for (int x = 0; x < 20; ++x) j["blocks"].push_back({{"x", x}, {"y", 10}, {"picture", 1}, {"hitKind", 1}});
  j["charas"] = StageJsonValue::array();
  j["charas"].push_back({{"x", 3}, {"y", 8}, {"picture", 1}, {"side", 0}, {"force", 0}});
  // The second computer character gets 0 to 2 clones.
  j["charas"].push_back({{"x", 8}, {"y", 8}, {"picture", 1}, {"side", 1}, {"force", 1}, {"clones", b.Small(3)}});
  j["charas"].push_back({{"x", 12}, {"y", 8}, {"picture", 1}, {"side", 1}, {"force", 2}});
  // Palette templates to summon (a character whose flows may summon more),
  // and placed items, one carried by a character.
  j["charaPalette"] = {StageJsonValue::object(), {{"picture", 2}, {"side", 1}, {"force", 1}, {"maxHp", 3}}};
  j["itemPalette"] = {StageJsonValue::object(), {{"picture", 1}, {"pickup", b.Small(3)}}};
  j["blockPalette"] = {StageJsonValue::object(), {{"picture", 2}, {"hitKind", 1}}};
  j["items"] = {{{"x", 5}, {"y", 9}, {"picture", 1}, {"pickup", b.Small(3)}}, {{"x", 9}, {"y", 9}, {"picture", 1}}};
  // The character at x 8 gets carriedItem 1.
  j["charas"][1]["carriedItem"] = 1;
  for (const char* k : {"heroShotBoxW", "heroShotBoxH", "charaShotBoxW", "charaShotBoxH", "heroItemBoxW",
                        "heroItemBoxH", "itemBoxW", "itemBoxH"})
    j["settings"][k] = 16;
  cStage stage;
  // The JSON carries no flows; they are appended to the converted stage below.
  StageFromJson(j, stage);
  // Each placed character gets 0 to 3 character flows, each palette character 0 or 1, and each
  // item 0 or 1 item flows.
  for (cStageChara& c : stage.charas)
    for (int i = b.Small(4); i > 0; --i) c.flows.push_back(RandomFlow(b, false, 0));
  for (cStageChara& c : stage.charaPalette)
    for (int i = b.Small(2); i > 0; --i) c.flows.push_back(RandomFlow(b, false, 0));
  for (cStageItem& it : stage.items)
    for (int i = b.Small(2); i > 0; --i) it.flows.push_back(RandomFlow(b, true, 0));
  // Items the command "アイテムの取得" gives, whose commands may get items in turn.
  for (int i = b.Small(3); i > 0; --i) {
    cStageItem item;
    item.flows.push_back(RandomFlow(b, true, 0));
    stage.itemPalette.push_back(item);
  }
  std::vector<cEdCmd> itemList;
  // 0 to 4 item commands, run on the hero during play.
  for (int i = b.Small(5); i > 0; --i) itemList.push_back(RandomCmd(b, true, 0));

  ProjectDatabase db;
  SwordType sword;
  sword.frames.resize(static_cast<std::size_t>(b.Small(3)));
  for (SwordFrame& f : sword.frames) {
    f.nPlacement = b.Small(5);
    f.nWidth = b.Small(80);
    f.nHeight = b.Small(80);
    f.nDuration = b.Small(5);
    // Int() % 64 keeps the sign, giving -63 to 63.
    f.nOffsetX = b.Int() % 64;
  }
  // Sword type 0 is a default record; type 1 is the random one.
  db.swordTypes = {SwordType{}, sword};
  SystemData sys;
  GameProgress progress;
  progress.lives = 3;
  PlayServices services;
  // Members go in declaration order; the second stays null.
  PlayContext ctx{&stage, nullptr, &db, &sys, &progress, &services};
  cPlay play(ctx);
  InstallFlowRunner(play);
  // A stage that fails to set up ends the input without further checks.
  if (!play.SetStage(true, true)) return 0;
  PADSTATE pad;
  PadReset(pad);
  for (int frame = 0; frame < 300; ++frame) {
    // Once the input is exhausted, direction and buttons stay 0 for the remaining frames.
    pad.wDir = static_cast<std::uint16_t>(b.Small(16));
    pad.wButton = static_cast<std::uint16_t>(b.Small(4));
    // The frame's pad state enters the history before Tick reads it.
    PadUpdateHistory(pad);
    // At most 300 frames; anything but kPlaying from Tick ends the run.
    if (play.Tick(pad) != PlayOutcome::kPlaying) break;
    // At frames 25, 75, 125, 175, 225 and 275, the item command list runs on the hero, if one
    // exists.
    if (frame % 50 == 25 && play.Hero()) RunItemCommands(play, *play.Hero(), itemList);
  }
  return 0;
}
