#pragma once
// The one way whole files are read: each kind of file has a largest size it
// may have, and a larger file is refused with a report line before anything
// is allocated for it (a damaged or hostile game cannot make the player
// allocate more than its kind allows).
#include <cstdint>
#include <string>

enum class FileKind {
  PlayerFile,     // options, saves, rankings, replays, window position, key set-up
  Database,       // the list files of data\database and System.dat
  Stage,          // data\stg4\*.stg4_*
  CommonPalette,  // data\CommonPalette.cplt4
  Picture,        // BMP files
  Wave,           // sound effects
  Midi,           // MIDI music
  Ogg,            // Ogg Vorbis music (streamed; only checked before opening)
  Settings,       // System.ini
  InputScript,    // pad scripts given on the command line
  DataJson,       // the JSON form of data files (the data tool)
};

// The largest size a file of the kind may have, in bytes.
std::uint64_t MaxFileBytes(FileKind kind);
const char* FileKindName(FileKind kind);

// Reads a file on disk whole. False when it is missing or cannot be read
// (silently: callers report that in their own words), or when it is larger
// than its kind allows (with a report line that says so).
bool ReadWholeFile(const std::string& diskPath, FileKind kind, std::string& bytes);
// Only the size test: false with a report line when the file is too large.
bool FileSizeAllowed(const std::string& diskPath, FileKind kind);
