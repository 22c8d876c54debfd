#pragma once
// --export-video: the presented frames and the mix of one pass of a replay
// written to a video file, each frame enlarged by the window scale (nearest
// neighbour), with a progress line on stderr. The file is opened at the first
// frame (the replay is loaded by then, so its stage names the file's title),
// and the run ends where playback would start the replay over.
#include <cstdint>
#include <string>

struct CommandLine;

// Prepares the export of a run (nothing without --export-video), each frame
// enlarged `scale` times. False with a message on stderr when the options do
// not make an export.
bool BeginVideoExport(const CommandLine& cmd, int scale);
// One presented frame (0x00RRGGBB, 640 x 480); false when the export is over
// and the run should end.
bool ExportFrame(const std::uint32_t* pixels);
// Closes the file. False (with a message) when it could not be written whole.
bool EndVideoExport();
