/*
 * Holds two surfaces per sword type, a plain one and one mirrored across its whole width, in a
 * list indexed like the type list. Draw therefore picks a sword's pictures straight from its
 * nMoveKind. Load releases any earlier surfaces before loading, and the destructor releases them
 * too. Draw takes the frame rectangle from the type's frame list and, when the sword faces right,
 * reads it from the mirrored copy at the mirrored x.
 */
#include "stage/draw/SwordDraw.hpp"

#include "core/Log.hpp"
#include "core/Text.hpp"
#include "data/DatabaseRecords.hpp"
#include "render/Blit.hpp"
#include "render/Display.hpp"
#include "stage/play/PlayShot.hpp"

namespace {
// Loads a file into a new surface; the flipped copy mirrors the whole
// picture (mirror width = its width), so a frame's rectangle read from the
// mirrored place shows that frame turned left to right.
std::unique_ptr<DDSURFACEDATA> LoadCopy(const std::string& file, int mirrorWidth) {
  auto sd = std::make_unique<DDSURFACEDATA>();
  // Any non-zero result from the creation counts as a failure and yields null.
  if (DDCreateSurfaceFromFile(sd.get(), file, 1, Display().nBpp, DDMEMORYTYPE_VIDEO, DTMEMORYTYPE_VIDEO_RT, nullptr, 1,
                              mirrorWidth, 0) != 0)
    return nullptr;
  return sd;
}
}  // namespace

SwordPictures::~SwordPictures() { Release(); }

void SwordPictures::Release() {
  for (Copies& c : pictures_)
    for (auto* sd : {c.plain.get(), c.flipped.get()})
      if (sd) DDReleaseSurface(sd);
  pictures_.clear();
}

void SwordPictures::Load(const std::vector<SwordType>& types) {
  // Surfaces from an earlier load are released before the list is rebuilt.
  Release();
  // The list is sized like the type list so that slot n belongs to type n. Slot 0 is never loaded.
  pictures_.resize(types.size());
  for (std::size_t i = 1; i < types.size(); ++i) {
    const std::string& file = types[i].file1;
    if (file.empty()) continue;
    Copies c;
    c.plain = LoadCopy(file, 0);
    // The mirrored copy is tried only after the plain one loads, and it uses the plain picture's
    // width as its mirror width.
    if (c.plain) c.flipped = LoadCopy(file, c.plain->nWidth);
    // If either copy fails, the slot stays empty, and Draw skips every sword of that type.
    if (!c.flipped) {
      if (c.plain) DDReleaseSurface(c.plain.get());
      LogReport("ソード %s 読み込み失敗！", SjisToUtf8(file).c_str());
      continue;
    }
    pictures_[i] = std::move(c);
  }
}

void SwordPictures::Draw(DDSURFACEDATA* dst, const std::vector<SwordType>& types, const cShot& sword, int x,
                         int y) const {
  const auto n = static_cast<std::size_t>(sword.rec.nMoveKind);
  // A kind outside either list, or a type without pictures, draws nothing.
  if (n >= pictures_.size() || n >= types.size() || !pictures_[n].plain) return;
  const auto& frames = types[n].frames;
  if (sword.nShownFrame < 0 || sword.nShownFrame >= static_cast<int>(frames.size())) return;
  const SwordFrame& f = frames[static_cast<std::size_t>(sword.nShownFrame)];
  DDSURFACEDATA* src = sword.bFacesRight ? pictures_[n].flipped.get() : pictures_[n].plain.get();
  // Mirroring moves the frame: in a 256-wide picture, a frame at x 32 that is 48 wide is read at
  // 256 - 32 - 48 = 176.
  const int sx = sword.bFacesRight ? src->nWidth - f.nPictureX - f.nWidth : f.nPictureX;
  const int w = static_cast<int>(sword.w), h = static_cast<int>(sword.h);
  // A box matching the frame is copied as is, and any other size is stretched.
  if (w == f.nWidth && h == f.nHeight)
    DDBlt(dst, x, y, w, h, src, sx, f.nPictureY, 1);
  else
    DDBltStretch(dst, x, y, w, h, src, sx, f.nPictureY, f.nWidth, f.nHeight, 1);
}
