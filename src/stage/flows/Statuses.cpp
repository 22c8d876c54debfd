/*
 * Reads and writes the statuses that flows use and finds their variable slots. ReadStatus sends
 * object 5 to the system statuses and resolves 0..4 through ObjectChara to a character. Stores
 * expect a value already clamped to the range that CharaStatusRange or SystemStatusRange gives for
 * its status. Fields narrower than int are written through StoreNarrow.
 */
#include "stage/flows/Statuses.hpp"

#include <algorithm>

#include "data/GameProgress.hpp"
#include "data/SystemData.hpp"

namespace {

// Casts to the field's own type; the value is expected to be clamped already, for example Z to
// 0..7.
template <class T>
void StoreNarrow(T& field, int value) {
  field = static_cast<T>(value);
}

}  // namespace

// Object 0 is the executing character. Objects 1..kTargetSlots read targets[obj - 1] and resolve
// the stored id through FindChara. Any other number, including 5, gives null.
cChara* ObjectChara(cPlay& play, const cChara& self, int obj) {
  // Every character is the play's to change; conditions only hold it const.
  if (obj == 0) return const_cast<cChara*>(&self);
  if (obj < 1 || obj > kTargetSlots) return nullptr;
  return play.FindChara(self.targets[static_cast<std::size_t>(obj - 1)]);
}

// The hero is tested by its body against the view; the others use their visibility flag.
bool CharaOnScreen(const cPlay& play, const cChara& c) { return c.bHero ? play.OnScreen(c.Body()) : c.bVisible; }

// Statuses not listed here, such as HP, SP, the maximums and defence, clamp to 0..kVarMax. Only
// variables, body power and score may go below 0, down to kVarMin.
StatusRange CharaStatusRange(int status) {
  switch (status) {
    case kStatVar:
    case kStatBodyPower:
    case kStatScore:
      return {kVarMin, kVarMax};
    case kStatCharaId:
      return {0, 99};
    case kStatZ:
      return {0, 7};
    case kStatMark:
      return {0, 119};
    case kStatSight:
      return {0, 40};
    case kStatBodyImpact:
      return {-20, 20};
    case kStatImpactResist:
      return {0, 20};
    case kStatStopEase:
      return {0, 200};
    default:
      return {0, kVarMax};
  }
}

// Scroll speeds may be negative either way; any status not listed, the score among them, clamps to
// 0..kMaxScore.
StatusRange SystemStatusRange(int status) {
  switch (status) {
    case kSysTime:
      return {0, 999};
    case kSysScrollX:
    case kSysScrollY:
      return {-480, 480};
    case kSysLives:
      return {0, 99};
    default:
      return {0, kMaxScore};
  }
}

// index is used only by status 0, and it is bounds-checked against vars before indexing.
std::optional<std::int64_t> ReadCharaStatus(const cChara& c, int status, int index) {
  const cStageChara& r = c.rec;
  switch (status) {
    case kStatVar:
      if (index < 0 || index >= static_cast<int>(c.vars.size())) return std::nullopt;
      return c.vars[static_cast<std::size_t>(index)];
    case kStatHp:
      return c.hp;
    case kStatSp:
      return c.sp;
    case kStatMaxHp:
      return r.nMaxHp;
    case kStatMaxSp:
      return r.nMaxSp;
    case kStatCharaId:
      return r.nCharaId;
    case kStatZ:
      return r.nZ;
    case kStatMark:
      return r.nMark;
    case kStatSight:
      return r.nSight;
    case kStatBodyPower:
      return r.nBodyPower;
    case kStatBodyImpact:
      return r.nBodyImpact;
    case kStatDefence:
      return r.nDefence;
    case kStatImpactResist:
      return r.nImpactResist;
    case kStatStopEase:
      return r.nStopEase;
    case kStatScore:
      return r.nScore;
    default:
      return std::nullopt;
  }
}

