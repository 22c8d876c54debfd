#pragma once
// The player's own files under user_data: options, launcher choice, window
// placement, story slots and the challenge progress (the key configuration
// belongs to the input library). A missing, damaged or newer file is never an error: the values
// keep their defaults (or the slot counts as empty). Writes go to a temporary
// file that is renamed over the old one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/GameProgress.hpp"
#include "data/Record.hpp"

struct OptionData : cRecord {
  int nColorSet = 0;   // 0 to 23
  int bMusic = 1;
  int nVolume = 7;     // 0 to 10
  int nRankingMode = 0;
  std::string rankingName;
  OptionData();
  void RegisterFields(int version) override;
};

struct BootData : cRecord {
  int nDrawPath = 1;  // 1 Direct3D, 0 DirectDraw
  int bNoLauncher = 0;
  void RegisterFields(int version) override;
};

struct WindowData : cRecord {
  int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
  int bMaximized = 0;
  void RegisterFields(int version) override;
  // Keeps the left and top edges on the screen.
  void Clamp(int screenWidth, int screenHeight);
};

OptionData& Options();

// Reads a single-record file into record only when the whole file reads; a
// damaged file leaves record as it was. False when the file is missing,
// newer or damaged.
template <class R>
bool LoadPlayerFile(R& record, const std::string& name) {
  R scratch = record;
  if (LoadRecordFile(scratch, name) != LoadResult::Loaded) return false;
  record = std::move(scratch);
  return true;
}

// The limits that a stored play is normalised against after every read and
// before every write: the world map (once loaded) and the project's challenge
// stage count.
void SetProgressLimits(std::optional<MapBounds> map, int challengeStages);
void NormaliseProgress(GameProgress& progress);

// "user_data\story\StoryNN.dat" for slot 0 (NN = 01) and on.
std::string StorySlotPath(int slot);

struct SlotSummary {
  bool bUsed = false;
  SaveTime saveTime;
};

// One summary per slot: used when its file could be read.
std::vector<SlotSummary> ReadSlotSummaries(int slotCount);
// "%04d/%02d/%02d %02d:%02d\n" of the save time.
std::string SlotSummaryText(const SlotSummary& s);

// Writes the play to a slot with the current local time, and refreshes that
// slot's summary when summaries has it.
bool SaveStorySlot(GameProgress& progress, int slot, std::vector<SlotSummary>* summaries);
bool LoadStorySlot(GameProgress& progress, int slot);
bool LoadChallengeProgress(GameProgress& progress);
bool SaveChallengeProgress(GameProgress& progress);

// A cleared challenge stage (the play's stage number, from 1) with the score
// of its run: its record is marked cleared, its best score raised to the
// score (the total score is the sum of the best scores, so it grows by the
// difference), the next stage opened (up
// to stageCount) and the challenge progress written.
bool RecordChallengeClear(GameProgress& progress, int score, int stageCount);
