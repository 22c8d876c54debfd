#pragma once
// The program's own MIDI file player: the file converted once into a single
// track, then streamed through two 24000-byte buffers of stream events that the
// position callback refills; at the end of the piece the callback stops the
// stream and, when looping, starts it again from the first event.
//
// Stop, Restart and the callback's refill and restart all run under the
// player's one lock, so they never interleave; the callback comes from the
// rendering thread (see MidiStream.hpp), the others from the window thread.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/MidiStream.hpp"
#include "audio/Smf.hpp"

class Mixer;

constexpr std::uint32_t kMidiBufferSize = 24000;

// Converts events of a one-track image, from readPos on, into stream events in
// buf (at most `size` bytes): three words per event (delta ticks, stream 0,
// event word), then for a long event its status and data bytes padded to a
// multiple of 4. Stops before an event that would not fit and after the end of
// track; the last event written gets the callback flag. Returns the bytes used
// and advances readPos.
std::uint32_t WriteStreamEvents(const std::vector<std::uint8_t>& image, std::uint32_t& readPos, std::uint8_t* buf,
                                std::uint32_t size);

class MidiStreamPlayer {
 public:
  enum State { kStopped = 0, kPlaying = 1, kPaused = 2 };

  // Loads `path` (a file on disk; `name` is the game's name for it, for the
  // log) and opens its stream on the mixer. Loaded() tells whether it worked.
  MidiStreamPlayer(const std::string& path, const std::string& name, std::shared_ptr<MidiSink> sink, Mixer& mixer);
  ~MidiStreamPlayer();
  MidiStreamPlayer(const MidiStreamPlayer&) = delete;
  MidiStreamPlayer& operator=(const MidiStreamPlayer&) = delete;

  bool Loaded() const { return !m_image.bytes.empty(); }
  // Plays (or resumes after a pause) and stores the loop flag.
  void Restart(bool loop);
  // Pauses while playing (pause set), or stops and rewinds to the first event.
  void Stop(bool pause);
  int State() const;
  double LengthSeconds() const { return m_image.seconds; }

 private:
  void StopLocked(bool pause);
  void RestartLocked(bool loop);
  // Converts events from the read position into the next free buffer and
  // queues it.
  void Fill();
  bool Exhausted() const { return m_dwReadPos >= m_image.bytes.size(); }
  void OnPositionCallback(std::uint32_t event);

  mutable std::recursive_mutex mutex_;
  Mixer& mixer_;
  std::string m_name;
  SmfImage m_image;
  std::shared_ptr<MidiStreamOut> m_stream;
  std::array<std::vector<std::uint8_t>, 2> m_buffers;
  std::array<MIDIHDR, 2> m_headers;
  int m_nNext = 0;
  std::uint32_t m_dwReadPos = kSmfFirstEvent;
  int m_nState = kStopped;
  bool m_bLoop = false;
};
