#include "stage/play/PlayDump.hpp"

#include "stage/play/Play.hpp"

namespace {

using nlohmann::json;

json RectJson(const PlayRect& r) { return {r.left, r.top, r.right, r.bottom}; }

json CameraJson(const PlayCamera& c) {
  return {{"position", c.pos},           {"clamped", c.bClamped}, {"min", c.dMin},
          {"max", c.dMax},               {"mapEnd", c.dMapEnd},   {"worldBound", c.dWorldBound},
          {"autoScroll", c.bAuto},       {"autoScrollSpeed", c.nAutoSpeed}, {"autoScrollStep", c.dStep}};
}

json CharaJson(const cPlay& play, const cChara& c) {
  json targets = json::array();
  for (int t : c.targets) targets.push_back(t);
  json attackers = json::array();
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
      {"sight", c.rec.nSight},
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
      {"animSet", c.nAnimSet},
      {"animation", c.nBasicAnim},
      {"animStep", c.nAnimStep},
      {"drawnColumn", play.DrawnColumn(c)},
      {"deathFrames", c.nDeathFrames},
      {"effect", {{"number", c.effect.nNumber}, {"mode", c.effect.nMode}, {"value", c.effect.value}}},
  };
}

}  // namespace

nlohmann::json PlayToJson(const cPlay& play) {
  const StageSettings& s = play.Settings();
  json vars = json::object();
  for (std::size_t i = 0; i < play.stageVars.size(); ++i)
    if (play.stageVars[i] != 0) vars[std::to_string(i)] = play.stageVars[i];
  json marks = json::array();
  for (bool m : play.activationMarks) marks.push_back(m);
  json charas = json::array();
  if (const cChara* h = play.Hero()) charas.push_back(CharaJson(play, *h));
  for (const auto& c : play.Charas()) charas.push_back(CharaJson(play, *c));
  json effects = json::array();
  for (const EffectRun& e : play.effects)
    effects.push_back({{"number", e.nNumber}, {"x", e.x}, {"y", e.y}, {"w", e.w}, {"h", e.h}, {"step", e.nStep}});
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
      {"activationMarks", marks},
      {"cameraX", CameraJson(play.camX)},
      {"cameraY", CameraJson(play.camY)},
      {"results", play.results},
      {"characters", charas},
      {"effects", effects},
  };
}
