/*
 * Keeps the play record that the story slots and the challenge file store, and the arithmetic a
 * run performs on it. RegisterFields declares the plain fields in file order, with tests on the
 * file version. ReadRecord and WriteRecord follow those fields with the save time and the counted
 * lists, and after a read, fields that an older version lacked are set to defaults.
 * SetCurrentStage builds the stage key that selects the entry in stageRecords that the best-score
 * functions read and raise. A run goes StartRun, then AddStageToRun for each cleared stage, with
 * RunTotals and RunScore reading the sums.
 */
#include "data/GameProgress.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>

#include "data/GamePath.hpp"

namespace {
// A function-local static, so the factory object exists before anyone sets or reads it; it stays
// empty until SetHeroCharaFactory runs, and until then reading a kept hero fails.
std::function<std::shared_ptr<cRecord>()>& HeroCharaFactory() {
  static std::function<std::shared_ptr<cRecord>()> f;
  return f;
}
}  // namespace

void SetHeroCharaFactory(std::function<std::shared_ptr<cRecord>()> factory) {
  HeroCharaFactory() = std::move(factory);
}

void HeroStock::RegisterFields(int) {
  ClearFields();
  AddField(nHp, "hp");
  AddField(nSp, "sp");
  AddField(nTime, "time");
  AddField(nLives, "lives");
  AddField(nMusic, "music");
}

bool HeroStock::ReadRecord(RecordReader& in) {
  if (!cRecord::ReadRecord(in)) return false;
  if (!HeroCharaFactory()) {
    in.Fail("a kept hero needs the character records of the stage format");
    return false;
  }
  // The character record follows the kept values in the same stream, so the factory creates it
  // before it reads.
  chara = HeroCharaFactory()();
  return chara->ReadRecord(in);
}

void HeroStock::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  // A hero without a character record gets a fresh one, so the file holds the record that
  // ReadRecord expects after the values; with no factory, nothing follows the values.
  if (!chara && HeroCharaFactory()) chara = HeroCharaFactory()();
  if (chara) chara->WriteRecord(out);
}

void StageRecord::RegisterFields(int v) {
  ClearFields();
  AddString(stageFile, "stageFile");
  // Stage records of version 758 and before hold only the file and the best score; newer ones add
  // the start text and the three start values.
  if (v > 758) {
    AddString(startText, "startText");
    AddField(nStart[0], "start1");
    AddField(nStart[1], "start2");
    AddField(nStart[2], "start3");
  }
  AddField(nBestScore, "bestScore");
}

void ChallengeRecord::RegisterFields(int) {
  ClearFields();
  AddField(bCleared, "cleared");
  AddField(nBestScore, "bestScore");
}

GameProgress& Progress() {
  static GameProgress p;
  return p;
}

void ResetProgressForNewPlay(GameProgress& p) {
  // Assigning a fresh record drops every list and field of the previous play; the lines below set
  // only the values that differ from the constructor's.
  p = GameProgress();
  // The constructor starts general values at 1; a new play starts them at 0.
  p.generalValues.assign(kGeneralValueCount, 0);
  p.switches.assign(kSwitchCount, 0);
  p.switches[0] = 1;
  p.variables.assign(kVariableCount, 0);
  p.challengeRecords.clear();
  p.stageRecords.clear();
  p.nUnlockedChallenges = 1;
  p.saveSlot = -1;
  p.rankingName = "aaa";
  p.nRunCounter = 0;
}

std::string StageKeyWithStart(const std::string& key, const StartPoint& start) {
  // A disabled start, an empty key or a key not ending in '.' is returned unchanged. Example: key
  // "w1." with values 5 and 2 gives "w1_c005_2.".
  if (!start.enabled || key.empty() || key.back() != '.') return key;
  char tail[48];
  std::snprintf(tail, sizeof tail, "_c%03d_%d.", start.value1, start.value2);
  return key.substr(0, key.size() - 1) + tail;
}

void SetCurrentStage(GameProgress& p, const std::string& file, const StartPoint& start) {
  std::size_t nameStart = LastPathSeparator(file);
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t area = file.rfind("-1");
  std::string key;
  // Only a "-1" inside the file name counts, not one in a folder name. Example: "stage\w1-1.map"
  // gives "stage\w1."; for "s-1\a.map" the "-1" lies before the name, so the dot rule gives
  // "s-1\a.".
  if (area != std::string::npos && area >= nameStart) {
    key = file.substr(0, area) + ".";
  } else {
    std::size_t dot = file.rfind('.');
    key = dot == std::string::npos ? file : file.substr(0, dot + 1);
  }
  p.stageFile = key;
  p.stageText2 = StageKeyWithStart(key, start);
  // The start values are stored even when the start is disabled; nStart[0] tells the two cases
  // apart, and all three take part in matching stage records.
  p.nStart[0] = start.enabled ? 1 : 0;
  p.nStart[1] = start.value1;
  p.nStart[2] = start.value2;
}

