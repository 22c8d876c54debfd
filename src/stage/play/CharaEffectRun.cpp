#include "stage/play/CharaEffectRun.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The kinds that count time instead of changing a value: blink and half
// transparency.
bool CountsTime(int kind) { return kind == 6 || kind == 14; }

// The state an entry starts from in one direction. A run time below one
// tenth of a second would give an endless speed: it counts as one tenth.
void Prepare(CharaEffectRun& run, const CharaEffect& e, bool reversed) {
  run.bReversed = reversed;
  run.nTime = std::max(1, e.nParam[0]);
  run.counter = 0.0;
  if (CountsTime(e.nKind)) {
    run.nStart = 0;
    run.nEnd = run.nTime;
    run.value = 0.0;
    run.speed = 1.0 / 6;
    return;
  }
  run.nStart = reversed ? e.nParam[2] : e.nParam[1];
  run.nEnd = reversed ? e.nParam[1] : e.nParam[2];
  run.value = run.nStart;
  run.speed = run.nStart == run.nEnd ? 1.0 / 6 : std::abs(run.nEnd - run.nStart) / (6.0 * run.nTime);
}

const CharaEffect* Entry(const std::vector<CharaEffect>& list, int number) {
  if (number <= 0 || number >= static_cast<int>(list.size())) return nullptr;
  const CharaEffect& e = list[static_cast<std::size_t>(number)];
  return e.nKind > 0 ? &e : nullptr;
}

}  // namespace

void StartCharaEffect(CharaEffectRun& run, const std::vector<CharaEffect>& list, int number, int mode, bool repeat) {
  run = CharaEffectRun{};
  const CharaEffect* e = Entry(list, number);
  if (!e) return;
  run.nNumber = number;
  run.nMode = mode;
  run.bRepeat = repeat;
  Prepare(run, *e, mode == 1);
}

bool AdvanceCharaEffect(CharaEffectRun& run, const std::vector<CharaEffect>& list) {
  const CharaEffect* e = Entry(list, run.nNumber);
  if (!e) {
    run = CharaEffectRun{};
    return false;
  }
  ++run.nFrame;
  bool goesOn;
  if (run.nStart == run.nEnd) {
    run.counter += run.speed;
    goesOn = run.counter <= run.nTime;
  } else if (run.nEnd < run.nStart) {
    run.value -= run.speed;
    goesOn = run.value >= run.nEnd;
  } else {
    run.value += run.speed;
    goesOn = run.value <= run.nEnd;
  }
  if (goesOn) return false;
  if (run.bRepeat || (run.nMode == 2 && !run.bReversed)) {
    Prepare(run, *e, run.nMode == 2 ? !run.bReversed : run.bReversed);
    return false;
  }
  run = CharaEffectRun{};
  return true;
}
