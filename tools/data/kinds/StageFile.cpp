// data\stg4\*.stg4_*: stages; data\CommonPalette.cplt4: the common palette.
// The JSON form is the stage library's own (stage/StageJson.hpp), so that
// the player's tests and the tool write stages the same way.
#include "../Kinds.hpp"
#include "stage/StageJson.hpp"

namespace {

// A dump keeps everything the file holds: test-play-only flows stay, and
// indices are not checked against a project.
FlowReadContext DumpContext() {
  FlowReadContext ctx;
  ctx.version = fileVersion;
  ctx.keepTestPlayOnly = true;
  return ctx;
}

template <class Fn>
void FromJson(Fn&& fn) {
  try {
    fn();
  } catch (const StageJsonError& e) {
    throw DataError(e.what());
  }
}

json DumpStage(const std::string& bytes, const std::string& file) {
  auto in = OpenForDump(bytes, file);
  cStage stage;
  StageReadContext ctx;
  ctx.flow = DumpContext();
  stage.Read(*in, ctx);
  ThrowIfFailed(*in, file);
  json j = FileHeaderJson("Stage");
  j["stage"] = StageToJson(stage);
  AddTrailing(*in, j);
  return j;
}

std::string BuildStage(const json& j) {
  cStage stage;
  FromJson([&] { StageFromJson(Member(j, "stage", "file"), stage); });
  RecordWriter out = OpenRecordFileWrite();
  stage.WriteRecord(out);
  AppendTrailing(j, out);
  return out.Bytes();
}

json DumpPalette(const std::string& bytes, const std::string& file) {
  auto in = OpenForDump(bytes, file);
  cCommonPalette palette;
  palette.Read(*in, DumpContext());
  ThrowIfFailed(*in, file);
  json j = FileHeaderJson("CommonPalette");
  j["palette"] = CommonPaletteToJson(palette);
  AddTrailing(*in, j);
  return j;
}

std::string BuildPalette(const json& j) {
  cCommonPalette palette;
  FromJson([&] { CommonPaletteFromJson(Member(j, "palette", "file"), palette); });
  RecordWriter out = OpenRecordFileWrite();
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
