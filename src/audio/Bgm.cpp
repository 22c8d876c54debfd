/*
 * Plays background music by slot, as Ogg or as MIDI. Ogg goes through a fixed set of OggPlayer
 * sources added to the shared mixer. MIDI goes through one MidiStreamPlayer per channel, driven by
 * a synth made from the factory. Init must run first; before it, SetEntry, Play and Stop change
 * nothing. SetEntry sorts each slot by file extension. Play tries Ogg and then MIDI as the slot's
 * kind allows, records the channel state and current slot, and stops the other kind. The BGM_
 * functions forward to one global cBgm on the program's mixer.
 */
#include "audio/Bgm.hpp"

#include <algorithm>

#include "audio/AudioOut.hpp"
#include "audio/GmSynth.hpp"
#include "audio/MidiStreamPlayer.hpp"
#include "audio/OggPlayer.hpp"
#include "data/GamePath.hpp"
#include "core/Checked.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"

namespace {
// The text after the last ".", or nothing when there is no ".".
bool Extension(const std::string& file, std::string& ext, size_t& dot) {
  // rfind takes the last dot, so "a.b.mid" gives "mid".
  dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  ext = file.substr(dot + 1);
  return true;
}
}  // namespace

std::vector<BgmSlot> DefaultMusicSlots(bool midi) {
  std::vector<BgmSlot> slots;
  // With midi set, the first slot is "bgm\Title.mid" at volume 100.
  for (const char* name : {"Title", "WorldMap", "Challenge", "Option", "Stage"})
    slots.push_back({std::string("bgm\\") + name + (midi ? ".mid" : ".ogg"), 100});
  return slots;
}

cBgm::cBgm(Mixer& mixer, SinkFactory makeSynth) : mixer_(mixer), makeSynth_(std::move(makeSynth)) {}

cBgm::~cBgm() { End(); }

bool cBgm::Init(int channels, const std::vector<BgmSlot>& ogg, const std::vector<BgmSlot>& midi, int slots) {
  // Ending first removes any earlier Ogg players from the mixer before new ones are added.
  End();
  // No outside MIDI library on this platform: the own player always plays.
  LogReport("dllがないテスト");
  // At least one channel; a negative slot count becomes zero slots.
  channels = std::max(channels, 1);
  slots = std::max(slots, 0);
  synth_ = makeSynth_ ? makeSynth_() : nullptr;
  m_ogg.clear();
  for (int i = 0; i < channels; ++i) m_ogg.push_back(std::make_shared<OggPlayer>());
  for (auto& p : m_ogg) mixer_.AddSource(p);
  m_oggSlots = ogg;
  m_midiSlots = midi;
  // Given slot lists are cut or padded with empty slots to exactly `slots` entries.
  m_oggSlots.resize(static_cast<size_t>(slots));
  m_midiSlots.resize(static_cast<size_t>(slots));
  m_kind.assign(static_cast<size_t>(slots), kBgmEither);
  m_channel.assign(static_cast<size_t>(channels), kChannelIdle);
  m_midi.clear();
  m_midi.resize(static_cast<size_t>(channels));
  m_nOggPlaying = -1;
  m_nCurrent = -1;
  m_bInit = true;
  return true;
}

void cBgm::End() {
  m_midi.clear();
  // Each Ogg player is stopped and removed from the mixer, so End leaves no music source behind.
  for (auto& p : m_ogg) {
    p->Stop();
    mixer_.RemoveSource(p.get());
  }
  m_ogg.clear();
  synth_.reset();
  m_nOggPlaying = -1;
  m_nCurrent = -1;
  m_bInit = false;
}

int cBgm::SetEntry(int slot, const std::string& file, int volume) {
  if (!m_bInit) return 1;
  int& kind = At(m_kind, slot);
  BgmSlot& ogg = At(m_oggSlots, slot);
  BgmSlot& midi = At(m_midiSlots, slot);
  std::string ext;
  size_t dot = 0;
  // A name with no dot clears the slot and returns 0.
  if (!Extension(file, ext, dot)) {
    kind = kBgmEither;
    ogg = midi = BgmSlot{"", 0};
    return 0;
  }
  // Only "mid" or "MID" counts as MIDI, and the stored name is lowered: "a.MID" becomes "a.mid",
  // which PlayMidi's lower-case check accepts.
  if (ext == "mid" || ext == "MID") {
    kind = kBgmMidi;
    midi = BgmSlot{file.substr(0, dot + 1) + "mid", volume};
    return 1;
  }
  if (ext == "ogg" || ext == "OGG") {
    kind = kBgmOgg;
    ogg = BgmSlot{file, volume};
    return 1;
  }
  // Any other extension puts the file in both lists and returns 0. PlayOgg will try it, but
  // PlayMidi refuses it because its extension is not "mid".
  kind = kBgmEither;
  ogg = midi = BgmSlot{file, volume};
  return 0;
}

