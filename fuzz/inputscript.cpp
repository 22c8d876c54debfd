// Input scripts (--input) from arbitrary text: a script is refused with a
// reason or read into ascending runs that play back as written, and a
// recording of what it plays reads back to the same frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "input/InputScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  InputScript script;
  std::string error;
  if (!InputScript::Parse(text, script, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const auto& runs = script.Runs();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const InputRun& r = runs[i];
    if (r.first < 1 || r.last < r.first || (i > 0 && r.first <= runs[i - 1].last)) __builtin_trap();
    if (r.pad.dir > 15 || r.pad.buttons > 255) __builtin_trap();
    if (!(script.At(r.first) == r.pad) || !(script.At(r.last) == r.pad)) __builtin_trap();
    bool gapBefore = i == 0 ? r.first > 1 : r.first - 1 > runs[i - 1].last;
    if (gapBefore && !(script.At(r.first - 1) == PadFrame{})) __builtin_trap();
  }
  // Short scripts: record them frame by frame and read the recording back.
  const std::uint64_t frames = runs.empty() ? 0 : runs.back().last;
  if (frames > 2000) return 0;
  InputRecorder recorder;
  for (std::uint64_t f = 1; f <= frames; ++f) recorder.Add(script.At(f));
  InputScript again;
  if (!InputScript::Parse(recorder.Text(), again, error)) __builtin_trap();
  for (std::uint64_t f = 1; f <= frames + 1; ++f)
    if (!(again.At(f) == script.At(f))) __builtin_trap();
  return 0;
}
