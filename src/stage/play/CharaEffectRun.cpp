#include "stage/play/CharaEffectRun.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The kinds that count time instead of changing a value: for characters
// blink and half transparency, for the screen the move, the shakes and the
// blink.
bool CountsTime(const CharaEffect&, int kind) { return kind == 6 || kind == 14; }
bool CountsTime(const ScrEffect&, int kind) { return (kind >= 1 && kind <= 3) || kind == 8; }
// A screen effect compares its value in whole dots.
bool WholeValue(const CharaEffect&) { return false; }
bool WholeValue(const ScrEffect&) { return true; }

// The state an entry starts from in one direction. A run time below one
// tenth of a second would give an endless speed: it counts as one tenth.
template <class Entry>
void Prepare(CharaEffectRun& run, const Entry& e, bool reversed) {
  run.bReversed = reversed;
  run.nTime = std::max(1, e.nParam[0]);
  run.counter = 0.0;
  if (CountsTime(e, e.nKind)) {
    run.nStart = 0;
    run.nEnd = run.nTime;
    run.value = 0.0;
    run.speed = 1.0 / 6;
    return;
  }
  run.nStart = reversed ? e.nParam[2] : e.nParam[1];
  run.nEnd = reversed ? e.nParam[1] : e.nParam[2];
  run.value = run.nStart;
  // In doubles: the parameters of a damaged file may be far apart.
  run.speed = run.nStart == run.nEnd ? 1.0 / 6 : std::abs(static_cast<double>(run.nEnd) - run.nStart) / (6.0 * run.nTime);
}

template <class Entry>
const Entry* Find(const std::vector<Entry>& list, int number) {
  if (number <= 0 || number >= static_cast<int>(list.size())) return nullptr;
  const Entry& e = list[static_cast<std::size_t>(number)];
  return e.nKind > 0 ? &e : nullptr;
}

template <class Entry>
void Start(CharaEffectRun& run, const std::vector<Entry>& list, int number, int mode, bool repeat) {
  run = CharaEffectRun{};
  const Entry* e = Find(list, number);
  if (!e) return;
  run.nNumber = number;
  run.nMode = mode;
  run.bRepeat = repeat;
  Prepare(run, *e, mode == 1);
}

template <class Entry>
bool Advance(CharaEffectRun& run, const std::vector<Entry>& list) {
  const Entry* e = Find(list, run.nNumber);
  if (!e) {
    run = CharaEffectRun{};
    return false;
  }
  ++run.nFrame;
  const bool whole = WholeValue(*e);
  auto shown = [&] { return whole ? std::trunc(run.value) : run.value; };
  bool goesOn;
  if (run.nStart == run.nEnd) {
    run.counter += run.speed;
    goesOn = run.counter <= run.nTime;
  } else if (run.nEnd < run.nStart) {
    run.value -= run.speed;
    goesOn = shown() >= run.nEnd;
  } else {
    run.value += run.speed;
    goesOn = shown() <= run.nEnd;
  }
  if (goesOn) return false;
  if (run.bRepeat || (run.nMode == 2 && !run.bReversed)) {
    Prepare(run, *e, run.nMode == 2 ? !run.bReversed : run.bReversed);
    return false;
  }
  run = CharaEffectRun{};
  return true;
}

}  // namespace

void StartCharaEffect(CharaEffectRun& run, const std::vector<CharaEffect>& list, int number, int mode, bool repeat) {
  Start(run, list, number, mode, repeat);
}

bool AdvanceCharaEffect(CharaEffectRun& run, const std::vector<CharaEffect>& list) { return Advance(run, list); }

void StartScreenEffect(ScreenEffectRun& run, const std::vector<ScrEffect>& list, int number, int mode, bool repeat) {
  Start(run, list, number, mode, repeat);
}

bool AdvanceScreenEffect(ScreenEffectRun& run, const std::vector<ScrEffect>& list) { return Advance(run, list); }
