/*
 * Lays out the project settings record by file version and brings older files up to date after
 * reading. RegisterFields chooses which single values a file of a given version stores. ReadRecord
 * reads those through the base record read, then the counted arrays, record lists and texts in a
 * fixed order, then applies upgrades oldest first. WriteRecord writes every container with no
 * version test, so its output is a current-version body. New records copy their texts from one set
 * converted to Shift_JIS on first use, System() holds the single instance, and the free functions
 * at the end derive play decisions from the settings.
 */
#include "data/SystemData.hpp"

#include <algorithm>

#include "core/Checked.hpp"
#include "core/Text.hpp"

// Kept in PlayOption order, which is file order and not version order (514 comes before 288). A
// file of version v stores option i only when v > after: a file of version 700 holds pulseStep
// (514) but not storyBackToMap (756).
const std::array<PlayOptionVersion, kPlayOptionCount> kPlayOptions = {{
    {260, "move260"},
    {271, "deathContact272"},
    {286, "pulseColoursD3D"},
    {514, "pulseStep"},
    {288, "paletteRotation8"},
    {756, "storyBackToMap"},
    {524, "flowExaminedOnEveryFiring"},
    {554, "strikeLinesWithoutGaps"},
    {636, "blockSummonGuardAlone"},
    {668, "flow668"},
    {676, "blockTest676"},
    {694, "flowMove694"},
    {695, "unused695"},
    {696, "setStage696"},
    {720, "warp720"},
    {727, "move727"},
    {732, "rangeJudge732"},
    {743, "flowExaminedFirst"},
    {748, "charaCode748"},
    {751, "code752"},
    {762, "contact762a"},
    {762, "contact762b"},
    {767, "setStageShot768"},
    {772, "move772"},
    {780, "gravity780"},
    {781, "distance781"},
    {782, "move782"},
    {792, "standing792"},
    {804, "move804"},
    {807, "heroBlock807"},
    {817, "physics817"},
    {817, "chara817"},
    {818, "unlimitedLivesAsZero"},
    {821, "warp821"},
    {826, "setStage826"},
}};

// Registered whatever the version: each menu item in a file is the enabled int, then the label
// text.
void MenuItemDef::RegisterFields(int) {
  ClearFields();
  AddField(bEnabled, "enabled");
  AddString(label, "label");
}

// File order is unused int, name, default int, text.
void IniKeyDefRecord::RegisterFields(int) {
  ClearFields();
  AddField(nUnused, "unused");
  AddString(name, "name");
  AddField(nDefault, "default");
  AddString(text, "text");
}

void RankingDef::RegisterFields(int) {
  ClearFields();
  AddField(bOn, "on");
}

// Files before 204 have their stored bOn replaced by 1 after the body is read. The genre bytes
// follow the body as a counted array. A failure returns false and may leave the record partly
// read.
bool RankingDef::ReadRecord(RecordReader& in) {
  if (!cRecord::ReadRecord(in) || !ReadCountedArray(in, genres)) return false;
  if (in.Version() < 204) bOn = 1;
  return true;
}

void RankingDef::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  WriteCountedArray(out, genres);
}

// Example: a file of version 300 holds icon, icon number, caption, unused and shown, but not the
// threshold pair, which starts at 587.
void StatusItemDef::RegisterFields(int v) {
  ClearFields();
  AddField(bIcon, "icon");
  AddField(nIcon, "iconNumber");
  AddString(caption, "caption");
  AddField(nUnused, "unused");
  if (v > 203) AddField(bShown, "shown");
  if (v >= 587) {
    AddField(nLowThreshold, "lowThreshold");
    AddField(bThresholdPercent, "thresholdPercent");
  }
}

// Files before 204 do not hold bShown, so it is set outright rather than left at whatever an
// element already kept from an earlier list.
bool StatusItemDef::ReadRecord(RecordReader& in) {
  if (!cRecord::ReadRecord(in)) return false;
  if (in.Version() < 204) bShown = 1;
  return true;
}

namespace {
// Twenty-nine labels in UTF-8, converted once in NewRecordTexts. Index 22 is filled with mapLabel
// when files before 756 are upgraded.
const char* const kDefaultLabels[kLabelCount] = {
    "ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア", "スコア", "残り時間", "クリア時間", "残りHP",
    "残りSP", "ステージに挑む", "やっぱりやめる", "セーブする", "やっぱりやめる", "オートセーブＯＮ",
    "オートセーブＯＦＦ", "保存先が不明です！一度は「セーブ」して下さい！", "タイトルへ戻る", "やっぱりやめる",
    "しゅうりょう", "つづける", "リトライ", "", "リトライ", "マップへ戻る", "Vキーでジャンルの切り替え",
    "スペースキーでタイトルへ戻る", "スペースキーで終了", "F3キーでランキングへ登録"};
const char* const kRankingModes[4] = {"手動登録（登録名入力）", "手動登録（登録名固定）", "自動登録（登録名入力）",
                                      "自動登録（登録名固定）"};
}  // namespace

