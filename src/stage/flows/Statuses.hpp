#pragma once
// The values flows read and write: the statuses of characters (numbered 0
// "キャラ変数" to 14 "倒したら獲得するスコア"), the play's system statuses (0
// time to 4 lives) and the common and stage variable tables. Conditions,
// the status commands and the code language all go through here.
#include <cstdint>
#include <optional>
#include <vector>

#include "stage/play/Play.hpp"

constexpr int kObjSystem = 5;
constexpr int kVarMin = -999999;
constexpr int kVarMax = 999999;

enum CharaStatus {
  kStatVar, kStatHp, kStatSp, kStatMaxHp, kStatMaxSp, kStatCharaId, kStatZ, kStatMark, kStatSight,
  kStatBodyPower, kStatBodyImpact, kStatDefence, kStatImpactResist, kStatStopEase, kStatScore,
};
enum SystemStatus { kSysTime, kSysScrollX, kSysScrollY, kSysScore, kSysLives };

struct StatusRange {
  int lo, hi;
};

// The character an object number names: 0 the executing character, 1..4
// its target slots (none when empty or gone); none for the system (5).
cChara* ObjectChara(cPlay& play, const cChara& self, int obj);

// Whether a character is on screen now: the hero by its body, the others by
// their visibility.
bool CharaOnScreen(const cPlay& play, const cChara& c);

// The range a status command clamps a character status to (HP and SP: up
// to 999999; the HP change then keeps them within the maximum).
StatusRange CharaStatusRange(int status);
StatusRange SystemStatusRange(int status);

// A character status; status 0 reads character variable `index`. None for
// an unknown status or an index outside the variables.
std::optional<std::int64_t> ReadCharaStatus(const cChara& c, int status, int index);
// Stores a value already within the status's range. Maximum HP and SP pull
// HP and SP down to them.
void StoreCharaStatus(cChara& c, int status, int index, int value);

// A system status as conditions and the code read it: time is 0 without a
// time limit; unlimited lives read 100 (0 under the play option that says so).
std::optional<std::int64_t> ReadSystemStatus(const cPlay& play, int status);
// Stores a value already within the status's range: a scroll speed updates
// the view's auto-scroll; unlimited lives stay unlimited.
void StoreSystemStatus(cPlay& play, int status, int value);

// A status of object `obj` (0..4 a character, 5 the system).
std::optional<std::int64_t> ReadStatus(cPlay& play, const cChara& self, int obj, int status, int index);

// The common (table 0) or stage (table 1) variables.
std::vector<int>& VariableTable(cPlay& play, int table);
// A variable's slot, or null when the index is outside its table.
int* VariableSlot(cPlay& play, int table, int index);
