/*
 * Holds the player's option, boot and window records, and the file work on play records: the story
 * slots and the challenge progress file. The slot and challenge save and load functions pass the
 * record through NormaliseProgress, loads only on success. NormaliseProgress applies the map
 * bounds and challenge stage count last given to SetProgressLimits; until then there are no bounds
 * and 40 stages. Slot summaries come from loading each slot file in full and keeping only whether
 * it loaded and its save time.
 */
#include "data/PlayerFiles.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/Log.hpp"
#include "data/ProjectPaths.hpp"
#include "platform/Files.hpp"

OptionData::OptionData() : rankingName("aaa") {}

void OptionData::RegisterFields(int) {
  ClearFields();
  AddField(nColorSet, "colorSet");
  AddField(bMusic, "music");
  AddField(nVolume, "volume");
  AddField(nRankingMode, "rankingMode");
  AddString(rankingName, "rankingName");
}

void BootData::RegisterFields(int) {
  ClearFields();
  AddField(nDrawPath, "drawPath");
  AddField(bNoLauncher, "noLauncher");
}

void WindowData::RegisterFields(int) {
  ClearFields();
  AddField(nLeft, "left");
  AddField(nTop, "top");
  AddField(nWidth, "width");
  AddField(nHeight, "height");
  AddField(bMaximized, "maximized");
}

void WindowData::Clamp(int screenWidth, int screenHeight) {
  // std::max keeps the upper bound from going below 0, because std::clamp needs low <= high. With
  // a 1920-wide screen, a left of -50 becomes 0 and 3000 becomes 1920; width and height are left
  // unchanged.
  nLeft = std::clamp(nLeft, 0, std::max(0, screenWidth));
  nTop = std::clamp(nTop, 0, std::max(0, screenHeight));
}

OptionData& Options() {
  static OptionData o;
  return o;
}

namespace {
std::optional<MapBounds> gMapBounds;
int gChallengeStages = 40;
}  // namespace

void SetProgressLimits(std::optional<MapBounds> map, int challengeStages) {
  gMapBounds = map;
  gChallengeStages = challengeStages;
}

void NormaliseProgress(GameProgress& progress) {
  // Without map bounds the map position is left unchecked; the challenge records are sized in
  // either case.
  progress.Normalise(gMapBounds ? &*gMapBounds : nullptr, gChallengeStages);
}

// Slots count from 0, while file numbers count from 1 with two digits: slot 0 names the prefix
// followed by "01.dat".
std::string StorySlotPath(int slot) { return FormatMessage("%s%02d.dat", paths::kStoryPrefix, slot + 1); }

std::vector<SlotSummary> ReadSlotSummaries(int slotCount) {
  std::vector<SlotSummary> out(static_cast<std::size_t>(std::max(0, slotCount)));
  for (int i = 0; i < slotCount; ++i) {
    GameProgress scratch;
    // A slot that fails to load keeps its default entry, marked unused.
    if (LoadRecordFile(scratch, StorySlotPath(i)) != LoadResult::Loaded) continue;
    out[static_cast<std::size_t>(i)].bUsed = true;
    out[static_cast<std::size_t>(i)].saveTime = scratch.saveTime;
  }
  return out;
}

std::string SlotSummaryText(const SlotSummary& s) {
  const SaveTime& t = s.saveTime;
  // Only the date, hour and minute are shown, and the text ends in a newline.
  return FormatMessage("%04d/%02d/%02d %02d:%02d\n", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
}

namespace {
SaveTime LocalTimeNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // Both parts come from the same clock reading, so the milliseconds belong to the second
  // converted below.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const platform::LocalTime tm = platform::ToLocalTime(static_cast<std::int64_t>(secs));
  SaveTime t;
  t.wYear = static_cast<std::uint16_t>(tm.year);
  t.wMonth = static_cast<std::uint16_t>(tm.month);
  t.wDayOfWeek = static_cast<std::uint16_t>(tm.dayOfWeek);
  t.wDay = static_cast<std::uint16_t>(tm.day);
  t.wHour = static_cast<std::uint16_t>(tm.hour);
  t.wMinute = static_cast<std::uint16_t>(tm.minute);
  t.wSecond = static_cast<std::uint16_t>(tm.second);
  t.wMilliseconds = static_cast<std::uint16_t>(ms);
  return t;
}
}  // namespace

bool SaveStorySlot(GameProgress& progress, int slot, std::vector<SlotSummary>* summaries) {
  // The time is stamped before normalising and writing, so the file and the summary hold the same
  // value.
  progress.saveTime = LocalTimeNow();
  NormaliseProgress(progress);
  bool ok = SaveRecordFile(progress, StorySlotPath(slot));
  // The summary changes only after a good write, and only for a slot inside the list.
  if (ok && summaries && slot >= 0 && slot < static_cast<int>(summaries->size()))
    (*summaries)[static_cast<std::size_t>(slot)] = {true, progress.saveTime};
  return ok;
}

namespace {
bool LoadProgress(GameProgress& progress, const std::string& name) {
  if (!LoadPlayerFile(progress, name)) return false;
  // Normalisation runs only on a record that loaded.
  NormaliseProgress(progress);
  return true;
}
}  // namespace

bool LoadStorySlot(GameProgress& progress, int slot) { return LoadProgress(progress, StorySlotPath(slot)); }

bool LoadChallengeProgress(GameProgress& progress) { return LoadProgress(progress, paths::kChallenge); }

bool SaveChallengeProgress(GameProgress& progress) {
  NormaliseProgress(progress);
  return SaveRecordFile(progress, paths::kChallenge);
}

bool RecordChallengeClear(GameProgress& progress, int score, int stageCount) {
  const int n = progress.nStageNumber;
  // nStageNumber counts from 1. A number outside the records leaves them unchanged, but the total,
  // the unlock count and the save below still happen.
  if (n >= 1 && n <= static_cast<int>(progress.challengeRecords.size())) {
    ChallengeRecord& r = progress.challengeRecords[static_cast<std::size_t>(n - 1)];
    r.bCleared = 1;
    r.nBestScore = std::max(r.nBestScore, score);
  }
  // The challenge's total is the sum of its best scores, so it grows by what
  // the best score grew; the run's score that the clears added to the total
  // on their way does not count twice.
  progress.nTotalScore = ChallengeBestTotal(progress);
  // Clearing stage n opens stage n + 1, capped at stageCount: with 2 open, clearing stage 3 of 40
  // opens 4, and clearing stage 40 leaves 40.
  progress.nUnlockedChallenges = std::min(std::max(progress.nUnlockedChallenges, n + 1), stageCount);
  // The save normalises first, which sizes the records and caps the unlock count by the stage
  // count given to SetProgressLimits rather than by stageCount.
  return SaveChallengeProgress(progress);
}
