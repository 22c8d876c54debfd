/*
 * Holds the pad state of the running program and decides once per frame where pad 0's input comes
 * from: a stage script while one plays, else the --input script, else the devices through PollPad.
 * Every function reaches the same state through State(), which is built on first use.
 * AddStageInputScript queues stage scripts and StartStageInputScript takes them in order.
 * PollFramePad counts polls, numbers script frames from that count, and passes what pad 0 ended up
 * holding to the recorder once one is started.
 */
#include "input/FrameInput.hpp"

#include <deque>
#include <memory>

#include "core/FileRead.hpp"
#include "core/Log.hpp"
#include "platform/Files.hpp"
#include "input/InputScript.hpp"
#include "input/PadPoll.hpp"

namespace {

// The player slots. The frame loop and the stage use slot 0.
constexpr int kPlayerSlots = 1;
// Frames of the retry value the frame loop passes (a failed joystick is asked
// again after twice as many).
constexpr int kJoystickRetry = 60;

struct FrameInputState {
  std::vector<PADSTATE> pads = std::vector<PADSTATE>(kPlayerSlots);
  KEYCONFIG config;
  std::unique_ptr<InputScript> script;
  // Scripts waiting for their stage, and the one playing with the poll
  // before its frame 1 and its last frame.
  std::deque<std::unique_ptr<InputScript>> stageScripts;
  std::unique_ptr<InputScript> stageScript;
  std::uint64_t stageStart = 0, stageLast = 0;
  std::unique_ptr<InputRecorder> recorder;
  // Counts PollFramePad calls; the --input script's frame is this count, so the first poll plays
  // frame 1.
  std::uint64_t polls = 0;
  std::vector<platform::DialogEvent> dialogEvents;
};

FrameInputState& State() {
  static FrameInputState state;
  return state;
}

}  // namespace

std::vector<PADSTATE>& Pads() { return State().pads; }

KEYCONFIG& KeyConfig() { return State().config; }

void ResetPads() {
  for (PADSTATE& pad : Pads()) pad = PADSTATE{};
}

namespace {

std::unique_ptr<InputScript> ReadScript(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, FileKind::InputScript, text)) {
    error = "cannot read the input script '" + path + "'";
    return nullptr;
  }
  auto script = std::make_unique<InputScript>();
  if (!InputScript::Parse(text, *script, error)) {
    error = "input script '" + path + "', " + error;
    return nullptr;
  }
  return script;
}

}  // namespace

bool UseInputScript(const std::string& path, std::string& error) {
  // A script that fails to read still replaces the one before, which turns the --input script off.
  State().script = ReadScript(path, error);
  return State().script != nullptr;
}

bool AddStageInputScript(const std::string& path, std::string& error) {
  auto script = ReadScript(path, error);
  if (!script) return false;
  State().stageScripts.push_back(std::move(script));
  return true;
}

void StartStageInputScript() {
  FrameInputState& s = State();
  if (s.stageScripts.empty()) return;
  s.stageScript = std::move(s.stageScripts.front());
  s.stageScripts.pop_front();
  s.stageStart = s.polls;
  // A script with no pad lines gets 0, so the next poll already drops it.
  s.stageLast = s.stageScript->Runs().empty() ? 0 : s.stageScript->Runs().back().last;
}

void StartInputRecording() { State().recorder = std::make_unique<InputRecorder>(); }

bool WriteInputRecording(const std::string& path) {
  const auto& recorder = State().recorder;
  if (!recorder) return false;
  std::string error;
  if (platform::WriteFileAtomic(path, recorder->Text(), error)) return true;
  LogReport("%s", error.c_str());
  return false;
}

void PollFramePad() {
  FrameInputState& s = State();
  ++s.polls;
  PADSTATE& pad = s.pads[0];
  // Stage frames count from the start: a script started at poll 100 with last frame 30 plays
  // frames 1 to 30 on polls 101 to 130, and poll 131 drops it.
  if (s.stageScript && s.polls - s.stageStart > s.stageLast) s.stageScript.reset();
  const InputScript* script = s.stageScript ? s.stageScript.get() : s.script.get();
  if (script) {
    const std::uint64_t frame = s.stageScript ? s.polls - s.stageStart : s.polls;
    PadFrame f = script->At(frame);
    pad.wDir = f.dir;
    pad.wButton = f.buttons;
    pad.nDirNumber = PadDirectionSteps(f.dir);
    s.dialogEvents = script->DialogEventsAt(frame);
  } else {
    PollPad(s.pads, s.config, kJoystickRetry);
    s.dialogEvents = platform::TakeDialogEvents();
  }
  // Records what pad 0 holds from either source, so a recording made while a script plays matches
  // that script's pad.
  if (s.recorder) s.recorder->Add({pad.wDir, pad.wButton});
}

const std::vector<platform::DialogEvent>& FrameDialogEvents() { return State().dialogEvents; }

void ApplyMenuFilters() {
  PADSTATE& pad = Pads()[0];
  PadOneShot(pad, 0);
  PadRepeat(pad);
}
