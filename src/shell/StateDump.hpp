#pragma once
// --dump-state: the play state at exit as JSON, for tests and tools.
#include <cstdint>
#include <string>

// frames: the number of frames the program has run; exitReason: why it
// ended (empty while it runs).
bool WriteStateDump(const std::string& path, std::uint64_t frames, const std::string& exitReason);