// Indexed by nFontFace; the default 60 picks the entry at index 60 of this list.
const std::array<const char*, 123> kFontFaces = {
    "System", "Terminal", "FixedSys", "Roman", "Script", "Modern", "Small Fonts", "MS Serif", "WST_Czec",
    "WST_Engl", "WST_Fren", "WST_Germ", "WST_Ital", "WST_Span", "WST_Swed", "Courier", "MS Sans Serif",
    "Marlett", "Arial", "Arial CE", "Arial CYR", "Arial Greek", "Arial TUR", "Arial Baltic", "Courier New",
    "Courier New CE", "Courier New CYR", "Courier New Greek", "Courier New TUR", "Courier New Baltic",
    "Lucida Console", "Lucida Sans Unicode", "Times New Roman", "Times New Roman CE", "Times New Roman CYR",
    "Times New Roman Greek", "Times New Roman TUR", "Times New Roman Baltic", "Wingdings", "Symbol",
    "Verdana", "Arial Black", "Comic Sans MS", "Impact", "Georgia", "Franklin Gothic Medium",
    "Palatino Linotype", "Tahoma", "Trebuchet MS", "Webdings", "Estrangelo Edessa", "Gautami", "Latha",
    "Mangal", "MV Boli", "Raavi", "Shruti", "Tunga", "Sylfaen", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic",
    "ＭＳ 明朝", "ＭＳ Ｐ明朝", "Microsoft Sans Serif", "Gulim", "GulimChe", "Dotum", "DotumChe", "Batang",
    "BatangChe", "Gungsuh", "GungsuhChe", "SimSun", "NSimSun", "SimSun-PUA", "SimHei", "MingLiU", "PMingLiU",
    "Arial Narrow", "Book Antiqua", "Bookman Old Style", "Century", "Century Gothic", "Garamond",
    "MS Outlook", "HGｺﾞｼｯｸE", "HGPｺﾞｼｯｸE", "HGSｺﾞｼｯｸE", "HG丸ｺﾞｼｯｸM-PRO", "HG創英角ｺﾞｼｯｸUB", "HGP創英角ｺﾞｼｯｸUB",
    "HGS創英角ｺﾞｼｯｸUB", "HG創英角ﾎﾟｯﾌﾟ体", "HGP創英角ﾎﾟｯﾌﾟ体", "HGS創英角ﾎﾟｯﾌﾟ体", "HG正楷書体-PRO", "InMusicSym", "Kartika",
    "Vrinda", "メイリオ", "MT Extra", "HGｺﾞｼｯｸM", "HGPｺﾞｼｯｸM", "HGSｺﾞｼｯｸM", "HG行書体", "HGP行書体", "HGS行書体", "HG教科書体",
    "HGP教科書体", "HGS教科書体", "HG明朝B", "HGP明朝B", "HGS明朝B", "HG明朝E", "HGP明朝E", "HGS明朝E", "HG創英ﾌﾟﾚｾﾞﾝｽEB",
    "HGP創英ﾌﾟﾚｾﾞﾝｽEB", "HGS創英ﾌﾟﾚｾﾞﾝｽEB", "OCRB", "Sydnie", "",
};

namespace {
// Each label is converted to Shift_JIS; items keep bEnabled = 1.
std::vector<MenuItemDef> Menu(std::initializer_list<const char*> labels) {
  std::vector<MenuItemDef> items;
  for (const char* l : labels) items.emplace_back(Utf8ToSjis(l));
  return items;
}

std::vector<std::string> Texts(const char* const* texts, std::size_t n) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(Utf8ToSjis(texts[i]));
  return out;
}

// Inserts a key and keeps the list at ten keys.
void InsertIniKey(std::vector<IniKeyDefRecord>& keys, std::size_t pos, const char* name, int def) {
  // A list shorter than pos is first padded with empty keys so the insert position exists. Cutting
  // back to ten drops the key that was last. Example: ten keys, insert at 4 gives eleven, and the
  // key that was at 9 is lost.
  if (keys.size() < pos) keys.resize(pos);
  keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(pos), IniKeyDefRecord(name, def));
  keys.resize(10);
}

