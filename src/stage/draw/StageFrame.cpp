/*
 * Composes one stage frame back to front, each step covering the ones before. The order is:
 * background layers behind the map, shown pictures of layer 0, map layer 0, then characters, items
 * and shots, map layer 1 and the front backgrounds. After those come the sight cover, shown
 * pictures of layer 1, running effects, the screen effect, tint, messages, status bar, time and
 * notice line. Each optional overlay part that is null is skipped.
 */
#include "stage/draw/StageFrame.hpp"

#include "render/Palette.hpp"
#include "stage/draw/BackgroundDraw.hpp"
#include "stage/draw/CharaDraw.hpp"
#include "stage/draw/EffectDraw.hpp"
#include "stage/draw/MapDraw.hpp"
#include "stage/draw/ObjectDraw.hpp"
#include "stage/draw/PresentDraw.hpp"
#include "stage/draw/SightDraw.hpp"
#include "stage/draw/StatusDraw.hpp"
#include "stage/play/Play.hpp"

namespace {
// Without a hero the HP and SP fields keep their defaults.
StatusValues StatusOf(const cPlay& play) {
  StatusValues v;
  v.totalScore = play.TotalScore();
  v.score = play.nScore;
  v.lives = play.Lives();
  if (const cChara* hero = play.Hero()) {
    v.hp = hero->hp;
    v.maxHp = hero->rec.nMaxHp;
    v.sp = hero->sp;
    v.maxSp = hero->rec.nMaxSp;
  }
  return v;
}
}  // namespace

void DrawStageFrame(DDSURFACEDATA* dst, BackgroundLayers& backgrounds, const cPlay& play, const SystemData& sys,
                    const StageOverlay& overlay, bool advance) {
  const auto& layers = play.Stage().backgrounds;
  const double camX = play.camX.pos, camY = play.camY.pos;
  // Runs before any drawing, so the back buffer is ready for the effect to read the finished
  // picture.
  if (overlay.screenEffect) overlay.screenEffect->Prepare(play);
  // With advance false the drifts stay put, so a repeated frame draws the same backgrounds.
  if (advance) backgrounds.Advance(layers);
  backgrounds.Draw(dst, layers, camX, camY, false);
  // Draws only both background passes and returns, so the colour animation does not step.
  if (overlay.backgroundsOnly) {
    backgrounds.Draw(dst, layers, camX, camY, true);
    return;
  }
  if (overlay.pictures) overlay.pictures->Draw(dst, play, 0);
  DrawMapLayer(dst, play, 0);
  // Within a layer, later calls cover earlier ones: hero, items, other characters, then shots.
  auto drawLayer = [&](int layer) {
    DrawHero(dst, play, layer);
    DrawItems(dst, play, layer);
    DrawOtherCharas(dst, play, layer);
    DrawShots(dst, play, overlay.swords, layer);
  };
  // A blink's dark interval draws no display layer.
  const bool blinkedOut = overlay.screenEffect && ScreenEffectView::LayersHidden(play);
  // Layered play draws layers 0 up to kDisplayLayers - 1 in turn; otherwise one pass with -1 draws
  // every object whatever its layer.
  if (!blinkedOut && play.Settings().bLayered)
    for (int layer = 0; layer < kDisplayLayers; ++layer) drawLayer(layer);
  else if (!blinkedOut)
    drawLayer(-1);
  DrawMapLayer(dst, play, 1);
  backgrounds.Draw(dst, layers, camX, camY, true);
  // The sight cover goes over the map and backgrounds but under the front pictures, effects,
  // messages and status bar, which stay visible.
  DrawSight(dst, play);
  if (overlay.pictures) overlay.pictures->Draw(dst, play, 1);
  if (overlay.effects) overlay.effects->Draw(dst, play);
  // The screen effect acts before the tint, messages and status bar are drawn, so those are left
  // untouched by it.
  if (overlay.screenEffect) overlay.screenEffect->Draw(play, overlay.frozen);
  DrawTint(dst, play.tint);
  DrawMessages(dst, play);
  if (play.bStatusBar) DrawStatusBar(dst, sys, StatusOf(play));
  if (play.bTimeCounts) DrawRemainingTime(dst, play.nTimeLeft);
  DrawNoticeLine(dst, overlay.notice);
  // The colour animation steps once per drawn stage frame, as in the menus.
  AnimateColours();
}
