#pragma once
// Measuring the program's audio output with sox: "stat" of a stretch of a WAV
// file's left channel (sox's rough frequency is only right for one channel).
#include <filesystem>
#include <regex>
#include <string>

#include "support/TestSupport.hpp"

namespace testsupport {

inline const char* const kSox = "/usr/bin/sox";

struct SoxStat {
  double rms = -1;
  double freq = -1;
};

inline SoxStat MeasureWav(const std::filesystem::path& wav, double start, double length) {
  auto r = RunProgram(kSox, {wav.string(), "-n", "trim", std::to_string(start), std::to_string(length), "remix", "1", "stat"});
  SoxStat s;
  std::smatch m;
  if (std::regex_search(r.out, m, std::regex(R"(RMS\s+amplitude:\s+([0-9.]+))"))) s.rms = std::stod(m[1]);
  if (std::regex_search(r.out, m, std::regex(R"(Rough\s+frequency:\s+([0-9]+))"))) s.freq = std::stod(m[1]);
  return s;
}

}  // namespace testsupport
