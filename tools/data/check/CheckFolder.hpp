#pragma once
// The game folder as a whole: names that do not travel (not writable in
// Shift_JIS, or holding the byte 0x5C inside a character), and pictures,
// sounds, music and stages that nothing refers to.
#include <set>
#include <string>

#include "Findings.hpp"

void CheckFolderNames(Findings& findings);
// `used`: the disk paths (relative to the game folder) the check looked at.
void ReportUnusedFiles(const std::set<std::string>& used, Findings& findings);
