#pragma once
// Standard MIDI Files: reading format 0 and 1 files and merging their tracks
// into one track, written out again as a format-0 file image in memory.
#include <cstdint>
#include <string>
#include <vector>

// Offset of the first event in a converted image: the 14-byte header and the
// 8-byte track header.
constexpr std::uint32_t kSmfFirstEvent = 22;

struct SmfImage {
  std::vector<std::uint8_t> bytes;  // "MThd", format 0, one "MTrk" track
  int division = 0;                 // bytes 12 and 13 of the input file
  double seconds = 0;               // the piece's length
};

// Converts a file image. `name` is for the log lines; a file that is not a
// format 0 or 1 Standard MIDI File, or whose tracks are damaged (cut short, a
// length running past the end), is refused with a log line.
bool ConvertSmf(const std::vector<std::uint8_t>& file, const std::string& name, SmfImage& out);

// Reads and converts a file on disk.
bool SMF_Load(const std::string& path, const std::string& name, SmfImage& out);

// A variable-length quantity: the number of bytes it took (1..4), or 0 when it
// runs past `end` or is longer than 4 bytes.
int ReadVarLen(const std::uint8_t* p, const std::uint8_t* end, std::uint32_t& value);
// Appends a variable-length quantity; values above 0x0FFFFFFF are written as
// 0x0FFFFFFF, the largest that 4 bytes hold.
void WriteVarLen(std::vector<std::uint8_t>& out, std::uint32_t value);