// An out-of-range variable index or an unknown status stores nothing.
void StoreCharaStatus(cChara& c, int status, int index, int value) {
  cStageChara& r = c.rec;
  switch (status) {
    case kStatVar:
      if (index >= 0 && index < static_cast<int>(c.vars.size())) c.vars[static_cast<std::size_t>(index)] = value;
      break;
    case kStatHp:
      c.hp = value;
      break;
    case kStatSp:
      c.sp = value;
      break;
    case kStatMaxHp:
      r.nMaxHp = value;
      // Lowering a maximum pulls the current value down: HP 50 with a maximum of 30 becomes 30. A
      // negative maximum puts a non-negative HP to 0.
      c.hp = std::min(c.hp, std::max(0, value));
      break;
    case kStatMaxSp:
      r.nMaxSp = value;
      c.sp = std::min(c.sp, std::max(0, value));
      break;
    case kStatCharaId:
      StoreNarrow(r.nCharaId, value);
      break;
    case kStatZ:
      StoreNarrow(r.nZ, value);
      break;
    case kStatMark:
      StoreNarrow(r.nMark, value);
      break;
    case kStatSight:
      StoreNarrow(r.nSight, value);
      break;
    case kStatBodyPower:
      r.nBodyPower = value;
      break;
    case kStatBodyImpact:
      StoreNarrow(r.nBodyImpact, value);
      break;
    case kStatDefence:
      r.nDefence = value;
      break;
    case kStatImpactResist:
      StoreNarrow(r.nImpactResist, value);
      break;
    case kStatStopEase:
      StoreNarrow(r.nStopEase, value);
      break;
    case kStatScore:
      r.nScore = value;
      break;
    default:
      break;
  }
}

std::optional<std::int64_t> ReadSystemStatus(const cPlay& play, int status) {
  switch (status) {
    case kSysTime:
      // Without a time limit, time reads 0 whatever nTimeLeft holds.
      return play.bTimeCounts ? play.nTimeLeft : 0;
    case kSysScrollX:
      return play.camX.nAutoSpeed;
    case kSysScrollY:
      return play.camY.nAutoSpeed;
    case kSysScore:
      return play.nScore;
    case kSysLives:
      // Endless lives read as 100, or as 0 when the system option kOptUnlimitedLivesAsZero is set.
      if (play.Lives() != kEndlessLives) return play.Lives();
      return play.SystemSettings().Option(kOptUnlimitedLivesAsZero) != 0 ? 0 : 100;
    default:
      return std::nullopt;
  }
}

void StoreSystemStatus(cPlay& play, int status, int value) {
  const int subSteps = play.Settings().nSubSteps;
  switch (status) {
    case kSysTime:
      play.nTimeLeft = value;
      break;
    case kSysScrollX:
      // The camera's current auto flag is passed back unchanged, so only the speed changes; the
      // stage's sub-step count goes with it.
      play.camX.ChangeAutoScroll(play.camX.bAuto, value, subSteps);
      break;
    case kSysScrollY:
      play.camY.ChangeAutoScroll(play.camY.bAuto, value, subSteps);
      break;
    case kSysScore:
      play.nScore = value;
      break;
    case kSysLives:
      // Endless lives are never overwritten, so a store cannot make them finite.
      if (play.Progress().lives != kEndlessLives) play.Progress().lives = value;
      break;
    default:
      break;
  }
}

std::optional<std::int64_t> ReadStatus(cPlay& play, const cChara& self, int obj, int status, int index) {
  // Object 5 never resolves a character; a missing character gives no value.
  if (obj == kObjSystem) return ReadSystemStatus(play, status);
  const cChara* c = ObjectChara(play, self, obj);
  if (!c) return std::nullopt;
  return ReadCharaStatus(*c, status, index);
}

std::vector<int>& VariableTable(cPlay& play, int table) {
  // Table 0 is the play record's work variables; any other table number gives the stage variables.
  return table == 0 ? play.Progress().workVariables : play.stageVars;
}

int* VariableSlot(cPlay& play, int table, int index) {
  std::vector<int>& list = VariableTable(play, table);
  // A negative or too-large index gives null, so callers check the slot before writing.
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}
