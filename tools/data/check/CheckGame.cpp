/*
 * Drives the whole check of a game folder. CheckGame enters the folder, sends loader message boxes
 * nowhere, clears the path cache and runs a GameCheck. Run first reads the project, system, world
 * map and common palette files; later steps read those lists only when the matching loaded flag is
 * set. Picture, sound, music and stage references then go through a single GameFiles, which
 * records every disk path it reaches. Stages are queued and followed in queue order, each disk
 * file read once, and the recorded paths finally decide which files are reported as unused. Lines
 * the loaders report are captured by report_ and either folded into a finding or dropped.
 */
#include "CheckGame.hpp"

#include <deque>
#include <set>

#include "../Kinds.hpp"
#include "CheckFolder.hpp"
#include "CheckStage.hpp"
#include "GameFiles.hpp"
#include "LoadRules.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"
#include "data/Database.hpp"
#include "data/GamePath.hpp"
#include "data/ProjectPaths.hpp"
#include "data/SystemData.hpp"
#include "data/WorldMap.hpp"
#include "flow/FlowReadContext.hpp"
#include "platform/FontFace.hpp"
#include "platform/Files.hpp"
#include "render/SurfaceTable.hpp"
#include "stage/CommonPalette.hpp"
#include "stage/Stage.hpp"
#include "stage/StageLoad.hpp"
#include "stage/draw/BackgroundDraw.hpp"

namespace {

// The referring file named when the player itself, not a data file, needs a file.
constexpr const char* kPlayer = "(the player)";

class GameCheck {
 public:
  // files_ receives report_ by reference; report_ is declared before files_, so it is constructed
  // first.
  explicit GameCheck(Findings& findings) : findings_(findings), files_(findings, report_) {}

  void Run() {
    // Nothing else can be read without "data"; the message mentions "default" only when that
    // folder exists.
    if (!files_.Find("data")) {
      findings_.Add(Severity::Error, "missing", {kPlayer, "", ""},
                    files_.Find("default") ? "there is no \"data\" folder (the player makes it from \"default\" at "
                                             "its first start; check the folder after that start)"
                                           : "there is no \"data\" folder");
      return;
    }
    // The order matters: ProjectFiles sets the loaded flags and lists that the next steps read,
    // the stage steps fill stages_ for FollowStages, and the unused report runs last so that every
    // read has been recorded.
    ProjectFiles();
    StandardPictures();
    DatabaseFiles();
    SystemFiles();
    WorldMapStages();
    ChallengeStages();
    FollowStages();
    CheckFolderNames(findings_);
    ReportUnusedFiles(files_.Used(), findings_);
  }

 private:
  Findings& findings_;
  ReportCapture report_;
  GameFiles files_;
  // Each flag is set by ProjectFiles and guards the step that reads that data.
  bool databaseLoaded_ = false, systemLoaded_ = false, mapLoaded_ = false;
  // Stages still to read; leads pushed while a stage is checked join the back of the queue.
  std::deque<StageLead> stages_;

  // A data file read with the player's cap, decoded as stored and as loaded
  // by the data tool's kinds; what the load rules change is reported.
  bool DataFile(const std::string& gamePath, FileKind kind) {
    const Referrer at{kPlayer, "", Shown(gamePath)};
    auto bytes = files_.Read(gamePath, kind, at);
    if (!bytes) return false;
    return DecodedDataFile(gamePath, *bytes);
  }

  // Returns true when no kind is detected, so only files the data tool can decode are compared. A
  // dump failure becomes a damage finding, and its captured report is dropped because e.what()
  // already gives the reason.
  bool DecodedDataFile(const std::string& gamePath, const std::string& bytes) {
    const std::string shown = Shown(gamePath);
    auto disk = files_.Find(gamePath);
    const DataKind* kind = disk ? DetectKind(*disk) : nullptr;
    if (!kind) return true;
    try {
      json stored = kind->dump(bytes, shown, DumpMode{});
      DumpMode loaded;
      loaded.asLoaded = true;
      // The bytes are dumped twice, as stored and with the load rules applied, and the differences
      // become findings.
      ReportLoadRuleChanges(stored, kind->dump(bytes, shown, loaded), shown, findings_);
    } catch (const std::exception& e) {
      findings_.Add(Severity::Error, "damaged", {shown, "", ""}, std::string("the player cannot read it: ") + e.what());
      report_.Take();
      return false;
    }
    report_.Take();
    return true;
  }

