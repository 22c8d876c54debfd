#pragma once
// The name a saved replay is given: the stage's file name, the start point
// when the stage has one, and the local date and time, in the replay folder.
#include <functional>
#include <string>

#include "platform/Files.hpp"

struct GameProgress;

// From the stage key of the play (its first stage text): its file name part
// (after the last backslash, read by characters); "_c", the first start-point
// value in at least three digits, "_" and the second value when its
// start-point data are enabled (before a trailing dot); in the replay folder
// without extension; "__YYYY__MM_DD__hh_mm" and the replay extension; while
// `exists` says a file of that name is there, " (n)" before the extension for
// n = 2 up to 999. An empty key, or a name taken up to " (999)", gives an
// empty name. The result is a game path.
std::string DefaultReplayName(const GameProgress& progress, const platform::LocalTime& now,
                              const std::function<bool(const std::string&)>& exists);