namespace {
// The record of the current stage in a play record (const or not), or null.
template <class Play>
auto* CurrentStageRecord(Play& p) {
  for (auto& r : p.stageRecords)
    if (r.stageFile == p.stageFile && std::equal(std::begin(r.nStart), std::end(r.nStart), std::begin(p.nStart)))
      return &r;
  // Casting null to the type of &front() gives both returns the same pointer type, const or not as
  // Play is; decltype does not evaluate front(), so an empty list is fine.
  return static_cast<decltype(&p.stageRecords.front())>(nullptr);
}
}  // namespace

int StageBestScore(const GameProgress& p) {
  const StageRecord* r = CurrentStageRecord(p);
  return r ? r->nBestScore : 0;
}

void RecordStageBest(GameProgress& p, int score) {
  StageRecord* r = CurrentStageRecord(p);
  // A new record takes the score as given, even one below zero; an existing record only rises.
  if (!r) {
    StageRecord added;
    added.stageFile = p.stageFile;
    added.startText = p.stageText2;
    std::copy(std::begin(p.nStart), std::end(p.nStart), std::begin(added.nStart));
    added.nBestScore = score;
    p.stageRecords.push_back(std::move(added));
    return;
  }
  r->nBestScore = std::max(r->nBestScore, score);
}