  void ProjectFiles() {
    bool database = true;
    // DataFile is called first in the `&&`, so every database file is read and reported even after
    // one of them has failed.
    for (const char* path : paths::kDatabase) database = DataFile(path, FileKind::Database) && database;
    // The database is loaded only when all of its files decoded.
    if (database && LoadDatabase(Database())) {
      databaseLoaded_ = true;
      UseProjectLists(Database());
    }
    SystemData& sys = System();
    systemLoaded_ = DataFile(paths::kSystem, FileKind::Database) &&
                    LoadRecordFile(sys, paths::kSystem, FileKind::Database) == LoadResult::Loaded;
    // The player's own test-play flow setting goes into the shared reading context; the copy made
    // below overrides it for the palette only.
    FlowReading().keepTestPlayOnly = sys.bKeepTestPlayFlows != 0;
    // The world map load takes the challenge stage count from the system data.
    mapLoaded_ = DataFile(paths::kWorldMap, FileKind::Database) && LoadWorldMap(sys.nChallengeStages);
    // Flows kept for test plays are read too (they run there), so that the
    // record numbers the findings give are those of the file.
    FlowReadContext flows = FlowReading();
    flows.keepTestPlayOnly = true;
    if (DataFile(kCommonPalettePath, FileKind::CommonPalette) &&
        LoadCommonPalette(CommonPalette(), kCommonPalettePath, flows))
      CheckPaletteFlows(CommonPalette(), Shown(kCommonPalettePath), findings_);
    // Drops any report lines still pending from the loads above.
    report_.Take();
  }

  void StandardPictures() {
    const SurfaceInfoTable& table = AppSurfaceInfo();
    std::set<std::string> seen;
    for (std::size_t i = 0; i < table.size(); ++i) {
      const std::string& file = table[i].szFileName;
      // Skips empty names, the literal "E", and names already checked, so each standard picture is
      // checked once.
      if (file.empty() || file == "E" || !seen.insert(file).second) continue;
      files_.Check(file, FileKind::Picture, Decode::Picture, {kPlayer, "standard pictures", Shown(file)});
    }
  }

  template <class E, class Member>
  void Entries(const std::vector<E>& list, const char* file, Member member, const char* field,
               FileKind kind, Decode decode) {
    // Entry 0 is the empty entry; an entry without a file stays silent in play.
    for (std::size_t i = 1; i < list.size(); ++i) {
      // The pointer to member picks the field, for example &SwordType::file1.
      const std::string& name = list[i].*member;
      if (name.empty()) continue;
      // The record path keeps the entry's index, for example "records[3]" with field "file".
      files_.Check(name, kind, decode, {file, "records[" + std::to_string(i) + "]", field});
    }
  }

  void DatabaseFiles() {
    if (!databaseLoaded_) return;
    const ProjectDatabase& db = Database();
    Entries(db.pictures, "data\\database\\Picture.dat", &PictureEntry::file, "file", FileKind::Picture,
            Decode::Picture);
    Entries(db.swordTypes, "data\\database\\SwordType.dat", &SwordType::file1, "file1", FileKind::Picture,
            Decode::Picture);
    Entries(db.effects, "data\\database\\Effect.dat", &EffectEntry::file, "file", FileKind::Picture,
            Decode::Picture);
    Entries(db.sounds, "data\\database\\Sound.dat", &SoundEntry::file, "file", FileKind::Wave, Decode::Wave);
    // Decode::Music makes Check replace the Midi kind with Ogg when the name ends in ".ogg".
    Entries(db.bgms, "data\\database\\Bgm.dat", &BgmEntry::file, "file", FileKind::Midi, Decode::Music);
  }

  void SystemFiles() {
    if (!systemLoaded_) return;
    const SystemData& sys = System();
    const std::string file = Shown(paths::kSystem);
    // The index in "systemSounds[i]" keeps each slot's position even when earlier slots are empty.
    for (std::size_t i = 0; i < sys.systemSounds.size(); ++i)
      if (!sys.systemSounds[i].empty())
        files_.Check(sys.systemSounds[i], FileKind::Wave, Decode::Wave,
                     {file, "systemSounds[" + std::to_string(i) + "]", ""});
    const std::string face = sys.FontFace();
    // An empty face means nFontFace lies outside the built-in list; otherwise the face's name,
    // converted to UTF-8, is looked up among installed fonts.
    if (face.empty())
      findings_.Add(Severity::Warning, "font", {file, "", "fontFace"},
                    "font face " + std::to_string(sys.nFontFace) + " is not one of the " +
                        std::to_string(kFontFaces.size()) + " built-in faces");
    else if (platform::FindFontFile(SjisToUtf8(face)).empty())
      findings_.Add(Severity::Warning, "font", {file, "", "fontFace"},
                    "no installed font stands for the face \"" + SjisToUtf8(face) + "\"");
  }

