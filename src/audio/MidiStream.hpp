#pragma once
// The MIDI stream output that the music player feeds: queued buffers of
// stream events (delta ticks, stream id, event word, then the bytes of a long
// event), played at their tick times with the stream's tempo, through a MIDI
// sink that renders into the mixer. It keeps the protocol of a system MIDI
// stream: Out queues a buffer, Restart runs, Pause holds, Stop silences and
// hands back every buffer, and an event with the callback flag calls the
// position callback once it has been played.
//
// The callback runs on the thread that renders (the audio thread, or the game
// thread when mixing into a file), at the event's own sample, outside the
// stream's lock: the player then refills or restarts at once, so a looping
// piece starts again without a gap and a file mix is the same on every run.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "audio/Mixer.hpp"

// Event words.
constexpr std::uint32_t MEVT_F_LONG = 0x80000000;
constexpr std::uint32_t MEVT_F_CALLBACK = 0x40000000;
constexpr std::uint32_t MEVT_TEMPO = 0x01000000;
constexpr std::uint32_t kEndOfTrackEvent = 0x002FFF;

// Where the stream's messages sound: a synthesizer, or a recorder in tests.
class MidiSink {
 public:
  virtual ~MidiSink() = default;
  // status | data1 << 8 | data2 << 16
  virtual void ShortMessage(std::uint32_t message) = 0;
  // A system-exclusive message without its F0 and F7 framing.
  virtual void SysEx(const std::uint8_t* data, int size) = 0;
  virtual void AllSoundOff() = 0;
  // Adds `frames` stereo frames of its sound to out.
  virtual void Render(float* out, int frames) = 0;
};

struct MIDIHDR {
  std::uint8_t* lpData = nullptr;
  std::uint32_t dwBufferLength = 0;
  std::uint32_t dwBytesRecorded = 0;
  bool prepared = false;
  std::atomic<bool> inQueue{false};
};

class MidiStreamOut : public MixSource {
 public:
  // sink may be null: the stream then keeps time and calls back in silence.
  explicit MidiStreamOut(std::shared_ptr<MidiSink> sink, int sampleRate = kMixRate);

  void SetCallback(std::function<void(std::uint32_t event)> callback);
  // Ticks per quarter note, or an SMPTE division (high bit set).
  void SetDivision(int division);
  // Queues a prepared buffer; false when it is not prepared or still queued.
  bool Out(MIDIHDR& header);
  void Restart();
  void Pause();
  // Silences, hands back every queued buffer and rewinds the tempo.
  void Stop();
  bool Running() const;

  void Mix(float* out, int frames) override;

 private:
  double SamplesPerTick() const;
  void DropQueue();
  void Render(float* out, int frames);

  std::shared_ptr<MidiSink> sink_;
  int rate_;
  mutable std::mutex mutex_;
  std::mutex callbackMutex_;
  std::function<void(std::uint32_t)> callback_;
  std::deque<MIDIHDR*> queue_;
  std::uint32_t offset_ = 0;   // next event in the front buffer
  bool running_ = false;
  bool pending_ = false;       // the next event's delta has been counted
  double untilEvent_ = 0;      // samples until it is due
  int division_ = 96;
  std::uint32_t tempo_ = 500000;
};