// The value a play option takes when the file predates it.
int OptionUpgradeValue(int option, int version, bool palette) {
  // option is a PlayOption index. Called only for files of version at or below the option's after.
  // For the summon guard (after 636), files up to 616 get 1 and files 617 to 636 get 0.
  switch (option) {
    case kOptDeathContact272:
    case kOptPulseColoursD3D:
    case kOptStoryBackToMap:
      return 0;
    case kOptPulseStep:
      return 16;
    case kOptPaletteRotation8:
      return palette ? 1 : 0;
    case kOptBlockSummonGuardAlone:
      return version <= 616 ? 1 : 0;
    default:
      return 1;
  }
}
}  // namespace

// Seventeen slots in this order, each "wave\\<name>.wav".
std::vector<std::string> DefaultSystemSoundFiles() {
  std::vector<std::string> files;
  for (const char* name : {"Cursor", "Decide", "Cancel", "Buzzer", "Menu", "Save", "Toggle", "Hit", "HeroDeath",
                           "CharaDeath", "JumpBlock", "Message", "KeyWait", "TimeWarning", "StageClear", "ExtraLife",
                           "Chime"})
    files.push_back(std::string("wave\\") + name + ".wav");
  return files;
}

// Built on the first call; its constructor reads NewTexts.
SystemData& System() {
  static SystemData s;
  return s;
}

namespace {
// The texts of a new record, converted to Shift_JIS once.
struct NewRecordTexts {
  // Built once, on the first NewTexts call; every SystemData constructor copies these, so the
  // conversion runs once per program.
  std::vector<std::string> labels = Texts(kDefaultLabels, kLabelCount);
  std::vector<MenuItemDef> titleMenu =
      Menu({"はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう"});
  std::vector<MenuItemDef> mapMenu = Menu({"セーブ", "オートセーブ", "もどる", "タイトルへ"});
  std::vector<MenuItemDef> optionMenu =
      Menu({"カラーセット", "ＢＧＭ", "効果音の音量", "ランキング登録方法", "ランキング登録名", "もどる"});
  std::vector<std::string> rankingModes = Texts(kRankingModes, 4);
  std::vector<std::string> systemSounds = DefaultSystemSoundFiles();
  std::string mapLabel = Utf8ToSjis("マップへ戻る");
};

const NewRecordTexts& NewTexts() {
  static const NewRecordTexts t;
  return t;
}
}  // namespace

// Defaults: 25 carry-over bytes, 25 reset flags, 5 status items, lives 3 for each of the 4 play
// kinds, 4 rankings, 4 scene music slots. The System.ini keys come from DefaultIniKeyDefs, with
// their texts.
SystemData::SystemData()
    : carryOver(25, 0),
      resetFlags(25, 0),
      statusItems(5),
      lives(4, 3),
      unlimitedLives(4, 0),
      rankings(4),
      labels(NewTexts().labels),
      systemSounds(NewTexts().systemSounds),
      sceneMusic(4, 0),
      sceneMusicFlags(4, 0),
      titleMenu(NewTexts().titleMenu),
      mapMenu(NewTexts().mapMenu),
      optionMenu(NewTexts().optionMenu),
      rankingModes(NewTexts().rankingModes) {
  for (const IniKeyDef& k : DefaultIniKeyDefs()) {
    iniKeys.emplace_back(k.name, k.nDefault);
    iniKeys.back().text = k.text;
  }
}

