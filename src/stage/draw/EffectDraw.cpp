/*
 * Holds one loaded surface per entry of the effect list and blits each of the play's running
 * effects from it. Load frees any earlier surfaces and then fills a vector indexed by entry
 * number. Entry 0, entries with no file name and entries whose load fails stay null. Draw reads
 * the play's effect runs every frame and skips any run whose entry has no surface, no record or no
 * frames. The destructor and Load share Release, so surfaces are always freed before their slots
 * are dropped or reused.
 */
#include "stage/draw/EffectDraw.hpp"

#include <algorithm>
#include <cmath>

#include "core/Log.hpp"
#include "core/Text.hpp"
#include "data/Database.hpp"
#include "render/Blit.hpp"
#include "render/Display.hpp"
#include "stage/play/Play.hpp"

EffectPictures::~EffectPictures() { Release(); }

void EffectPictures::Release() {
  for (auto& p : pictures_)
    if (p) DDReleaseSurface(p.get());
  pictures_.clear();
}

void EffectPictures::Load(const std::vector<EffectEntry>& entries) {
  // Frees the previous load's surfaces first, so loading for a new stage starts from empty slots.
  Release();
  pictures_.resize(entries.size());
  // Index 0 is never loaded, so runs of entry 0 never draw.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const std::string& file = entries[i].file;
    if (file.empty()) continue;
    auto sd = std::make_unique<DDSURFACEDATA>();
    if (DDCreateSurfaceFromFile(sd.get(), file, 1, Display().nBpp, DDMEMORYTYPE_VIDEO, DTMEMORYTYPE_VIDEO_RT, nullptr,
                                1, 0, 0) != 0) {
      LogReport("エフェクト %s 読み込み失敗！", SjisToUtf8(file).c_str());
      continue;
    }
    pictures_[i] = std::move(sd);
  }
}

void EffectPictures::Draw(DDSURFACEDATA* dst, const cPlay& play) const {
  const auto& entries = play.Database().effects;
  for (const EffectRun& run : play.effects) {
    const auto n = static_cast<std::size_t>(run.nNumber);
    if (n >= pictures_.size() || !pictures_[n] || n >= entries.size()) continue;
    const EffectEntry& e = entries[n];
    if (e.frames.empty()) continue;
    // The run's step picks the frame, clamped to the last one: step 7 of a 5-frame entry shows
    // frame 4. With 24-dot cells, cell 3 starts at source x 72.
    const int cell = e.frames[std::min(e.frames.size() - 1, static_cast<std::size_t>(run.nStep))].nCell;
    // floor rounds toward minus infinity, so an effect half a dot left of the camera lands at -1,
    // not 0.
    const int x = static_cast<int>(std::floor(run.x - play.camX.pos));
    const int y = static_cast<int>(std::floor(run.y - play.camY.pos));
    if (run.bScaled)
      DDBltStretch(dst, x, y, run.w, run.h, pictures_[n].get(), cell * e.nCellWidth, 0, e.nCellWidth, e.nCellHeight,
                   1);
    else
      DDBlt(dst, x, y, run.w, run.h, pictures_[n].get(), cell * e.nCellWidth, 0, 1);
  }
}
