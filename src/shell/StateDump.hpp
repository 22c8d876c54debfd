#pragma once
// --dump-state: the play state at exit as JSON, for tests and tools.
#include <string>

bool WriteStateDump(const std::string& path);
