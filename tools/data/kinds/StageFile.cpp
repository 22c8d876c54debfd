// data\stg4\*.stg4_*: stages; data\CommonPalette.cplt4: the common palette.
// The JSON form is the stage library's own (stage/StageJson.hpp), so that
// the player's tests and the tool write stages the same way.
#include "StageDump.hpp"

#include "../Kinds.hpp"
#include "data/Database.hpp"
#include "stage/StageJson.hpp"

namespace {

// A dump keeps everything the file holds: no load rules, test-play-only
// flows stay, and indices are not checked against a project. As loaded, the
// records are read as a play reads them, against the game folder's database
// when it loads.
FlowReadContext ReadContext(int version, const DumpMode& mode) {
  if (!mode.asLoaded) {
    FlowReadContext ctx;
    ctx.version = version;
    ctx.keepTestPlayOnly = true;
    ctx.loadRules = false;
    return ctx;
  }
  static const bool useProject = [] {
    static ProjectDatabase db;
    if (LoadDatabase(db)) UseProjectLists(db);
    return true;
  }();
  (void)useProject;
  FlowReadContext ctx = CurrentFlowReadContext(version);
  ctx.keepTestPlayOnly = false;
  return ctx;
}

}  // namespace

StageReadContext StageDumpContext(int version, const DumpMode& mode, cCommonPalette& common) {
  StageReadContext ctx;
  ctx.flow = ReadContext(version, mode);
  if (mode.asLoaded && LoadCommonPalette(common, kCommonPalettePath, ReadContext(kDataVersion, mode)))
    ctx.common = &common;
  return ctx;
}

namespace {

template <class Fn>
void FromJson(Fn&& fn) {
  try {
    fn();
  } catch (const StageJsonError& e) {
    throw DataError(e.what());
  }
}

json DumpStage(const std::string& bytes, const std::string& file, const DumpMode& mode) {
  auto in = OpenForDump(bytes, file, mode, EndRule::kWholeFile);
  cStage stage;
  cCommonPalette common;
  stage.Read(*in, StageDumpContext(in->Version(), mode, common));
  ThrowIfFailed(*in, file);
  json j = FileHeaderJson("Stage", in->Version());
  j["stage"] = StageToJson(stage);
  AddTrailing(*in, j);
  return j;
}

std::string BuildStage(const json& j) {
  cStage stage;
  FromJson([&] { StageFromJson(Member(j, "stage", "file"), stage); });
  RecordWriter out = OpenForBuild();
  stage.WriteRecord(out);
  AppendTrailing(j, out);
  return out.Bytes();
}

json DumpPalette(const std::string& bytes, const std::string& file, const DumpMode& mode) {
  auto in = OpenForDump(bytes, file, mode, EndRule::kWholeFile);
  cCommonPalette palette;
  palette.Read(*in, ReadContext(in->Version(), mode));
  ThrowIfFailed(*in, file);
  json j = FileHeaderJson("CommonPalette", in->Version());
  j["palette"] = CommonPaletteToJson(palette);
  AddTrailing(*in, j);
  return j;
}

std::string BuildPalette(const json& j) {
  cCommonPalette palette;
  FromJson([&] { CommonPaletteFromJson(Member(j, "palette", "file"), palette); });
  RecordWriter out = OpenForBuild();
  palette.WriteRecord(out);
  AppendTrailing(j, out);
  return out.Bytes();
}

const bool registered =
    RegisterKind({"Stage", [](const std::string& n) { return n.find(".stg4_") != std::string::npos; }, DumpStage,
                  BuildStage}) &&
    RegisterKind({"CommonPalette", [](const std::string& n) { return n.size() > 6 && n.ends_with(".cplt4"); },
                  DumpPalette, BuildPalette});

}  // namespace
