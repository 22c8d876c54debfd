/*
 * Builds a JSON snapshot of a running play: its counters and stage settings, both cameras,
 * variables, key history, each character with its flow run state, effects, attack objects, items,
 * and what commands show over the play. PlayToJson is the only exported function. The helpers in
 * the anonymous namespaces each turn one part of the play into JSON and only read it. Rectangles
 * become [left, top, right, bottom] arrays, and pairs such as speed or position become two-element
 * arrays.
 */
#include "stage/play/PlayDump.hpp"

#include "core/Text.hpp"
#include "data/GameProgress.hpp"
#include "stage/play/Play.hpp"

namespace {

using nlohmann::json;

json RectJson(const PlayRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Serializes one camera axis; PlayToJson calls it for both X and Y.
json CameraJson(const PlayCamera& c) {
  return {{"position", c.pos},           {"clamped", c.bClamped}, {"min", c.dMin},
          {"max", c.dMax},               {"mapEnd", c.dMapEnd},   {"worldBound", c.dWorldBound},
          {"autoScroll", c.bAuto},       {"autoScrollSpeed", c.nAutoSpeed}, {"autoScrollStep", c.dStep}};
}

// For each flow, the definition's id, trigger and group read as 0 when the definition pointer is
// null. ticksLeft is taken from the current command only when its index lies inside the command
// list, so a flow before its first command or past its last reports 0.
json FlowsJson(const cChara& c) {
  json flows = json::array();
  for (const cFlowRun& f : c.flows.runs) {
    json cmds = json::array();
    // A command without a definition reports kind 0.
    for (const cCmdRun& r : f.aCmds)
      cmds.push_back({{"kind", r.pDef ? r.pDef->CharaKind() : 0},
                      {"useTicks", r.nUseTicks},
                      {"left", r.nLeft},
                      {"step", r.nStep},
                      {"done", r.bDone}});
    const bool inList = f.nCurrent >= 0 && f.nCurrent < static_cast<int>(f.aCmds.size());
    const cCmdRun* current = inList ? &f.aCmds[static_cast<std::size_t>(f.nCurrent)] : nullptr;
    flows.push_back({{"key", f.nKey},
                     {"id", f.pDef ? f.pDef->nFlowId : 0},
                     {"trigger", f.pDef ? f.pDef->nTrigger : 0},
                     {"group", f.pDef ? f.pDef->nGroupId : 0},
                     {"running", f.bRunning},
                     {"paused", f.bPaused},
                     {"stopped", f.bStopped},
                     {"deleted", f.bDeleted},
                     {"starts", f.nStarts},
                     {"command", f.nCurrent},
                     {"ticksLeft", current ? current->nLeft : 0},
                     {"ticksRun", f.nTicksRun},
                     {"startDir", f.nStartDir},
                     {"commands", cmds}});
  }
  json anims = json::array();
  for (const TaggedAnim& a : c.flows.anims)
    anims.push_back({{"key", a.nKey}, {"anim", a.nAnim}, {"skip", a.nSkipTicks}, {"frozen", a.bFrozen}});
  // Queued flow changes are given only as a count.
  return {{"flows", flows}, {"commandAnims", anims}, {"queuedFlowChanges", c.flows.queued.size()}};
}

// The run histories of pad 0's nineteen key slots, newest run first, as the
// key sequences of flows read them: [held, frames], empty runs left out.
json KeyHistoryJson(const PADSTATE& pad) {
  json slots = json::array();
  for (int s = 0; s < kPadDirectionLists + kPadButtonLists; ++s) {
    json runs = json::array();
    for (const PadRun& r : PadKeySlotRuns(pad, s)) {
      // A zero-frame run ends a slot's list, so no run after it is shown.
      if (r.frames == 0) break;
      runs.push_back({r.state, r.frames});
    }
    slots.push_back(runs);
  }
  return slots;
}

// Side, force, facing and the drawn column come through accessors, or from the play for the
// column. Everything else is read straight from the character or its record. Flags and targets are
// copied one element at a time into arrays.
json CharaJson(const cPlay& play, const cChara& c) {
  json targets = json::array();
  for (int t : c.targets) targets.push_back(t);
  json attackers = json::array();
  // Each recent attacker is listed with the sub-steps its repeat guard still has left.
  for (const GuardEntry& g : c.attackers) attackers.push_back({{"id", g.nId}, {"subSteps", g.nLeft}});
  json flags = json::array();
  for (auto f : c.rec.abFlags) flags.push_back(f);
  return {
      {"id", c.nId},
      {"hero", c.bHero},
      {"placed", c.nPlaced},
      {"clone", c.nClone},
      {"side", c.Side()},
      {"force", c.Force()},
      {"body", RectJson(c.Body())},
      {"boxA", RectJson(c.boxA)},
      {"boxB", RectJson(c.boxB)},
      {"itemBox", RectJson(c.itemBox)},
      {"speed", {c.vx, c.vy}},
      {"inertia", {c.inertiaX, c.inertiaY}},
      {"forced", {c.forcedVx, c.forcedVy}},
      {"facesRight", c.FacesRight()},
      {"flying", c.rec.nFlying},
      {"contact", {{"left", c.contactLeft}, {"right", c.contactRight}, {"top", c.contactTop},
                   {"bottom", c.contactBottom}}},
      {"standCell", c.nStandCell},
      {"airCount", c.nAirCount},
      {"falling", c.bFalling},
      {"jumping", c.bJumping},
      {"inJump", c.bInJump},
      {"headBump", c.bHeadBump},
      {"knockedBack", c.bKnockedBack},
      {"riding", c.bRiding},
      {"rideTarget", c.nRideTarget},
      {"jumpCount", c.nJumpCount},
      {"jumpReady", c.bJumpReady},
      {"jumpBlockJump", c.bJumpBlockJump},
      {"jumpForbidden", c.bJumpForbidden},
      {"standEffect", {{"kind", c.standEffect.nKind}, {"x", c.standEffect.nX}, {"subSteps", c.standEffect.nLeft}}},
      {"grace", c.nGrace},
      {"hp", c.hp},
      {"sp", c.sp},
      {"maxHp", c.rec.nMaxHp},
      {"maxSp", c.rec.nMaxSp},
      {"charaId", c.rec.nCharaId},
      {"z", c.rec.nZ},
      {"mark", c.rec.nMark},
      {"sightMode", c.rec.nSightMode},
      {"sight", c.rec.nSight},
      {"colourAnim", c.rec.nColourAnim},
      {"bodyPower", c.rec.nBodyPower},
      {"bodyImpact", c.rec.nBodyImpact},
      {"defence", c.rec.nDefence},
      {"impactResist", c.rec.nImpactResist},
      {"stopEase", c.rec.nStopEase},
      {"score", c.rec.nScore},
      {"transparent", c.rec.bTransparent},
      {"fixedFacing", c.rec.bFixedFacing},
      {"invincible", c.rec.nInvincible},
      {"size", c.rec.nSize},
      {"scrollSync", c.rec.bScrollSync},
      {"flags", flags},
      {"variables", c.vars},
      {"present", c.bPresent},
      {"active", c.bActive},
      {"visible", c.bVisible},
      {"inView", c.bInView},
      {"dying", c.bDying},
      {"removed", c.bRemoved},
      {"life", c.nLife},
      {"guard", c.nGuard},
      {"recentAttackers", attackers},
      {"targets", targets},
      {"summoner", c.nSummoner},
      {"picture", {c.nPictureSource, c.nPicture}},
      {"graphicOffset", c.nGraphicOffset},
      {"animSet", c.nAnimSet},
      {"animation", c.nBasicAnim},
      {"animStep", c.nAnimStep},
      {"drawnColumn", play.DrawnColumn(c)},
      {"deathFrames", c.nDeathFrames},
      {"effect", {{"number", c.effect.nNumber}, {"mode", c.effect.nMode}, {"value", c.effect.value}}},
      {"flowState", FlowsJson(c)},
  };
}

// What commands show over the play: windows (texts in UTF-8), pictures, the
// screen effect and the screen tint.
json PresentJson(const cPlay& play) {
  // A window or picture not addressed by id reports id -1, and a window without pop-in reports
  // popIn -1.
  json messages = json::array();
  for (const MsgWindow& m : play.messages)
    messages.push_back({{"kind", m.nKind},
                        {"text", SjisToUtf8(m.shown)},
                        {"position", m.nPosition},
                        {"mode", m.nMode},
                        {"framesLeft", m.nLeft},
                        {"stops", m.bStops},
                        {"id", m.bById ? m.nId : -1},
                        {"anchor", m.nAnchor},
                        {"at", {m.x, m.y}},
                        {"size", {m.w, m.h}},
                        {"popIn", m.bPopIn ? m.popIn : -1.0}});
  json pictures = json::array();
  for (const ShownPicture& p : play.pictures)
    pictures.push_back({{"picture", p.nPicture},
                        {"layer", p.nLayer},
                        {"mode", p.nMode},
                        {"framesLeft", p.nLeft},
                        {"stops", p.bStops},
                        {"id", p.bById ? p.nId : -1},
                        {"at", {p.x, p.y}},
                        {"size", {p.w, p.h}}});
  // The screen effect and the tint are single objects, not lists.
  const ScreenEffectRun& e = play.screenEffect;
  const ScreenTint& t = play.tint;
  return {{"messages", messages},
          {"pictures", pictures},
          {"screenEffect",
           {{"number", e.nNumber}, {"mode", e.nMode}, {"reversed", e.bReversed}, {"value", e.value},
            {"frame", e.nFrame}}},
          {"screenTint",
           {{"active", t.bActive}, {"colour", {t.r, t.g, t.b}}, {"strength", t.strength}, {"level", t.level},
            {"counter", t.nCounter}, {"flashesDone", t.nFlashesDone}}}};
}

}  // namespace

namespace {

// Attack objects in list order, and items.
json ShotsJson(const cPlay& play) {
  json out = json::array();
  for (const auto& p : play.Shots()) {
    const cShot& sh = *p;
    // Swords and shots share one layout and are told apart by kind. rangeLeft reports the shot's
    // timer.
    out.push_back({{"id", sh.nId},
                   {"kind", sh.bSword ? "sword" : "shot"},
                   {"owner", sh.nOwner},
                   {"force", sh.nForce},
                   {"side", sh.nSide},
                   {"box", RectJson(sh.Box())},
                   {"speed", {sh.velX, sh.velY}},
                   {"moveKind", sh.nMoveKind},
                   {"facesRight", sh.bFacesRight},
                   {"ticks", sh.nTicks},
                   {"life", sh.nLife},
                   {"rangeLeft", sh.nTimer},
                   {"frame", sh.nFrame},
                   {"hits", sh.hitList},
                   {"finished", sh.bFinished}});
  }
  return out;
}

json ItemsJson(const cPlay& play) {
  json out = json::array();
  // Items are listed in the play's own order.
  for (const auto& p : play.Items()) {
    const cItem& it = *p;
    out.push_back({{"id", it.nId},
                   {"pickup", it.rec.nPickup},
                   {"cell", {it.cellLeft, it.cellTop}},
                   {"box", RectJson(it.box)},
                   {"present", it.bPresent},
                   {"visible", it.bVisible},
                   {"life", it.nLife}});
  }
  return out;
}

}  // namespace

// Stage and common variables become objects keyed by index that hold only non-zero values, so a
// missing key means 0.
nlohmann::json PlayToJson(const cPlay& play) {
  const StageSettings& s = play.Settings();
  json vars = json::object();
  for (std::size_t i = 0; i < play.stageVars.size(); ++i)
    if (play.stageVars[i] != 0) vars[std::to_string(i)] = play.stageVars[i];
  json commonVars = json::object();
  const std::vector<int>& common = play.Progress().workVariables;
  for (std::size_t i = 0; i < common.size(); ++i)
    if (common[i] != 0) commonVars[std::to_string(i)] = common[i];
  json marks = json::array();
  for (bool m : play.activationMarks) marks.push_back(m);
  json charas = json::array();
  // The hero, when there is one, comes first, followed by the other characters in the play's
  // order.
  if (const cChara* h = play.Hero()) charas.push_back(CharaJson(play, *h));
  for (const auto& c : play.Charas()) charas.push_back(CharaJson(play, *c));
  json effects = json::array();
  for (const EffectRun& e : play.effects)
    effects.push_back({{"number", e.nNumber}, {"x", e.x}, {"y", e.y}, {"w", e.w}, {"h", e.h}, {"step", e.nStep},
                       {"whileFrozen", e.bWhileFrozen}});
  json backgrounds = json::array();
  // Each background reports only whether its layer is on.
  for (const auto& b : play.Stage().backgrounds) backgrounds.push_back(b.bLayerOn != 0);
  // hitLevel through fallThreshold come from the stage settings; the rest come from the play's own
  // state.
  return {
      {"framesSinceSetup", play.nFramesSinceSetup},
      {"playFrames", play.nPlayFrames},
      {"clearTime", play.nClearTime},
      {"timeLeft", play.nTimeLeft},
      {"timeCounts", play.bTimeCounts},
      {"timeCounter", play.nTimeCounter},
      {"timeUp", play.bTimeUp},
      {"hitLevel", s.nHitLevel},
      {"subSteps", s.nSubSteps},
      {"speedLimit", s.dSpeedLimit},
      {"speedLimitPerStep", s.dSpeedLimitPerStep},
      {"gravity", s.dGravity},
      {"gravityPerStep", s.dGravityPerStep},
      {"fallThreshold", s.nFallThreshold},
      {"fps", play.FrameRate()},
      {"subStep", play.nSubStep},
      {"subStepCount", play.nSubStepCount},
      {"subStepMask", play.subStepMask},
      {"removalRules", play.removalRuleOn},
      {"endRequest", play.nEndRequest},
      {"score", play.nScore},
      {"heroDeathCause", play.nHeroDeathCause},
      {"statusBar", play.bStatusBar},
      {"randomState", play.random.State()},
      {"stageVariables", vars},
      {"commonVariables", commonVars},
      {"lives", play.Lives()},
      {"activationMarks", marks},
      {"cameraX", CameraJson(play.camX)},
      {"cameraY", CameraJson(play.camY)},
      {"results", play.results},
      {"keyHistory", KeyHistoryJson(play.Pad())},
      {"characters", charas},
      {"effects", effects},
      {"shots", ShotsJson(play)},
      {"items", ItemsJson(play)},
      {"touchedItems", play.TouchedItems()},
      {"backgroundsOn", backgrounds},
      {"present", PresentJson(play)},
  };
}
