#pragma once
// --dump-state: the play state at exit as JSON, for tests and tools.
// The frame loop hands in its frame count and the exit reason.
#include <cstdint>
#include <string>

bool WriteStateDump(const std::string& path, std::uint64_t frames, const std::string& exitReason);
