/*
 * Builds one nlohmann::json object from the program's global state and writes it, indented, to
 * path. It only reads the accessors: scene manager, player settings and comforts, the display as
 * started, launcher view, stage, play, replays, progress, palette and first pad. Sections that may
 * not exist, such as the launcher, the scene's own state, the play and the carried record, are
 * added only when present. The text is written with WriteFileAtomic; a failure is logged and
 * returns false.
 */
#include "shell/StateDump.hpp"

#include <nlohmann/json.hpp>

#include "audio/MusicRequest.hpp"
#include "data/GameProgress.hpp"
#include "data/GameSettings.hpp"
#include "input/FrameInput.hpp"
#include "core/Log.hpp"
#include "core/PlayerNotice.hpp"
#include "core/Text.hpp"
#include "platform/Files.hpp"
#include "render/DisplayState.hpp"
#include "render/Palette.hpp"
#include "shell/Comforts.hpp"
#include "shell/LauncherView.hpp"
#include "shell/PlayerSettings.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/ReplaySession.hpp"
#include "stage/StageJson.hpp"
#include "stage/StageInPlay.hpp"
#include "stage/play/Play.hpp"
#include "stage/play/PlayDump.hpp"

bool WriteStateDump(const std::string& path, std::uint64_t frames, const std::string& exitReason) {
  const SceneManager& sm = Scenes();
  nlohmann::json j;
  j["frames"] = frames;
  j["exitReason"] = exitReason;
  j["scene"] = {{"current", sm.curScene}, {"previous", sm.prevScene}, {"next", sm.nextScene},
                {"gameMode", sm.gameMode}, {"playKind", sm.playKind}, {"freeStageStart", sm.freeStageStart},
                {"stageEntry", sm.stageEntry}};
  // The player's comforts: none of them is play.
  const PlayerSettings& player = PlayerSettingsInUse();
  // The filter is written as the same words the settings file uses.
  j["player"] = {{"scale", player.scale},
                 {"filter", player.smooth ? "smooth" : "sharp"},
                 {"fullScreen", FullScreenOn()},
                 {"fastForward", FastForwardHeld()},
                 {"screenshots", ScreenshotsTaken()}};
  j["player"]["notices"] = nlohmann::json::array();
  // Game texts are Shift_JIS bytes, and nlohmann::json's dump throws on invalid UTF-8 by default,
  // so every game string here is converted first.
  for (const std::string& notice : PostedPlayerNotices()) j["player"]["notices"].push_back(SjisToUtf8(notice));
  // The display as started, and the launcher when it was shown.
  const RunState& run = Run();
  j["display"] = {{"drawingPath", run.direct3D ? "Direct3D" : "DirectDraw"},
                  {"bpp", run.bpp},
                  {"windowed", run.windowed}};
  // The key is absent when the launcher was not shown in this run.
  if (const LauncherView& launcher = Launcher(); launcher.shown)
    j["launcher"] = {{"open", launcher.open},         {"drawingPath", launcher.drawPath == 1 ? "Direct3D" : "DirectDraw"},
                     {"noShowAgain", launcher.noShowAgain}, {"focus", launcher.focus},
                     {"answer", launcher.answer}};
  j["sounds"] = {{"count", sm.soundCount}, {"recent", sm.recentSounds}};
  // The number is reported as 0 while lastBgmFlag is zero.
  j["music"] = {{"number", sm.lastBgmFlag != 0 ? sm.lastBgmNumber : 0}, {"stageLoop", GameMusic().stageLoop}};
  if (const cScene* s = sm.Current()) {
    j["scene"]["state"] = s->state;
    j["scene"]["subState"] = s->subState;
    cScene::Values values;
    // Describe fills name/value pairs, and each one becomes a key under scene.view.
    s->Describe(values);
    for (const auto& [name, value] : values) j["scene"]["view"][name] = value;
  }
  const cStage& stage = PlayStage();
  // Characters are given as a count, not as a list.
  j["stage"] = {{"loaded", stage.bLoaded},
                {"path", SjisToUtf8(stage.sPath)},
                {"mapSize", {stage.s.nMapWidth, stage.s.nMapHeight}},
                {"characters", stage.charas.size()},
                {"hero", FindHero(stage)},
                {"keptCharacters", KeptStage().charas.size()}};
  if (const cPlay* play = CurrentPlay()) j["play"] = PlayToJson(*play);
  // The replays: whether the play records or plays one back, the runs of each
  // stream and where playback stands.
  auto replayJson = [](const cReplay& r) {
    // cursor holds four numbers: direction run, direction used, button run, button used.
    return nlohmann::json{{"seed", r.nSeed},
                          {"directionRuns", r.dir.RunCount()},
                          {"buttonRuns", r.buttons.RunCount()},
                          {"cursor", {r.dir.run, r.dir.used, r.buttons.run, r.buttons.used}}};
  };
  const ReplaySession& replays = Replays();
  // With no play, both recording and playing are false; any play that is not playing back counts
  // as recording.
  const bool playing = CurrentPlay() && CurrentPlay()->bReplayPlayback;
  j["replay"] = {{"recording", CurrentPlay() && !playing},
                 {"playing", playing},
                 {"current", replayJson(replays.current.replay)},
                 {"previous", replayJson(replays.previous.replay)},
                 {"playback", replayJson(replays.playback)}};
  const GameProgress& p = Progress();
  j["progress"] = {{"stageFile", SjisToUtf8(p.stageFile)}, {"stageText2", SjisToUtf8(p.stageText2)},
                   {"stageNumber", p.nStageNumber},           {"runCount", p.nRunCount},
                   {"lives", p.lives},                        {"extraLives", p.nExtraLives}};
  nlohmann::json switchesOn = nlohmann::json::array();
  // Only the indexes of switches that are on are listed; for example, switches 3 and 7 on give [3,
  // 7].
  for (std::size_t i = 0; i < p.switches.size(); ++i)
    if (p.switches[i] != 0) switchesOn.push_back(i);
  nlohmann::json challenges = nlohmann::json::array();
  // Each challenge becomes a [cleared, best score] pair, in record order.
  for (const ChallengeRecord& r : p.challengeRecords) challenges.push_back({r.bCleared, r.nBestScore});
  // update merges these keys into the progress object built above instead of replacing it.
  j["progress"].update({{"map", {p.nMapX, p.nMapY}},
                        {"saveSlot", p.saveSlot},
                        {"autoSaveOn", p.autoSaveOn},
                        {"totalScore", p.nTotalScore},
                        {"switchesOn", switchesOn},
                        {"unlockedChallenges", p.nUnlockedChallenges},
                        {"challenges", challenges},
                        {"rankingDisplay", p.bRankingDisplay},
                        {"rankingGenre", p.nRankingGenre},
                        {"rankingName", SjisToUtf8(p.rankingName)},
                        {"continue", p.nContinue},
                        {"runResults", p.nResult},
                        {"runStartScore", p.nRunStartScore}});
  // The stored game variables (a stage works on a copy, play.commonVariables).
  nlohmann::json variables = nlohmann::json::object();
  // JSON object keys are strings, so indexes become decimal text, and zero variables are left out.
  for (std::size_t i = 0; i < p.variables.size(); ++i)
    if (p.variables[i] != 0) variables[std::to_string(i)] = p.variables[i];
  j["progress"]["variables"] = variables;
  // The carried hero values: which are held, the plain ones and the record
  // that holds the rest.
  nlohmann::json held = nlohmann::json::array();
  for (int v = 0; v < kCarriedValueCount; ++v)
    if (CarriedHeld(p, v)) held.push_back(v);
  nlohmann::json carried = {{"held", held}};
  // Only the first stock entry is described.
  if (!p.heroStock.empty()) {
    const HeroStock& kept = p.heroStock.front();
    carried.update({{"hp", kept.nHp}, {"sp", kept.nSp}, {"time", kept.nTime}, {"lives", kept.nLives},
                    {"music", kept.nMusic}, {"heroCarried", kept.bCarried}});
    // The record is added only when the stored chara is a cStageChara; it is turned into text and
    // parsed again to get a plain json value here, with flows and conds removed.
    if (auto* rec = dynamic_cast<cStageChara*>(kept.chara.get())) {
      nlohmann::json r = nlohmann::json::parse(StageCharaToJson(*rec).dump());
      r.erase("flows");
      r.erase("conds");
      carried["record"] = r;
    }
  }
  j["progress"]["carried"] = carried;
  // The colour animation: the pulse colour of entry 1 (grey, red = green =
  // blue) and the animated palette entries 208-239 as shown.
  nlohmann::json rotating = nlohmann::json::array();
  // 32 entries (208 to 239) are packed as 0xRRGGBB; for example, red 255, green 0 and blue 16 give
  // 0xFF0010.
  for (int i = 208; i < 240; ++i) {
    const PALETTEENTRY& e = DisplayPalette()[i];
    rotating.push_back((e.peRed << 16) | (e.peGreen << 8) | e.peBlue);
  }
  // Only the low byte of the diffuse colour is kept, since the pulse is grey and one channel
  // carries it.
  j["colourAnimation"] = {{"pulse", DDPulseColour(1).dwDiffuse & 0xFF}, {"palette", rotating}};
  const PADSTATE& pad = Pads()[0];
  j["pad"] = {{"directions", pad.wDir},
              {"buttons", pad.wButton},
              {"directionNumber", pad.nDirNumber},
              {"directionHistory", pad.wDirHistory},
              {"repeat", {pad.nRepeatX, pad.nRepeatY}},
              {"oneShot", pad.bOneShot}};
  std::string error;
  // The file holds two-space-indented JSON with a final newline.
  if (platform::WriteFileAtomic(path, j.dump(2) + "\n", error)) return true;
  LogReport("%s", error.c_str());
  return false;
}
