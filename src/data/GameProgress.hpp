#pragma once
// GameProgress: the state of the current play (score, lives, world-map
// position, switches, game variables, challenge records), stored in the story
// slots and in the challenge progress file.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Record.hpp"

// A hero kept between stages: the values a cleared stage carries into the next
// (HP, SP, remaining time, lives, music number), then one character record of
// the stage format that holds the rest of them. The stage library supplies
// that record kind through SetHeroCharaFactory; without it a save holding kept
// heroes cannot be read.
//
// When the hero leaves a stage for the next one its whole record is kept here
// and marked carried; the set-up of the next stage takes it over the hero it
// places. The mark is not stored: saves are never made in between.
struct HeroStock : cRecord {
  int nHp = 0, nSp = 0, nTime = 0, nLives = 0, nMusic = 0;
  std::shared_ptr<cRecord> chara;
  bool bCarried = false;
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;
};
void SetHeroCharaFactory(std::function<std::shared_ptr<cRecord>()> factory);

struct StageRecord : cRecord {
  std::string stageFile;
  std::string startText;
  int nStart[3] = {0, 0, 0};
  int nBestScore = 0;
  void RegisterFields(int version) override;
};

struct ChallengeRecord : cRecord {
  int bCleared = 0;
  int nBestScore = 0;
  void RegisterFields(int version) override;
};

// The local time of a save: year, month, day of week, day, hour, minute,
// second, millisecond.
struct SaveTime {
  std::uint16_t wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0, wHour = 0, wMinute = 0, wSecond = 0,
                wMilliseconds = 0;
};
static_assert(sizeof(SaveTime) == 16);

// What normalisation needs from the world map: its size in cells and its start.
struct MapBounds {
  int width = 0, height = 0;
  int startX = 0, startY = 0;
};

constexpr int kGeneralValueCount = 25;
constexpr int kSwitchCount = 1000;
constexpr int kVariableCount = 1001;
// Files before version 754 are read with exactly this many variables.
constexpr int kOldVariableCount = 1000;

struct GameProgress : cRecord {
  int nStageValue1 = 0;
  int nMapX = 0, nMapY = 0;
  int nStageValue2 = 0;
  int nRunCounter = 0;
  std::string stageFile;
  std::string stageText2;
  int nStart[3] = {0, 0, 0};
  int nStageNumber = 0, nRunCount = 0, lives = 0, nExtraLives = 0, nStageValue3 = 0, nStageValue4 = 0;
  int nTotalScore = 0;
  // The run's sums of time left, clear time, HP left and SP left.
  int nResult[4] = {0, 0, 0, 0};
  int bChallengePlay = 0;
  int nStageMusic = 0;
  int bStageMusicFlag = 1;
  int nFacing = 0;  // 0 down, 1 up, 2 left, 3 right
  int bReturnToMap = 0;
  int nPrevMapX = 0, nPrevMapY = 0;
  int nUnlockedChallenges = 0;
  int saveSlot = -1;
  int autoSaveOn = 0;
  std::string rankingName;
  int bRankingDisplay = 0, nRankingGenre = 0;
  int nContinue[4] = {0, 0, 0, 0};

  SaveTime saveTime;
  // One held switch per carried hero value (the values are in heroStock).
  std::vector<int> generalValues;
  std::vector<HeroStock> heroStock;
  std::vector<StageRecord> stageRecords;
  std::vector<ChallengeRecord> challengeRecords;
  std::vector<int> switches;
  std::vector<int> variables;
  // The copy of the variables that a stage changes; not stored.
  std::vector<int> workVariables;
  // The total score when the run began; not stored.
  int nRunStartScore = 0;

  GameProgress();
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;

  // Keeps the position on the map and the challenge records within the
  // project: run after every read and before every write.
  void Normalise(const MapBounds* map, int challengeStageCount);
};

// The play in progress.
GameProgress& Progress();

// The resets that start every new play, before the world map or the lives are
// decided: an empty record, general values 0, switch 0 on, no challenge or run
// records, one challenge stage open, no save slot, the player name "aaa".
void ResetProgressForNewPlay(GameProgress& p);

// Records the stage a play is on. The stage key is the path up to the last
// "-1" of its file name (the first area of a stage) followed by ".", or the
// path up to and including its last "."; the second stage text is the key too,
// with "_c%03d_%d." in place of its final "." when start-point data are given.
struct StartPoint {
  bool enabled = false;
  int value1 = 0, value2 = 0;
};
void SetCurrentStage(GameProgress& p, const std::string& file, const StartPoint& start = {});
// The best score kept for the current stage (its key and start-point data),
// 0 when none is kept.
int StageBestScore(const GameProgress& p);
// Raises the current stage's best score to `score`; a stage without a record
// gets one.
void RecordStageBest(GameProgress& p, int score);
// A stage key with enabled start-point data: "_c%03d_%d." in place of its
// final "." (the key unchanged otherwise).
std::string StageKeyWithStart(const std::string& key, const StartPoint& start);

// The results of a run, added up over its stages, in the order of the
// result categories: score, time left, clear time, HP left, SP left.
constexpr int kRunResultCount = 5;
using RunResults = std::array<int, kRunResultCount>;
// A cleared stage's values join its run: the score goes to the total score
// (held at 999999999), the others to the run's sums (held within an int).
void AddStageToRun(GameProgress& p, const RunResults& stage);
// The run's results as they are shown and ranked. In a challenge play the
// total score also holds the best scores of the challenge's stages; the run's
// score is what it gained over them.
RunResults RunTotals(const GameProgress& p);
// A run begins (a stage entered from the map or the challenge list): its sums
// are 0, a challenge play's total score is the sum of its best scores, and
// the total score at this point is kept.
void StartRun(GameProgress& p);
// The score the run gained so far, over all its stages.
int RunScore(const GameProgress& p);
// The sum of the best scores of the challenge's stages (held within an int).
int ChallengeBestTotal(const GameProgress& p);
