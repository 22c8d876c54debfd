#pragma once
// Small builders for the audio tests: wave files, MIDI files, a MIDI sink that
// records what it is sent and when, and a game folder to run in.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/MidiStream.hpp"
#include "data/GamePath.hpp"
#include "core/Log.hpp"
#include "support/TestSupport.hpp"

namespace audiotest {

inline std::string Le(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}
inline std::string Be(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}
inline std::string Chunk(const std::string& id, const std::string& body) { return id + Le(body.size(), 4) + body; }

// A "fmt " body: tag, channels, rate, bits, then `extra` bytes (a cbSize word
// and its extension when not empty).
inline std::string FmtBody(int tag, int channels, int rate, int bits, const std::string& extra = "") {
  int align = channels * bits / 8;
  return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2) + extra;
}
inline std::string Riff(const std::string& chunks) { return Chunk("RIFF", "WAVE" + chunks); }
inline std::string PcmWave(int channels, int rate, int bits, const std::string& samples) {
  return Riff(Chunk("fmt ", FmtBody(1, channels, rate, bits)) + Chunk("data", samples));
}

// A MIDI file: header, then tracks given as raw event bytes (the end-of-track
// event is appended unless `withEnd` is false).
inline std::string MidiFile(int format, int division, const std::vector<std::string>& tracks, bool withEnd = true) {
  std::string f = "MThd" + Be(6, 4) + Be(format, 2) + Be(tracks.size(), 2) + Be(division, 2);
  for (const auto& t : tracks) {
    std::string body = t + (withEnd ? std::string("\x00\xFF\x2F\x00", 4) : "");
    f += "MTrk" + Be(body.size(), 4) + body;
  }
  return f;
}
inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// Records every message with the mixed-frame count at which it arrived.
class RecordingSink : public MidiSink {
 public:
  struct Entry {
    long frame;
    std::uint32_t message;        // short messages
    std::vector<std::uint8_t> sysex;
  };
  void ShortMessage(std::uint32_t m) override { log.push_back({frames, m, {}}); }
  void SysEx(const std::uint8_t* d, int n) override { log.push_back({frames, 0, {d, d + n}}); }
  void AllSoundOff() override { ++soundOffs; }
  void Render(float*, int n) override { frames += n; }
  std::vector<Entry> NoteOns() const {
    std::vector<Entry> out;
    for (const auto& e : log)
      if ((e.message & 0xF0) == 0x90) out.push_back(e);
    return out;
  }
  long frames = 0;
  std::atomic<int> soundOffs{0};  // also counted from the window thread
  std::vector<Entry> log;
};

// A temporary game folder that is the current folder while the test runs,
// with the report written into it.
class GameFolder {
 public:
  GameFolder() : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
    ClearGamePathCache();
    InitReport((dir_.path() / "Report_Game.txt").string());
  }
  ~GameFolder() { std::filesystem::current_path(old_); }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
  void Write(const std::string& name, const std::string& bytes) {
    testsupport::WriteFile(dir_ / name, bytes);
    ClearGamePathCache();
  }
  std::string Report() const { return testsupport::ReadFile(dir_ / "Report_Game.txt"); }

 private:
  testsupport::TempDir dir_;
  std::filesystem::path old_;
};

}  // namespace audiotest
