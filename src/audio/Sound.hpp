#pragma once
// Sound effects: whole PCM waves held in mixer buffers, each entry with a
// fixed number of copies that share one block of samples so that an effect can
// overlap itself. A play request restarts the next copy in turn.
//
// Entries 0..16 are the program's system sounds (cursor, decide, cancel, ...);
// entry 16 + n is the project's sound n (n >= 1).
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/Mixer.hpp"
#include "audio/Wave.hpp"

constexpr int kSystemSoundCount = 17;
// Copies per sound effect: the database gives no count, so every effect can
// overlap itself this many times.
constexpr int kSoundCopies = 4;

// The sound-volume option (0..10) as an attenuation in hundredths of a dB.
constexpr std::array<int, 11> kMasterVolumeTable = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};
// The table value for an option, clamped to 0..10.
int MasterVolume(int option);

// The samples of a wave as a sound buffer holds them: 8- or 16-bit PCM, one or
// two channels, a block of exactly one frame, a rate the mixer can step
// through, at least one frame (the bytes are cut to whole frames); null for
// anything else.
std::shared_ptr<PcmData> SoundSamples(const WaveFormat& fmt, std::vector<std::uint8_t> bytes);

struct SOUNDDESC {
  std::string file;      // game path of the wave file
  int nBuffers = kSoundCopies;
  int nVolume = 0;       // hundredths of a dB, 0 = full
  bool bFailed = false;  // the file failed its check at start
};

struct SOUNDENTRY {
  std::string name;
  std::vector<int> buffers;  // mixer handles; all copies share the first one's samples
  int nBuffers = 0;
  int nNext = 0;
};

// The sound side of the audio system. One per program (SoundEffects()); tests
// build their own on their own mixer.
class SoundEffects {
 public:
  explicit SoundEffects(Mixer& mixer) : mixer_(mixer) {}
  ~SoundEffects();

  // Marks the system started; before this every operation succeeds and does
  // nothing. The rate, bits and channels are the primary format the game
  // asks for; the mixer plays every buffer in its own format anyway.
  void Start(int samplesPerSec, int bitsPerSample, int channels);
  bool Started() const { return started_; }
  void End();

  void LoadAll(std::vector<SOUNDENTRY>& entries, const std::vector<SOUNDDESC>& descs, int masterVolume);
  bool Load(SOUNDENTRY& entry, const std::string& file, int count, int volume);
  void Play(SOUNDENTRY& entry, bool loop);
  int SetVolume(SOUNDENTRY& entry, int index, int volume, bool relative);
  void Release(SOUNDENTRY& entry);

  std::vector<SOUNDENTRY>& Entries() { return entries_; }
  std::vector<SOUNDDESC>& Descs() { return descs_; }

 private:
  Mixer& mixer_;
  std::atomic<bool> started_{false};
  // The menu cursor sound is played from the game thread, everything else
  // from the window thread: the next-copy index is kept under this lock.
  std::recursive_mutex mutex_;
  std::vector<SOUNDENTRY> entries_;
  std::vector<SOUNDDESC> descs_;
};

SoundEffects& Sounds();

// The program's entry points, on the program's sound system.
bool DS_Init(int samplesPerSec, int bitsPerSample, int channels);
void DS_End();
void DS_LoadAll(std::vector<SOUNDENTRY>& entries, const std::vector<SOUNDDESC>& descs, int masterVolume);
bool DS_Load(SOUNDENTRY& entry, const std::string& file, int count, int volume);
void DS_Play(SOUNDENTRY& entry, bool loop);
int DS_SetVolume(SOUNDENTRY& entry, int index, int volume, bool relative);
// Plays sound `index` when the pad's direction bits (left 1, right 2, up 4,
// down 8) are set on the chosen axes (bit 1 horizontal, bit 2 vertical).
void DS_PlayCursor(int directionBits, int axes, int index);

// Fills the descriptor and entry tables: the 17 system sound files (named by
// the project's settings; slots without a name stay empty), then one
// slot per project sound from entry 1 on (entry 0 of the project's list is the
// empty entry and gets none).
void BuildSoundTables(const std::vector<std::string>& systemFiles, const std::vector<std::string>& projectFiles,
                      std::vector<SOUNDDESC>& descs, std::vector<SOUNDENTRY>& entries);
