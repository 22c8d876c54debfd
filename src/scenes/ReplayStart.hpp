#pragma once
// How the playback of a replay file begins (the title's replay entry, or a
// replay file named where a stage file may be named).
#include <string>

// True when a file name is a replay's: its extension begins with "rpl4_".
bool IsReplayFileName(const std::string& path);

// The play record is set up afresh; then the file gives the stage in play and
// its kept copy, the replay and (files of version 173 and later) the play
// record, and the play becomes a replay (game mode 4, play kind 3). False
// when the file cannot be read: the reason is reported and shown, and the
// caller closes the main window.
bool StartReplay(const std::string& path);