// Order here is file order. The tests mix > and >=: v > 184 means 185 on, while v >= 170 includes
// 170. A file of version 200 therefore holds extraLifeByScore but not fontFace (205 on).
// nDiscarded is held only from 221 to 259. At kDataVersion every option is stored.
void SystemData::RegisterFields(int v) {
  ClearFields();
  AddString(title, "title");
  if (v > 184) AddField(bExtraLifeByScore, "extraLifeByScore");
  AddField(nExtraLifeScore, "extraLifeScore");
  AddField(bShowDistanceRanges, "showDistanceRanges");
  AddField(bMenuFontIcons, "menuFontIcons");
  if (v > 204) AddField(nFontFace, "fontFace");
  if (v >= 170) AddField(bMenuFontCentre, "menuFontCentre");
  if (v > 112) AddField(bKeepTestPlayFlows, "keepTestPlayFlows");
  if (v > 183) AddField(nPlayFrameOption, "playFrameOption");
  if (v > 156) AddField(bTitleMenuPicture, "titleMenuPicture");
  if (v > 820) AddField(bStorySaves, "storySaves");
  AddField(bLivesStock, "livesStock");
  if (v > 190) {
    AddField(bHidePlayWhilePaused, "hidePlayWhilePaused");
    AddField(bMapShowLives, "mapShowLives");
  }
  AddField(nChallengeStages, "challengeStages");
  AddField(bFixedChallengeCount, "fixedChallengeCount");
  if (v > 166) {
    AddField(bMapBestScores, "mapBestScores");
    AddField(bMenuTotalScore, "menuTotalScore");
    if (v > 187) AddField(bStoryTakeOver, "storyTakeOver");
    if (v >= 224) AddField(bStoryRetry, "storyRetry");
    AddField(bChallengeBestScores, "challengeBestScores");
    AddField(bChallengeTotalScore, "challengeTotalScore");
    if (v > 187) {
      AddField(bChallengeTakeOver, "challengeTakeOver");
      if (v >= 224) AddField(bChallengeRetry, "challengeRetry");
      AddField(bFreeTakeOver, "freeTakeOver");
    }
    if (v >= 192) AddField(bDirectTakeOver, "directTakeOver");
  }
  if (v > 186) {
    AddField(nColourKind, "colourKind");
    AddField(transR, "transparentRed");
    AddField(transG, "transparentGreen");
    AddField(transB, "transparentBlue");
  }
  if (v > 213) AddField(nHeroShotFlowOption, "heroShotFlowOption");
  if (v > 220 && v < 260) AddField(nDiscarded, "discarded");
  for (int i = 0; i < kPlayOptionCount; ++i)
    if (v > kPlayOptions[i].after) AddField(options[i], kPlayOptions[i].name);
  if (v >= 670) {
    AddField(nD3DDepth, "d3dDepth");
    AddField(nDDDepth, "ddDepth");
  }
}

// The version is taken from the reader before the body is read. The container reads follow the
// same order as WriteRecord. The first failing read returns false, leaving the later containers
// and every upgrade undone.
bool SystemData::ReadRecord(RecordReader& in) {
  const int v = in.Version();
  if (!cRecord::ReadRecord(in)) return false;
  if (!ReadCountedArray(in, carryOver)) return false;
  if (v > 500 && !ReadCountedArray(in, resetFlags)) return false;
  if (!ReadCountedList(in, statusItems) || !ReadCountedArray(in, lives)) return false;
  if (v > 190 && !ReadCountedArray(in, unlimitedLives)) return false;
  if (v > 185 && !ReadCountedList(in, rankings)) return false;
  if (!ReadCountedTexts(in, labels) || !ReadCountedTexts(in, systemSounds) || !ReadCountedArray(in, sceneMusic))
    return false;
  if (v > 201 && !ReadCountedArray(in, sceneMusicFlags)) return false;
  if (!ReadCountedList(in, titleMenu) || !ReadCountedList(in, mapMenu) || !ReadCountedList(in, optionMenu)) return false;
  if (v > 673 && !ReadCountedTexts(in, rankingModes)) return false;
  if (!ReadCountedList(in, iniKeys)) return false;

  // Upgrades of older files, oldest first (the key list changes build on each
  // other).
  if (v < 113) bKeepTestPlayFlows = 0;
  if (v < 157) bTitleMenuPicture = 0;
  if (v < 205) nFontFace = 60;
  if (v < 210) {
    // A 25-byte carry-over list gets a zero at index 9, so the old entries from 9 on shift up by
    // one and the list ends with 26.
    carryOver.resize(25);
    carryOver.insert(carryOver.begin() + 9, 0);
  }
  if (v < 214) nHeroShotFlowOption = 1;
  if (v < 224) bStoryRetry = bChallengeRetry = 0;
  if (v < 286) {
    // Before 286 the key list is made ten long, key 0 becomes Direct3D with default 1, and key 3's
    // default is capped at 2.
    iniKeys.resize(10);
    iniKeys[0].name = "Direct3D";
    iniKeys[0].nDefault = 1;
    iniKeys[3].nDefault = std::min(iniKeys[3].nDefault, 2);
  }
  if (v < 501) {
    resetFlags.resize(25);
    resetFlags[0] = 0;
  }
  // The inserts build on each other: for a file before 567, DD_VideoStretch goes in at 4; the next
  // step puts D3D_FontCache at 4 and DD_FontCache at 5, pushing DD_VideoStretch to 6. Each insert
  // drops the tenth key.
  if (v < 567) InsertIniKey(iniKeys, 4, "DD_VideoStretch", 0);
  if (v < 568) {
    InsertIniKey(iniKeys, 4, "D3D_FontCache", 0);
    InsertIniKey(iniKeys, 5, "DD_FontCache", 1);
  }
  if (v < 587) {
    // Padding guarantees indexes 2 and 3 exist before their thresholds are set to 33 percent.
    statusItems.resize(5);
    for (int i : {2, 3}) {
      statusItems[i].nLowThreshold = 33;
      statusItems[i].bThresholdPercent = 1;
    }
  }
  if (v < 670) {
    nD3DDepth = 0;
    nDDDepth = 2;
  }
  if (v < 672) {
    // Grows the list to at least ten, never shrinks it, so index 9 exists.
    iniKeys.resize(std::max<std::size_t>(iniKeys.size(), 10));
    iniKeys[9].name = "English";
    iniKeys[9].nDefault = 0;
  }
  if (v < 756) {
    // Pads or cuts labels to 29 so index 22 exists.
    labels.resize(kLabelCount);
    labels[22] = NewTexts().mapLabel;
  }
  if (v < 821) bStorySaves = 0;
  // Options the file did not store get their upgrade values. PaletteProject reads nColourKind,
  // which files up to 186 do not store, so for them it is the value the record already held.
  for (int i = 0; i < kPlayOptionCount; ++i)
    if (v <= kPlayOptions[i].after) options[i] = OptionUpgradeValue(i, v, PaletteProject());
  return true;
}