bool cBgm::Play(int channel, int slot, bool loop, bool pauseMidi, bool restart) {
  if (!m_bInit) return true;
  // The current slot is compared regardless of channel, so replaying it on another channel needs
  // restart.
  if (!restart && slot == m_nCurrent) return true;
  m_nCurrent = slot;
  int kind = At(m_kind, slot);
  // A channel outside the table is reported and channel 0 plays instead.
  int& state = At(m_channel, channel);
  // The index is taken back from the entry At returned, so the players below use the same channel
  // as the state.
  channel = static_cast<int>(&state - m_channel.data());
  bool ok = false;
  // For kBgmEither, Ogg is tried first and MIDI only when Ogg fails; a MIDI pause is asked for
  // only in that case.
  if (kind != kBgmMidi && PlayOgg(channel, slot, loop)) {
    state = kChannelOgg;
    StopMidi(kind == kBgmEither && pauseMidi);
    ok = true;
  } else if (kind != kBgmOgg && PlayMidi(channel, slot, loop)) {
    state = kChannelMidi;
    StopOgg();
    ok = true;
  }
  // When both fail, all music stops and m_nCurrent is cleared, so the next Play of the same slot
  // tries again.
  if (!ok) {
    state = kChannelIdle;
    m_nCurrent = -1;
    StopOgg();
    StopMidi(false);
  }
  return ok;
}

void cBgm::Stop() {
  if (!m_bInit) return;
  StopMidi(false);
  StopOgg();
  std::fill(m_channel.begin(), m_channel.end(), kChannelIdle);
  m_nCurrent = -1;
}

bool cBgm::PlayOgg(int channel, int slot, bool loop) {
  const BgmSlot& s = m_oggSlots[static_cast<size_t>(slot)];
  if (s.file.empty()) return false;
  auto path = ResolveGamePath(s.file);
  if (!path) return false;
  // Only one Ogg plays at a time: the last channel used is stopped even when it differs from this
  // one.
  if (m_nOggPlaying >= 0) m_ogg[static_cast<size_t>(m_nOggPlaying)]->Stop();
  OggPlayer& p = *m_ogg[static_cast<size_t>(channel)];
  p.Close();
  if (!p.Open(*path)) return false;
  // Volume 0..100 becomes 0..1: 50 gives 0.5, 150 gives 1.0.
  p.SetVolume(std::clamp(s.volume, 0, 100) * 0.01f);
  p.SetLoopCount(loop ? 0x7FFFFFFF : 0);
  p.Play();
  m_nOggPlaying = channel;
  return true;
}

bool cBgm::PlayMidi(int channel, int slot, bool loop) {
  // Every MIDI channel is stopped and destroyed before loading, so a failed load leaves no MIDI
  // playing.
  for (auto& p : m_midi)
    if (p) p->Stop(true);
  for (auto& p : m_midi) p.reset();
  const std::string& file = m_midiSlots[static_cast<size_t>(slot)].file;
  std::string ext;
  size_t dot = 0;
  if (!Extension(file, ext, dot) || ext != "mid") return false;
  std::string name = SjisToUtf8(file);
  auto path = ResolveGamePath(file);
  if (!path) {
    LogReport("Midi %s Create ファイルが開けません", name.c_str());
    return false;
  }
  // The own player has no volume: the slot's volume is not applied.
  auto player = std::make_unique<MidiStreamPlayer>(*path, name, synth_, mixer_);
  // A file that does not load leaves the channel empty.
  if (!player->Loaded()) return false;
  player->Restart(loop);
  m_midi[static_cast<size_t>(channel)] = std::move(player);
  return true;
}

void cBgm::StopOgg() {
  for (auto& p : m_ogg) p->Stop();
  m_nOggPlaying = -1;
}

void cBgm::StopMidi(bool pause) {
  for (auto& p : m_midi)
    if (p) p->Stop(pause);
}

int cBgm::SlotKind(int slot) const { return At(m_kind, slot); }
const BgmSlot& cBgm::OggSlot(int slot) const { return At(m_oggSlots, slot); }
const BgmSlot& cBgm::MidiSlot(int slot) const { return At(m_midiSlots, slot); }
int cBgm::ChannelKind(int channel) const { return At(m_channel, channel); }
MidiStreamPlayer* cBgm::MidiPlayer(int channel) const { return At(m_midi, channel).get(); }

cBgm& Bgm() {
  // Built on first call, on the program's mixer, with CreateGmSynth as the synth factory.
  static cBgm bgm(Audio().mixer(), CreateGmSynth);
  return bgm;
}

bool BGM_Init(int channels, const std::vector<BgmSlot>& ogg, const std::vector<BgmSlot>& midi, int slots) {
  return Bgm().Init(channels, ogg, midi, slots);
}
int BGM_SetEntry(int slot, const std::string& file, int volume) { return Bgm().SetEntry(slot, file, volume); }
bool BGM_Play(int channel, int slot, bool loop, bool pauseMidi, bool restart) {
  return Bgm().Play(channel, slot, loop, pauseMidi, restart);
}
void BGM_Stop() { Bgm().Stop(); }
void BGM_End() { Bgm().End(); }
