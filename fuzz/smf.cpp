// Standard MIDI files from arbitrary bytes: the conversion refuses them or
// merges their tracks into a piece that converts to itself; the piece is then
// streamed out buffer by buffer and played, with nothing read outside the
// image or a buffer and every buffer moving the piece on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/MidiStreamPlayer.hpp"

namespace {
// Checks what the stream hands to the synthesizer.
class CheckingSink : public MidiSink {
 public:
  void ShortMessage(std::uint32_t message) override {
    std::uint32_t status = message & 0xFF;
    if (status < 0x80 || status >= 0xF0 || message > 0xFFFFFF) __builtin_trap();
  }
  void SysEx(const std::uint8_t* data, int size) override {
    if (size < 0 || size > static_cast<int>(kMidiBufferSize)) __builtin_trap();
    unsigned sum = 0;
    for (int i = 0; i < size; ++i) sum += data[i];  // every byte must be readable
    (void)sum;
  }
  void AllSoundOff() override {}
  void Render(float*, int) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  SmfImage image;
  if (!ConvertSmf(file, "fuzz.mid", image)) return 0;
  if (image.bytes.size() <= kSmfFirstEvent || !(image.seconds >= 0)) __builtin_trap();
  // The merged image is a format-0 file that converts to itself.
  SmfImage again;
  if (!ConvertSmf(image.bytes, "again", again) || again.bytes != image.bytes || again.seconds != image.seconds)
    __builtin_trap();

  // A low rate brings events due within a few mixes.
  MidiStreamOut stream(std::make_shared<CheckingSink>(), 1000);
  stream.SetDivision(image.division);
  stream.Restart();
  std::vector<std::uint8_t> buffer(kMidiBufferSize);
  MIDIHDR header;
  header.lpData = buffer.data();
  header.dwBufferLength = kMidiBufferSize;
  std::uint32_t readPos = kSmfFirstEvent;
  for (int n = 0; n < 64 && readPos < image.bytes.size(); ++n) {
    const std::uint32_t before = readPos;
    const std::uint32_t used = WriteStreamEvents(image.bytes, readPos, buffer.data(), kMidiBufferSize);
    if (readPos <= before || used > kMidiBufferSize || used % 4 != 0) __builtin_trap();
    header.dwBytesRecorded = used;
    header.prepared = true;
    if (!stream.Out(header)) __builtin_trap();
    float out[2 * 256] = {};
    for (int i = 0; i < 16 && header.inQueue; ++i) stream.Mix(out, 256);
    if (header.inQueue) stream.Stop();  // hands the buffer back
    stream.Restart();
  }
  return 0;
}
