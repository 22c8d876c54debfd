#pragma once
// The General MIDI synthesizer as a MIDI sink for the stream player.
#include <memory>

#include "audio/MidiStream.hpp"

// Loads the soundfont. Without one, writes one log line and returns null: MIDI
// music then keeps its time in silence.
std::shared_ptr<MidiSink> CreateGmSynth();