// No version tests: the body always has every container, matching what ReadRecord expects at
// kDataVersion.
void SystemData::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  WriteCountedArray(out, carryOver);
  WriteCountedArray(out, resetFlags);
  WriteCountedList(out, statusItems);
  WriteCountedArray(out, lives);
  WriteCountedArray(out, unlimitedLives);
  WriteCountedList(out, rankings);
  WriteCountedTexts(out, labels);
  WriteCountedTexts(out, systemSounds);
  WriteCountedArray(out, sceneMusic);
  WriteCountedArray(out, sceneMusicFlags);
  WriteCountedList(out, titleMenu);
  WriteCountedList(out, mapMenu);
  WriteCountedList(out, optionMenu);
  WriteCountedTexts(out, rankingModes);
  WriteCountedList(out, iniKeys);
}

std::vector<IniKeyDef> SystemData::IniKeys() const {
  std::vector<IniKeyDef> keys;
  for (const auto& k : iniKeys) keys.push_back({k.name, k.nDefault, k.text});
  return keys;
}

// Negative or too-large indexes give an empty text instead of reading past the table.
std::string SystemData::FontFace() const {
  if (nFontFace < 0 || nFontFace >= static_cast<int>(kFontFaces.size())) return {};
  return Utf8ToSjis(kFontFaces[static_cast<std::size_t>(nFontFace)]);
}

const std::string& SystemData::Label(int index) const { return At(labels, index); }

// Replay (3) is tested first and always takes over; directStart then overrides the other play
// kinds. Kinds outside 0 to 3 give false.
bool TakesOverVariables(const SystemData& sys, int playKind, bool directStart) {
  if (playKind == 3) return true;
  if (directStart) return sys.bDirectTakeOver != 0;
  switch (playKind) {
    case 0: return sys.bStoryTakeOver != 0;
    case 1: return sys.bChallengeTakeOver != 0;
    case 2: return sys.bFreeTakeOver != 0;
    default: return false;
  }
}

// End and resume are always on. Retry stays on for free play and replay. Back-to-the-map is only
// ever on in story play, and only when the option is set and the stage is cleared.
std::array<bool, 4> PauseMenuEntries(const SystemData& sys, int playKind, bool stageCleared, bool challengeCleared) {
  std::array<bool, 4> on = {true, true, true, false};
  if (playKind == 0) {
    on[2] = sys.bStoryRetry && stageCleared;
    on[3] = sys.Option(kOptStoryBackToMap) && stageCleared;
  } else if (playKind == 1) {
    on[2] = sys.bChallengeRetry && challengeCleared;
  }
  return on;
}

// Counts score steps crossed: with a step of 1000, a total going from 2500 to 4100 crosses 4 - 2 =
// 2 steps. The result is capped at what keeps lives at or below 99, so lives of 99 or more gain
// none; lives of 999999 count as endless.
int ExtraLivesForScore(const SystemData& sys, long long oldTotal, long long newTotal, int lives) {
  const long long n = sys.nExtraLifeScore;
  if (!sys.bExtraLifeByScore || n == 0 || lives == 999999) return 0;
  long long gained = newTotal / n - oldTotal / n;
  if (gained <= 0) return 0;
  return static_cast<int>(std::min<long long>(gained, std::max(0, 99 - lives)));
}
