#pragma once
// Wave files: the RIFF walk that finds the "fmt " and "data" chunks, and the
// checks that admit only plain PCM.
#include <cstdint>
#include <string>
#include <vector>

struct WaveFormat {
  int formatTag = 0;
  int channels = 0;
  int samplesPerSec = 0;
  int avgBytesPerSec = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
};

// Reads a wave file named by the game (a path under the game folder). Logs
// the reason for a file that is not RIFF WAVE, has an unsupported "fmt "
// chunk, or is not PCM; a file that cannot be opened or lacks a chunk fails
// without a message of its own (the caller reports it).
bool DS_ReadWave(const std::string& file, WaveFormat& format, std::vector<std::uint8_t>& data);

// The same checks on a file image in memory; `name` is for the messages.
bool ParseWave(const std::vector<std::uint8_t>& image, const std::string& name, WaveFormat& format,
               std::vector<std::uint8_t>& data);
