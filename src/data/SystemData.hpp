#pragma once
// The project settings file data\System.dat: title, menus and labels, lives
// and rankings per play kind, system sounds, fonts, colour kind, screen depth
// preferences, the System.ini key list, and the play options that the stage
// and the flows read. Read once at start, never written by the player.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Record.hpp"
#include "data/SystemIni.hpp"

struct MenuItemDef : cRecord {
  int bEnabled = 1;
  std::string label;
  MenuItemDef() = default;
  explicit MenuItemDef(std::string l) : label(std::move(l)) {}
  void RegisterFields(int version) override;
};

struct IniKeyDefRecord : cRecord {
  int nUnused = 0;  // not read by the player
  std::string name;
  int nDefault = 0;
  std::string text;
  IniKeyDefRecord() = default;
  IniKeyDefRecord(std::string n, int d) : name(std::move(n)), nDefault(d) {}
  void RegisterFields(int version) override;
};

struct RankingDef : cRecord {
  int bOn = 1;
  std::vector<std::uint8_t> genres;  // per-genre settings
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;
};

// One entry of the status bar: shown with an icon of the small item pictures
// or with its caption; the HP and SP entries hold the threshold at or below
// which their gauge shows the value as low.
struct StatusItemDef : cRecord {
  int bIcon = 0;
  int nIcon = 0;  // the icon's number among the small item pictures
  std::string caption;
  int nUnused = 0;  // stored, never read by the player
  int bShown = 1;
  int nLowThreshold = 0;
  int bThresholdPercent = 0;  // the threshold is a percentage of the maximum
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
};

// Play options of the stage and the flows, one int each, in file order. Each
// name says what the option switches, or, where only the reader is known, the
// part of play that reads it and the version that added it.
enum PlayOption : int {
  kOptMove260,                    // character movement
  kOptDeathContact272,            // death checks and contacts
  kOptPulseColoursD3D,            // pulsing colours under Direct3D
  kOptPulseStep,                  // pulse step per frame
  kOptPaletteRotation8,           // palette rotation at 8 bits per pixel
  kOptStoryBackToMap,             // the pause menu offers "back to the map" in story play
  kOptFlowExaminedOnEveryFiring,  // a flow may be examined on every firing of its trigger
  kOptStrikeLinesWithoutGaps,     // the lines of a strike from the screen edge have no gaps
  kOptBlockSummonGuardAlone,      // a set block-summon guard alone keeps the cell
  kOptFlow668,                    // flows and conditions
  kOptBlockTest676,               // block tests
  kOptFlowMove694,                // flows and movement commands
  kOptUnused695,                  // not used by the player
  kOptSetStage696,                // stage set-up
  kOptWarp720,                    // warp
  kOptMove727,                    // movement commands
  kOptRangeJudge732,              // range judge
  kOptFlowExaminedFirst,          // the once-per-frame test of a flow comes first
  kOptCharaCode748,               // character code
  kOptCode752,                    // code language
  kOptContact762a,                // contacts
  kOptContact762b,                // contacts
  kOptSetStageShot768,            // stage set-up and shot launching
  kOptMove772,                    // movement commands
  kOptGravity780,                 // gravity and landing
  kOptDistance781,                // distance condition
  kOptMove782,                    // movement commands
  kOptStanding792,                // standing checks
  kOptMove804,                    // movement commands
  kOptHeroBlock807,               // the hero against block characters
  kOptPhysics817,                 // block collision and physics
  kOptChara817,                   // characters in play
  kOptUnlimitedLivesAsZero,       // unlimited lives read as 0 by statuses and conditions
  kOptWarp821,                    // warp
  kOptSetStage826,                // stage set-up
  kPlayOptionCount
};

struct PlayOptionVersion {
  int after;  // the int is stored by files of a version above this
  const char* name;
};
// The version condition and name of each play option, in file order.
extern const std::array<PlayOptionVersion, kPlayOptionCount> kPlayOptions;

constexpr int kLabelCount = 29;
// The wave files of the 17 system sound slots in a new record.
std::vector<std::string> DefaultSystemSoundFiles();

