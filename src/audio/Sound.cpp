/*
 * Keeps sound effects as mixer buffers. Each entry loads one checked wave into a set number of
 * buffers that share its samples, and play requests restart those buffers in turn. The single
 * SoundEffects is reached through Sounds(); loads and plays do nothing until Start.
 * BuildSoundTables lays out the descriptor and entry tables, which LoadAll then fills. The DS_
 * functions forward to Sounds(), and loads, plays and volume changes take its recursive lock.
 */
#include "audio/Sound.hpp"

#include <algorithm>
#include <memory>

#include "audio/AudioOut.hpp"
#include "core/Checked.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"

// For example, option 7 gives -150, 15 is taken as 10 (0), and -2 as 0 (-10000).
int MasterVolume(int option) { return kMasterVolumeTable[static_cast<size_t>(std::clamp(option, 0, 10))]; }

std::shared_ptr<PcmData> SoundSamples(const WaveFormat& fmt, std::vector<std::uint8_t> bytes) {
  // blockAlign must be exactly one frame, e.g. 4 for 16-bit stereo.
  bool playable = (fmt.bitsPerSample == 8 || fmt.bitsPerSample == 16) && (fmt.channels == 1 || fmt.channels == 2) &&
                  fmt.blockAlign == fmt.channels * fmt.bitsPerSample / 8 && fmt.samplesPerSec >= 100 &&
                  fmt.samplesPerSec <= 200000 && bytes.size() >= static_cast<size_t>(fmt.blockAlign);
  if (!playable) return nullptr;
  auto pcm = std::make_shared<PcmData>();
  pcm->rate = fmt.samplesPerSec;
  pcm->bits = fmt.bitsPerSample;
  pcm->channels = fmt.channels;
  pcm->bytes = std::move(bytes);
  // Cut to whole frames: 1001 bytes at blockAlign 4 keep 1000.
  pcm->bytes.resize(pcm->bytes.size() / fmt.blockAlign * fmt.blockAlign);
  return pcm;
}

SoundEffects::~SoundEffects() { End(); }

void SoundEffects::Start(int, int, int) { started_ = true; }

void SoundEffects::End() {
  std::lock_guard lock(mutex_);
  for (auto& e : entries_) Release(e);
  started_ = false;
}

void SoundEffects::Release(SOUNDENTRY& entry) {
  for (int h : entry.buffers) mixer_.ReleaseBuffer(h);
  entry.buffers.clear();
  entry.nBuffers = 0;
  entry.nNext = 0;
}

void SoundEffects::LoadAll(std::vector<SOUNDENTRY>& entries, const std::vector<SOUNDDESC>& descs, int masterVolume) {
  if (!started_) return;
  size_t n = std::min(entries.size(), descs.size());
  for (size_t i = 0; i < n; ++i) {
    // A slot the project left without a file stays silent without a message.
    if (!entries[i].buffers.empty() || descs[i].file.empty()) continue;
    // A nonzero master volume replaces each effect's own volume; 0 keeps the descriptor's nVolume.
    int volume = masterVolume != 0 ? masterVolume : descs[i].nVolume;
    Load(entries[i], descs[i].file, descs[i].nBuffers, volume);
  }
}

bool SoundEffects::Load(SOUNDENTRY& entry, const std::string& file, int count, int volume) {
  if (!started_) return true;
  std::lock_guard lock(mutex_);
  // Any earlier buffers of the entry are released first, so loading again replaces them rather
  // than adding to them.
  Release(entry);
  const std::string shown = SjisToUtf8(file);
  WaveFormat fmt;
  std::vector<std::uint8_t> samples;
  if (!DS_ReadWave(file, fmt, samples)) {
    LogReportEC("%s の読み込みに失敗しました！", shown.c_str());
    return false;
  }
  std::shared_ptr<const PcmData> shared = SoundSamples(fmt, std::move(samples));
  if (!shared) {
    LogReportEC("%s生成失敗！", shown.c_str());
    return false;
  }
  // A count of 0 or less still makes one copy.
  count = std::max(count, 1);
  for (int i = 0; i < count; ++i) entry.buffers.push_back(mixer_.CreateBuffer(shared));
  entry.nBuffers = count;
  entry.nNext = 0;
  entry.name = file;
  // A volume of 0 leaves the buffers at whatever volume the mixer gave them.
  if (volume != 0)
    for (int h : entry.buffers) mixer_.SetVolume(h, volume);
  return true;
}

