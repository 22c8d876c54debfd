#pragma once
// The game pads of the running program and what the frame loop asks of them.
// Pad 0 is the player's; scripted input (--input) replaces its devices, a
// stage's script (--stage-input) replaces them through that stage, and
// --record-input keeps what it held each frame.
#include <string>
#include <vector>

#include "input/KeyConfig.hpp"
#include "input/Pad.hpp"
#include "platform/TextInput.hpp"

// The pads of every player slot (the frame loop fills element 0).
std::vector<PADSTATE>& Pads();
// The key assignment in use.
KEYCONFIG& KeyConfig();
// Every player slot back to its start-up state.
void ResetPads();

// Plays the script in file path for pad 0 instead of the devices. False, with
// the reason, when it cannot be read.
bool UseInputScript(const std::string& path, std::string& error);
// Adds a script to play pad 0 through one stage: the scripts added are
// started in turn by StartStageInputScript, each counted from the poll after
// its start and played to its last line; before and after, pad 0 is the
// devices (or the --input script). False, with the reason, when it cannot be
// read.
bool AddStageInputScript(const std::string& path, std::string& error);
// Starts the next stage script added, if any (the frame loop calls it when a
// stage starts).
void StartStageInputScript();
// Keeps pad 0's state of every poll, for WriteInputRecording.
void StartInputRecording();
// Writes what was kept as a script to path (temporary file, then renamed).
bool WriteInputRecording(const std::string& path);

// Polls player slot 0 once per frame: the script's next frame when one plays,
// else the devices (joysticks asked again 120 frames after a failure).
void PollFramePad();
// What an open dialog got this frame besides the pad (text, composition,
// editing keys, clicks): the script's lines of this frame when one plays,
// else the keyboard's and the mouse's. Taken by PollFramePad.
const std::vector<platform::DialogEvent>& FrameDialogEvents();
// The menu scenes' filters on player slot 0: repeated directions, one button
// per frame.
void ApplyMenuFilters();
