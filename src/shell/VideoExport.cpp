/*
 * Exports one pass of a replay to a video file through a single shared Export record.
 * BeginVideoExport fills the encoder settings and installs an audio sink. ExportFrame opens the
 * encoder at the first frame, enlarges the frame, adds it and counts it. The sink adds each
 * frame's mix only while mixes trail frames. EndVideoExport finishes the file. Fail records the
 * first error only, and that error ends all later work.
 */
#include "shell/VideoExport.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "audio/AudioOut.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"
#include "data/GameSettings.hpp"
#include "platform/VideoEncoder.hpp"
#include "render/Display.hpp"
#include "scenes/ReplayStart.hpp"
#include "shell/CommandLine.hpp"
#include "stage/ReplaySession.hpp"

namespace {

struct Export {
  platform::VideoSettings settings;
  std::unique_ptr<platform::VideoEncoder> encoder;
  std::vector<std::uint32_t> scaled;
  int scale = 1;
  long long frames = 0;
  long long soundFrames = 0;  // game frames whose mix is in the file
  bool active = false;
  bool failed = false;
};

Export& State() {
  static Export e;
  return e;
}

void Fail(const std::string& error) {
  Export& e = State();
  // Only the first error is printed and logged; later ones are dropped.
  if (e.failed) return;
  e.failed = true;
  std::fprintf(stderr, "\ntarvik: %s: %s\n", e.settings.path.c_str(), error.c_str());
  LogReport("video export %s: %s", e.settings.path.c_str(), error.c_str());
}

// The stage and the date a replay's default name holds
// ("STAGE__YYYY__MM_DD__hh_mm.rpl4_828"); empty when the name is another.
struct ReplayName {
  std::string stage, date;
};
ReplayName ReadReplayName(const std::string& path) {
  int y, mo, d, h, mi;
  const std::string name = std::filesystem::path(path).filename().string();
  std::size_t at = name.size();
  // For STAGE__YYYY__MM_DD__hh_mm.rpl4_828 the three searches land on the separators before hh, MM
  // and YYYY, so at marks the end of the stage name; with fewer separators at becomes npos and
  // nothing is returned.
  for (int i = 0; i < 3 && at != std::string::npos && at > 0; ++i) at = name.rfind("__", at - 1);
  if (at == std::string::npos ||
      std::sscanf(name.c_str() + at, "__%4d__%2d_%2d__%2d_%2d", &y, &mo, &d, &h, &mi) != 5)
    return {};
  char text[32];
  // The date is written as "YYYY-MM-DD hh:mm".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", y, mo, d, h, mi);
  return {name.substr(0, at), text};
}

bool Open(Export& e) {
  // Backslashes of the game path become separators of this system.
  std::string path = SjisToUtf8(Replays().playbackPath);
  // filename() on this system splits only at '/', so the backslashes must be replaced first.
  std::replace(path.begin(), path.end(), '\\', '/');
  const ReplayName named = ReadReplayName(path);
  e.settings.metadata = {{"comment", "replay " + std::filesystem::path(path).filename().string()}};
  // Title and date are added only when the replay name could be read.
  if (!named.stage.empty()) e.settings.metadata.push_back({"title", named.stage});
  if (!named.date.empty()) e.settings.metadata.push_back({"date", named.date});
  std::string error;
  e.encoder = platform::VideoEncoder::Open(e.settings, error);
  if (!e.encoder) Fail(error);
  return e.encoder != nullptr;
}
}  // namespace

bool BeginVideoExport(const CommandLine& cmd, int scale) {
  // Without --export-video nothing is set up and the run goes on.
  if (cmd.exportVideo.empty()) return true;
  if (!IsReplayFileName(cmd.stage)) {
    std::fprintf(stderr, "tarvik: --export-video needs a replay file (*.rpl4_*) to play\n");
    return false;
  }
  Export& e = State();
  // A scale below 1 is treated as 1.
  e.scale = std::max(1, scale);
  e.settings.path = cmd.exportVideo;
  e.settings.width = kScreenWidth * e.scale;
  e.settings.height = kScreenHeight * e.scale;
  e.settings.fps = 60;
  e.settings.sampleRate = kMixRate;
  e.settings.channels = 2;
  e.active = true;
  // Each frame's mix goes with the frame it belongs to (the mix of the
  // frame that ended the export stays out).
  Audio().SetFrameSink([](const std::int16_t* samples, int count) {
    Export& x = State();
    // Mixes are dropped once soundFrames has caught up with frames, so the file never holds more
    // mixes than frames.
    if (!x.active || x.failed || !x.encoder || x.soundFrames >= x.frames) return;
    std::string error;
    if (x.encoder->AddSound(samples, static_cast<std::size_t>(count), error))
      ++x.soundFrames;
    else
      Fail(error);
  });
  return true;
}

bool ExportFrame(const std::uint32_t* pixels) {
  Export& e = State();
  // When inactive or given no pixels, the call returns true unless an earlier error occurred.
  if (!e.active || e.failed || !pixels) return !e.failed;
  // Playback started over: one pass is in the file.
  if (Replays().nPlaybackRestarts > 0) return false;
  // The encoder is opened only at the first frame.
  if (!e.encoder && !Open(e)) return false;
  const std::uint32_t* frame = pixels;
  if (e.scale > 1) {
    const int w = kScreenWidth * e.scale;
    e.scaled.resize(static_cast<std::size_t>(w) * kScreenHeight * e.scale);
    for (int y = 0; y < kScreenHeight * e.scale; ++y)
      for (int x = 0; x < w; ++x)
        e.scaled[static_cast<std::size_t>(y) * w + x] = pixels[(y / e.scale) * kScreenWidth + x / e.scale];
    frame = e.scaled.data();
  }
  std::string error;
  if (!e.encoder->AddFrame(frame, error)) {
    Fail(error);
    return false;
  }
  ++e.frames;
  // Progress is printed every 60 frames, which is one second at 60 fps.
  if (e.frames % 60 == 0)
    std::fprintf(stderr, "\rexporting %s: %lld frames (%lld s)", e.settings.path.c_str(), e.frames, e.frames / 60);
  return true;
}

bool EndVideoExport() {
  Export& e = State();
  if (!e.active) return true;
  e.active = false;
  std::string error;
  if (e.encoder) {
    if (!e.encoder->Finish(error)) Fail(error);
  } else if (!e.failed) {
    Fail("no frame was played");
  }
  if (!e.failed) std::fprintf(stderr, "\rexported %s: %lld frames (%.2f s)\n", e.settings.path.c_str(), e.frames, e.frames / 60.0);
  return !e.failed;
}
