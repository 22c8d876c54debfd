#pragma once
// The music manager: a table of music slots, each naming an Ogg Vorbis file, a
// MIDI file, or one name tried as either, and the channels that play them. One
// slot plays at a time. All calls come from the window thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/MidiStream.hpp"

class Mixer;
class OggPlayer;
class MidiStreamPlayer;

struct BgmSlot {
  std::string file;  // game path
  int volume = 100;  // 0..100
};

enum BgmKind { kBgmEither = 0, kBgmOgg = 1, kBgmMidi = 2 };
enum BgmChannelKind { kChannelIdle = 0, kChannelOgg = 1, kChannelMidi = 2 };

// The five fixed slots: title, world map, challenge, options, stage, as Ogg
// names ("bgm\Title.ogg", ...) or MIDI names ("bgm\Title.mid", ...).
std::vector<BgmSlot> DefaultMusicSlots(bool midi);

class cBgm {
 public:
  using SinkFactory = std::function<std::shared_ptr<MidiSink>()>;
  // makeSynth builds the MIDI synth when the manager starts.
  cBgm(Mixer& mixer, SinkFactory makeSynth);
  ~cBgm();

  bool Init(int channels, const std::vector<BgmSlot>& ogg, const std::vector<BgmSlot>& midi, int slots);
  int SetEntry(int slot, const std::string& file, int volume);
  bool Play(int channel, int slot, bool loop, bool pauseMidi, bool restart);
  void Stop();
  void End();

  bool Initialised() const { return m_bInit; }
  int CurrentSlot() const { return m_nCurrent; }
  int SlotKind(int slot) const;
  const BgmSlot& OggSlot(int slot) const;
  const BgmSlot& MidiSlot(int slot) const;
  int ChannelKind(int channel) const;
  // The channel's own MIDI player, or null.
  MidiStreamPlayer* MidiPlayer(int channel) const;

 private:
  bool PlayOgg(int channel, int slot, bool loop);
  bool PlayMidi(int channel, int slot, bool loop);
  void StopOgg();
  void StopMidi(bool pause);

  Mixer& mixer_;
  SinkFactory makeSynth_;
  std::shared_ptr<MidiSink> synth_;
  bool m_bInit = false;
  std::vector<std::shared_ptr<OggPlayer>> m_ogg;
  int m_nOggPlaying = -1;
  std::vector<BgmSlot> m_oggSlots;
  std::vector<BgmSlot> m_midiSlots;
  int m_nCurrent = -1;
  std::vector<int> m_kind;
  std::vector<int> m_channel;
  std::vector<std::unique_ptr<MidiStreamPlayer>> m_midi;
};

// The program's music manager.
cBgm& Bgm();

bool BGM_Init(int channels, const std::vector<BgmSlot>& ogg, const std::vector<BgmSlot>& midi, int slots);
int BGM_SetEntry(int slot, const std::string& file, int volume);
bool BGM_Play(int channel, int slot, bool loop, bool pauseMidi, bool restart);
void BGM_Stop();
void BGM_End();
