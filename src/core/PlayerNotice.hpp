#pragma once
// Notices to the player about the player's own files (a save that failed, an
// unreadable file kept aside): drawn over the picture for a few seconds
// whatever scene runs, since a line in the report alone goes unseen. Texts
// are Shift_JIS, as every text drawn.
#include <string>
#include <vector>

// Shows text from the next frame on (it replaces a notice still shown).
void PostPlayerNotice(const std::string& text);
// The notice to draw in this frame, empty for none; each call is one frame.
std::string PlayerNoticeForFrame();
// Every notice posted in this run, oldest first (for the state dump).
std::vector<std::string> PostedPlayerNotices();