namespace {
constexpr long long kTotalScoreLimit = 999999999;

int HeldInInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void AddStageToRun(GameProgress& p, const RunResults& stage) {
  // The sum is formed in long long, so adding two ints does not wrap before the cap: 999999990
  // plus 20 gives 999999999.
  p.nTotalScore = static_cast<int>(std::min(static_cast<long long>(p.nTotalScore) + stage[0], kTotalScoreLimit));
  // stage[0] is the score, so stage entry c goes to nResult[c - 1].
  for (std::size_t c = 1; c < stage.size(); ++c) p.nResult[c - 1] = HeldInInt(static_cast<long long>(p.nResult[c - 1]) + stage[c]);
}

int ChallengeBestTotal(const GameProgress& p) {
  long long total = 0;
  for (const ChallengeRecord& c : p.challengeRecords) total += c.nBestScore;
  return HeldInInt(total);
}

RunResults RunTotals(const GameProgress& p) {
  // StartRun seeded a challenge play's total with the best-score sum, so subtracting it leaves the
  // run's gain: with a best sum of 500 and a total of 820, the shown score is 320.
  const int score =
      p.bChallengePlay ? HeldInInt(static_cast<long long>(p.nTotalScore) - ChallengeBestTotal(p)) : p.nTotalScore;
  return {score, p.nResult[0], p.nResult[1], p.nResult[2], p.nResult[3]};
}

void StartRun(GameProgress& p) {
  std::fill(std::begin(p.nResult), std::end(p.nResult), 0);
  // The total is set before nRunStartScore copies it, so RunScore starts at 0 in both kinds of
  // play.
  if (p.bChallengePlay) p.nTotalScore = ChallengeBestTotal(p);
  p.nRunStartScore = p.nTotalScore;
}

int RunScore(const GameProgress& p) {
  return HeldInInt(static_cast<long long>(p.nTotalScore) - p.nRunStartScore);
}

GameProgress::GameProgress()
    : generalValues(kGeneralValueCount, 1),
      switches(kSwitchCount, 0),
      variables(kVariableCount, 0),
      workVariables(kVariableCount, 0) {
  // Switch 0 starts on in every record built here.
  switches[0] = 1;
}

// The order of the calls is the order of the fields in the file. Each version test adds the fields
// that exist from that version on, so moving a call changes the layout of every version that holds
// it.
void GameProgress::RegisterFields(int v) {
  ClearFields();
  AddField(nStageValue1, "stageValue1");
  AddField(nMapX, "mapX");
  AddField(nMapY, "mapY");
  AddField(nStageValue2, "stageValue2");
  AddField(nRunCounter, "runCounter");
  AddString(stageFile, "stageFile");
  if (v > 723) AddString(stageText2, "stageText2");
  if (v > 757) {
    AddField(nStart[0], "start1");
    AddField(nStart[1], "start2");
    AddField(nStart[2], "start3");
  }
  AddField(nStageNumber, "stageNumber");
  AddField(nRunCount, "runCount");
  AddField(lives, "lives");
  AddField(nExtraLives, "extraLives");
  AddField(nStageValue3, "stageValue3");
  AddField(nStageValue4, "stageValue4");
  AddField(nTotalScore, "totalScore");
  AddField(nResult[0], "result1");
  AddField(nResult[1], "result2");
  if (v > 181) {
    AddField(nResult[2], "result3");
    AddField(nResult[3], "result4");
  }
  AddField(bChallengePlay, "challengePlay");
  AddField(nStageMusic, "stageMusic");
  if (v > 165) AddField(bStageMusicFlag, "stageMusicFlag");
  if (v >= 190) {
    if (v > 193) AddField(nFacing, "facing");
    AddField(bReturnToMap, "returnToMap");
    if (v > 190) {
      AddField(nPrevMapX, "prevMapX");
      AddField(nPrevMapY, "prevMapY");
    }
  }
  AddField(nUnlockedChallenges, "unlockedChallenges");
  AddField(saveSlot, "saveSlot");
  if (v > 168) AddField(autoSaveOn, "autoSaveOn");
  AddString(rankingName, "rankingName");
  AddField(bRankingDisplay, "rankingDisplay");
  AddField(nRankingGenre, "rankingGenre");
  if (v >= 678) {
    AddField(nContinue[0], "continue1");
    AddField(nContinue[1], "continue2");
    AddField(nContinue[2], "continue3");
    if (v > 678) AddField(nContinue[3], "continue4");
  }
}

bool GameProgress::ReadRecord(RecordReader& in) {
  const int v = in.Version();
  // saveTime is read as its raw 16 bytes right after the registered fields and before the counted
  // lists, the same order WriteRecord uses.
  if (!cRecord::ReadRecord(in) || !in.Read(&saveTime, sizeof saveTime)) return false;
  if (v > 500 && !ReadCountedArray(in, generalValues)) return false;
  if (!ReadCountedList(in, heroStock) || !ReadCountedList(in, stageRecords) || !ReadCountedList(in, challengeRecords) ||
      !ReadCountedArray(in, switches) || !ReadCountedArray(in, variables))
    return false;
  // RegisterFields skipped these fields for older versions, so they would keep what this object
  // already held; each is set to its default here, with thresholds matching the version tests
  // there.
  if (v < 166) bStageMusicFlag = 1;
  if (v < 169) autoSaveOn = 0;
  if (v < 182) nResult[2] = nResult[3] = 0;
  if (v < 190) bReturnToMap = 0;
  if (v <= 190) nPrevMapX = nPrevMapY = 0;
  if (v < 194) nFacing = 0;
  // Files of version 500 and before hold no general values, so all 25 start at 1, as in the
  // constructor.
  if (v <= 500) generalValues.assign(kGeneralValueCount, 1);
  if (v < 754) {
    // Older files are taken as exactly 1000 variables: the list is padded with zeros or cut to
    // that length, and the work copy is set to the same size.
    variables.resize(kOldVariableCount, 0);
    workVariables.assign(kOldVariableCount, 0);
  }
  // Before version 804, switch 0 is turned on after reading, as in a new play.
  if (v < 804 && !switches.empty()) switches[0] = 1;
  return true;
}

void GameProgress::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  out.Write(&saveTime, sizeof saveTime);
  // General values are written with no version test, unlike ReadRecord.
  WriteCountedArray(out, generalValues);
  WriteCountedList(out, heroStock);
  WriteCountedList(out, stageRecords);
  WriteCountedList(out, challengeRecords);
  WriteCountedArray(out, switches);
  WriteCountedArray(out, variables);
}

void GameProgress::Normalise(const MapBounds* map, int challengeStageCount) {
  if (map) {
    // Each axis is reset on its own: x 30 on a 20-wide map becomes startX while y stays.
    if (nMapX >= map->width) nMapX = map->startX;
    if (nMapY >= map->height) nMapY = map->startY;
  }
  // A negative stage count gives an empty list; extra records are dropped, and missing ones are
  // added as uncleared with a best score of 0.
  challengeRecords.resize(static_cast<std::size_t>(std::max(0, challengeStageCount)));
  nUnlockedChallenges = std::min(nUnlockedChallenges, challengeStageCount);
}
