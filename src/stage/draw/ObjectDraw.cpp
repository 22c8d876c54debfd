/*
 * Draws the play's items and attack objects at their world positions less the camera, filtered by
 * display layer (-1 takes all). Items and projectiles go through PictureAt and DrawPicture. Sword
 * shots are handed to the SwordPictures given, if any.
 */
#include "stage/draw/ObjectDraw.hpp"

#include <algorithm>
#include <cmath>

#include "data/Database.hpp"
#include "stage/draw/PictureSheet.hpp"
#include "stage/draw/SwordDraw.hpp"
#include "stage/play/Play.hpp"

namespace {
// floor rounds toward minus infinity, so objects partly left of or above the view get negative
// screen coordinates instead of snapping to 0.
int ScreenX(const cPlay& play, double x) { return static_cast<int>(std::floor(x - play.camX.pos)); }
int ScreenY(const cPlay& play, double y) { return static_cast<int>(std::floor(y - play.camY.pos)); }
}  // namespace

void DrawItems(DDSURFACEDATA* dst, const cPlay& play, int layer) {
  for (const auto& p : play.Items()) {
    const cItem& it = *p;
    if (!it.bPresent || !it.bVisible || it.bRemoved || it.rec.bHidden || (layer >= 0 && it.rec.nZ != layer)) continue;
    // An item with size factor 2 has its 32 x 32 cell stretched to 64 x 64.
    const int size = 32 * it.nSizeFactor;
    const PictureCell cell = PictureAt(it.rec.nPictureSource, it.rec.nPicture, it.rec.nPictureAnim, false);
    DrawPicture(dst, cell, ScreenX(play, it.cellLeft), ScreenY(play, it.cellTop), size, size);
  }
}

void DrawShots(DDSURFACEDATA* dst, const cPlay& play, const SwordPictures* swords, int layer) {
  for (const auto& p : play.Shots()) {
    const cShot& sh = *p;
    if (sh.bFinished || sh.rec.bHidden || (layer >= 0 && sh.rec.nZ != layer)) continue;
    // Shots outside the view are dropped before any picture lookup.
    if (!play.OnScreen(sh.Box())) continue;
    if (sh.bSword) {
      // Without sword pictures a sword shot is skipped entirely; it is not drawn as a projectile.
      if (swords) swords->Draw(dst, play.Database().swordTypes, sh, ScreenX(play, sh.left), ScreenY(play, sh.top));
      continue;
    }
    // Projectiles show their two frames by turns, a tenth of a second each.
    const int frame = sh.nTicks / (6 * std::max(1, play.Settings().nSubSteps)) % 2;
    const PictureCell cell = PictureAt(kSourceShot, sh.rec.nGraphic, frame, sh.bFacesRight);
    DrawPicture(dst, cell, ScreenX(play, sh.left), ScreenY(play, sh.top), static_cast<int>(sh.w),
                static_cast<int>(sh.h));
  }
}