  void WorldMapStages() {
    if (!mapLoaded_) return;
    const WorldMapData& map = WorldMap();
    const std::string file = Shown(paths::kWorldMap);
    // The back picture counts only when it is enabled and named; BackgroundPictureFile turns the
    // name into a game path.
    if (map.bBackPicture && !map.backPicture.empty())
      files_.Check(BackgroundPictureFile(map.backPicture), FileKind::Picture, Decode::Picture,
                   {file, "", "backPictureFile"});
    for (std::size_t p = 0; p < map.points.size(); ++p)
      for (std::size_t e = 0; e < map.points[p].entries.size(); ++e) {
        const MapEntry& entry = map.points[p].entries[e];
        // Only stage entries are queued, and a missing file for one is an Error.
        if (entry.nKind != kMapStage) continue;
        stages_.push_back({entry.stageFile,
                           {file, "points[" + std::to_string(p) + "].entries[" + std::to_string(e) + "]", "stageFile"},
                           Severity::Error});
      }
  }

  void ChallengeStages() {
    if (!systemLoaded_) return;
    const SystemData& sys = System();
    // Challenge stages are numbered from 1 to nChallengeStages; with a count of 0 none is queued.
    for (int n = 1; n <= sys.nChallengeStages; ++n)
      stages_.push_back({ChallengeStageName(n), {Shown(paths::kSystem), "", "challengeStages"}, Severity::Error});
  }

  // Every stage named so far, and the stages they lead to, each read once.
  void FollowStages() {
    std::set<std::string> done;
    while (!stages_.empty()) {
      StageLead lead = std::move(stages_.front());
      stages_.pop_front();
      // The resolver's report lines are dropped; a missing stage is stated by the finding below
      // instead.
      auto path = ResolveStagePath(lead.name, true);
      report_.Take();
      if (!path) {
        // Leads without a severity, such as the next area of a clear, vanish silently. The message
        // gives the range of numbered names from 0 to 999.
        if (lead.ifMissing)
          findings_.Add(*lead.ifMissing, "missing", lead.at,
                        "no stage file \"" + Shown(NumberedStageName(lead.name, 0)) + "\" to \"" +
                            Shown(NumberedStageName(lead.name, 999)) + "\"");
        continue;
      }
      auto disk = files_.Find(*path);
      // `done` holds disk paths, so two names that resolve to the same file read it only once;
      // Find also records the path as used.
      if (!disk || !done.insert(*disk).second) continue;
      Stage(*path, lead.at);
    }
  }

  void Stage(const std::string& path, const Referrer& at) {
    auto bytes = files_.Read(path, FileKind::Stage, at);
    // Stops when reading or decoding has already added a finding.
    if (!bytes || !DecodedDataFile(path, *bytes)) return;
    cStage stage;
    const std::string shown = Shown(path);
    StageReadContext context = CurrentStageReadContext();
    // Test-play flows are read so that record numbers match the file.
    context.flow.keepTestPlayOnly = true;
    // The captured report lines become the reason given for the refusal.
    if (!StageEndValueOk(path) || !ReadStageFile(path, stage, context)) {
      std::string why = report_.Take();
      findings_.Add(Severity::Error, "damaged", {shown, "", ""}, "the player refuses the stage: " + why);
      return;
    }
    // sPath is set before CheckStageContent, which derives area paths from it.
    stage.sPath = path;
    if (FindHero(stage) < 0)
      findings_.Add(Severity::Error, "damaged", {shown, "charas", ""},
                    "no character on the player's side with a picture: the stage has no hero");
    // Leads found in this stage join stages_ and are taken up by the loop in FollowStages.
    CheckStageContent(stage, shown, files_, findings_, [&](StageLead lead) { stages_.push_back(std::move(lead)); });
    report_.Take();
  }
};

}  // namespace

void CheckGame(const std::string& gameDir, Findings& findings) {
  std::string error;
  // Every path below is relative to the game folder, which is now the current folder.
  if (!platform::ChangeDir(gameDir, error)) throw DataError(gameDir + ": " + error);
  // Boxes the loaders would show are in the report the check reads.
  SetErrorBoxRoute([](const std::string&, const std::string&) {});
  // Path lookups start fresh for this folder.
  ClearGamePathCache();
  GameCheck(findings).Run();
}