struct SystemData : cRecord {
  // Base body.
  std::string title;
  int bExtraLifeByScore = 0;
  int nExtraLifeScore = 0;
  int bShowDistanceRanges = 0;  // a debug aid: the stage drawing shows the ranges of distance conditions
  int bMenuFontIcons = 0;
  int nFontFace = 60;
  int bMenuFontCentre = 0;
  int bKeepTestPlayFlows = 0;
  int nPlayFrameOption = 0;  // read by the play frame, stage set-up and replays
  int bTitleMenuPicture = 0;
  int bStorySaves = 1;
  int bLivesStock = 1;
  int bHidePlayWhilePaused = 1;  // the pause screen shows only the front background layers
  int bMapShowLives = 1;
  int nChallengeStages = 40;
  int bFixedChallengeCount = 1;
  int bMapBestScores = 0, bMenuTotalScore = 0, bStoryTakeOver = 0, bStoryRetry = 0;
  int bChallengeBestScores = 0, bChallengeTotalScore = 0, bChallengeTakeOver = 0, bChallengeRetry = 0;
  int bFreeTakeOver = 0, bDirectTakeOver = 0;
  int nColourKind = 0;  // 0 palette project, 1 full-colour project
  std::uint8_t transR = 0, transG = 0, transB = 0;
  int nHeroShotFlowOption = 0;  // read by the hero, shots and flows
  int nDiscarded = 0;  // held only by files of versions 221 to 259
  int options[kPlayOptionCount] = {};
  int nD3DDepth = 0;  // full-screen depth under Direct3D: 1 -> 16, else 32
  int nDDDepth = 2;   // under DirectDraw: 1 -> 16, 2 -> 8 (palette project) or 32, else 32

  // Containers, in file order.
  std::vector<std::uint8_t> carryOver;
  std::vector<std::uint8_t> resetFlags;
  std::vector<StatusItemDef> statusItems;
  std::vector<int> lives;           // by play kind
  std::vector<int> unlimitedLives;  // by play kind
  std::vector<RankingDef> rankings;
  std::vector<std::string> labels;
  std::vector<std::string> systemSounds;
  std::vector<int> sceneMusic;
  std::vector<std::uint8_t> sceneMusicFlags;
  std::vector<MenuItemDef> titleMenu;
  std::vector<MenuItemDef> mapMenu;
  std::vector<MenuItemDef> optionMenu;
  std::vector<std::string> rankingModes;
  std::vector<IniKeyDefRecord> iniKeys;

  SystemData();
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;

  // The System.ini keys in the form the settings reader takes.
  std::vector<IniKeyDef> IniKeys() const;
  bool PaletteProject() const { return nColourKind == 0; }
  // The face name of the project's font (Shift_JIS); empty for a bad index.
  std::string FontFace() const;
  // A label by index, through the bounds-testing accessor.
  const std::string& Label(int index) const;
  int Option(PlayOption o) const { return options[o]; }
};

// The project settings loaded at start.
SystemData& System();

// The built-in font faces (UTF-8 here; FontFace gives Shift_JIS), by index.
extern const std::array<const char*, 123> kFontFaces;

// Whether the stored game variables take the values a finished stage left
// (true) or keep those from before it. playKind: 0 story, 1 challenge, 2 free,
// 3 replay; directStart: the play was started by FreeStage or the command line.
bool TakesOverVariables(const SystemData& sys, int playKind, bool directStart);

// The enabled flags of the pause menu entries: 0 end, 1 resume, 2 retry,
// 3 back to the map. stageCleared is the cleared switch of the stage (story),
// challengeCleared the stage's challenge record (challenge).
std::array<bool, 4> PauseMenuEntries(const SystemData& sys, int playKind, bool stageCleared, bool challengeCleared);

// Extra lives from a score added to the total: the number of lives to add
// (0 when the rule is off, the score step is 0 or lives are endless).
int ExtraLivesForScore(const SystemData& sys, long long oldTotal, long long newTotal, int lives);
