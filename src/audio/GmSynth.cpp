/*
 * Wraps the platform General MIDI synthesizer as a MidiSink, forwarding every sink call unchanged
 * to the owned platform synth. CreateGmSynth builds one at the mixer's rate and logs either the
 * soundfont it uses or why no synth could be made.
 */
#include "audio/GmSynth.hpp"

#include "platform/MidiSynth.hpp"
#include "core/Log.hpp"

namespace {
class GmSynth final : public MidiSink {
 public:
  explicit GmSynth(std::unique_ptr<platform::MidiSynth> synth) : synth_(std::move(synth)) {}
  void ShortMessage(std::uint32_t message) override { synth_->ShortMessage(message); }
  void SysEx(const std::uint8_t* data, int size) override { synth_->SysEx(data, size); }
  void AllSoundOff() override { synth_->AllSoundOff(); }
  void Render(float* out, int frames) override { synth_->Render(out, frames); }

 private:
  std::unique_ptr<platform::MidiSynth> synth_;
};
}  // namespace

std::shared_ptr<MidiSink> CreateGmSynth() {
  std::string why;
  auto synth = platform::MidiSynth::Create(kMixRate, why);
  if (!synth) {
    LogReport("MIDI: %s; MIDI music is silent", why.c_str());
    // A null sink is accepted by the stream output, which then keeps time and calls back without
    // sound.
    return nullptr;
  }
  LogReport("MIDI: soundfont %s", synth->SoundFontPath().c_str());
  return std::make_shared<GmSynth>(std::move(synth));
}