void SoundEffects::Play(SOUNDENTRY& entry, bool loop) {
  if (!started_) return;
  std::lock_guard lock(mutex_);
  if (entry.buffers.empty()) return;
  // nNext is checked against the buffers actually held, while the wrap below uses nBuffers; e.g.
  // with 4 copies, plays go 0, 1, 2, 3, 0.
  if (entry.nNext < 0 || entry.nNext >= static_cast<int>(entry.buffers.size())) entry.nNext = 0;
  mixer_.Restart(entry.buffers[entry.nNext], loop);
  if (++entry.nNext >= entry.nBuffers) entry.nNext = 0;
}

int SoundEffects::SetVolume(SOUNDENTRY& entry, int index, int volume, bool relative) {
  std::lock_guard lock(mutex_);
  // An index with no buffer changes nothing and returns the request clamped.
  if (index < 0 || index >= static_cast<int>(entry.buffers.size())) return std::clamp(volume, -10000, 0);
  int h = entry.buffers[index];
  // For example, a current -500 with a relative -700 gives -1200, and -500 with +800 gives 0 after
  // the clamp.
  if (relative) volume += mixer_.Volume(h);
  volume = std::clamp(volume, -10000, 0);
  mixer_.SetVolume(h, volume);
  return volume;
}

SoundEffects& Sounds() {
  static SoundEffects sounds(Audio().mixer());
  return sounds;
}

bool DS_Init(int samplesPerSec, int bitsPerSample, int channels) {
  std::string why;
  // DS_Init always returns true; if the device fails to open, the system is still marked started.
  if (!Audio().Open(why)) {
    // No sound card (a server, a headless run): the game goes on in silence.
    LogReportEC("DIRECTSOUNDCREATE_ERR!");
    LogReport("sound: %s", why.c_str());
  }
  Sounds().Start(samplesPerSec, bitsPerSample, channels);
  return true;
}

void DS_End() { Sounds().End(); }

void DS_LoadAll(std::vector<SOUNDENTRY>& entries, const std::vector<SOUNDDESC>& descs, int masterVolume) {
  Sounds().LoadAll(entries, descs, masterVolume);
}

bool DS_Load(SOUNDENTRY& entry, const std::string& file, int count, int volume) {
  return Sounds().Load(entry, file, count, volume);
}

void DS_Play(SOUNDENTRY& entry, bool loop) { Sounds().Play(entry, loop); }

int DS_SetVolume(SOUNDENTRY& entry, int index, int volume, bool relative) {
  return Sounds().SetVolume(entry, index, volume, relative);
}

void DS_PlayCursor(int directionBits, int axes, int index) {
  // Bits 0x3 are left and right, 0xC up and down; e.g. up (4) on axes 1 plays nothing, while on
  // axes 2 it plays.
  bool step = ((axes & 1) && (directionBits & 0x3)) || ((axes & 2) && (directionBits & 0xC));
  if (!step || !Sounds().Started()) return;
  DS_Play(At(Sounds().Entries(), index), false);
}

void BuildSoundTables(const std::vector<std::string>& systemFiles, const std::vector<std::string>& projectFiles,
                      std::vector<SOUNDDESC>& descs, std::vector<SOUNDENTRY>& entries) {
  size_t project = projectFiles.empty() ? 0 : projectFiles.size() - 1;
  descs.assign(kSystemSoundCount + project, SOUNDDESC{});
  entries.assign(descs.size(), SOUNDENTRY{});
  for (size_t i = 0; i < kSystemSoundCount && i < systemFiles.size(); ++i) descs[i].file = systemFiles[i];
  // Project name n goes to slot 16 + n: with 3 names, names 1 and 2 fill slots 17 and 18, the last
  // of 19.
  for (size_t n = 1; n < projectFiles.size(); ++n) descs[16 + n].file = projectFiles[n];
}
