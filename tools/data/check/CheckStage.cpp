/*
 * Walks a loaded stage or the common palette for what play would meet: background pictures, and
 * the flows of chara and item records with their loops and code texts. FlowCheck recurses through
 * flows and commands, builds record paths such as "stage.charas[2].flows[0].cmds[4]", and hands
 * each command to an optional callback. CheckStageContent uses that callback to turn stage clear
 * commands into StageLead values for the caller's queue. CheckPaletteFlows passes no callback.
 */
#include "CheckStage.hpp"

#include "core/Text.hpp"
#include "flow/code/CodeRun.hpp"
#include "flow/run/LoopExpand.hpp"
#include "stage/CommonPalette.hpp"
#include "stage/Stage.hpp"
#include "stage/StageAreas.hpp"
#include "stage/draw/BackgroundDraw.hpp"

namespace {

// A play where every character exists and every value is 1: a code text is
// run once to meet the language's own messages for what it cannot read.
// Values of 1 keep a division by a status or variable from faulting.
class CheckedValues : public CodeValues {
 public:
  // Every object resolves to chara 1, so code that names any character keeps running.
  std::optional<CodeChara> Chara(CodeObject) override { return 1; }
  int32_t Stat(CodeChara, CharaStat) override { return 1; }
  void SetStat(CodeChara, CharaStat, int32_t) override {}
  int32_t Var(CodeTable, int32_t) override { return 1; }
  void SetVar(CodeTable, int32_t, int32_t) override {}
  int32_t System(SystemStat) override { return 1; }
  void SetSystem(SystemStat, int32_t) override {}
  // The random draw is 0, and the setters and side effects do nothing, so a run changes no state.
  int NextRandom() override { return 0; }
  void MarkDeathCheck() override {}
  void RecomputeSight(CodeChara) override {}
  void StartGaugeChange(CodeChara, bool, int32_t) override {}
};

std::string At(const std::string& where, const char* list, std::size_t i) {
  // Joins record paths: At("", "flows", 0) gives "flows[0]", and At("stage", "charas", 2) gives
  // "stage.charas[2]".
  return where + (where.empty() ? "" : ".") + list + "[" + std::to_string(i) + "]";
}

// A missing parameter reads as 0, so a clear command without parameters takes case 0 below.
int Param(const cEdCmd& cmd, std::size_t i) { return i < cmd.aParams.size() ? cmd.aParams[i] : 0; }

struct FlowCheck {
  const std::string& file;
  Findings& findings;
  // Called for every command, with its record path.
  std::function<void(const cEdCmd&, const std::string&)> onCmd;

  void Flows(const std::vector<cEdFlow>& flows, const std::string& where) {
    for (std::size_t f = 0; f < flows.size(); ++f) {
      const std::string flowAt = At(where, "flows", f);
      // Loops are expanded on a copy only to learn whether the player would cut the flow; the walk
      // below uses the unexpanded commands so that indexes match the file.
      std::vector<cEdCmd> expanded = flows[f].cmds;
      if (!ExpandLoops(expanded))
        findings.Add(Severity::Warning, "loop-cut", {file, flowAt, "cmds"},
                     "its loops repeat to more than " + std::to_string(kMaxFlowCmds) +
                         " commands; the player cuts the flow there");
      for (std::size_t c = 0; c < flows[f].cmds.size(); ++c) {
        const cEdCmd& cmd = flows[f].cmds[c];
        const std::string cmdAt = At(flowAt, "cmds", c);
        if (cmd.CharaKind() == kCmdRunCode) Code(cmd.sText, cmdAt);
        if (onCmd) onCmd(cmd, cmdAt);
        // Nested flows are addressed under their command's path.
        if (!cmd.flows.empty()) Flows(cmd.flows, cmdAt);
      }
    }
  }

  void Code(const std::string& text, const std::string& where) {
    CheckedValues values;
    // Only faults that carry a message are reported, and the message is the language's own.
    CodeOutcome outcome = RunCode(text, values);
    if (outcome.fault && !outcome.fault->message.empty())
      findings.Add(Severity::Error, "code", {file, where, "sText"},
                   outcome.fault->message + " (in \"" + SjisToUtf8(text) + "\")");
  }

  // `part`: where the list lies in the file's JSON form ("stage", "palette").
  template <class R>
  void Records(const std::vector<R>& list, const char* part, const char* name) {
    for (std::size_t i = 0; i < list.size(); ++i) Flows(list[i].flows, At(part, name, i));
  }
};

}  // namespace

void CheckStageContent(const cStage& stage, const std::string& file, GameFiles& files, Findings& findings,
                       const std::function<void(StageLead)>& leads) {
  for (std::size_t i = 0; i < stage.backgrounds.size(); ++i) {
    const cStageBackground& b = stage.backgrounds[i];
    if (b.bSolidFill || b.sPicture.empty()) continue;
    files.Check(BackgroundPictureFile(b.sPicture), FileKind::Picture, Decode::Picture,
                {file, At("stage", "backgrounds", i), "picture"});
  }
  FlowCheck check{file, findings, [&](const cEdCmd& cmd, const std::string& where) {
                    if (cmd.CharaKind() != kCmdStageClear) return;
                    // The area number comes from the stage path; case 0 leads to
                    // StageAreaPath(path, area + 1), so area 2 leads to area 3.
                    const int area = StageAreaNumber(stage.sPath);
                    switch (Param(cmd, 0)) {
                      case 0:  // the next area, where there is one
                        leads({StageAreaPath(stage.sPath, area + 1), {file, where, "params[0]"}, std::nullopt});
                        break;
                      case 1:
                        // Case 1 names the area in params[1], and a missing file for it is a
                        // warning.
                        leads({StageAreaPath(stage.sPath, Param(cmd, 1)), {file, where, "params[1]"}, Severity::Warning});
                        break;
                      case 2:
                        if (cmd.sText.empty())
                          findings.Add(Severity::Warning, "missing", {file, where, "sText"},
                                       "the clear names its next stage by file, but the name is empty");
                        else
                          leads({cmd.sText + ".stg4_***", {file, where, "sText"}, Severity::Warning});
                        break;
                      // Any other value leads nowhere.
                      default: break;
                    }
                  }};
  // Palette templates and placed records both carry flows, so all four lists are walked.
  check.Records(stage.charaPalette, "stage", "charaPalette");
  check.Records(stage.itemPalette, "stage", "itemPalette");
  check.Records(stage.charas, "stage", "charas");
  check.Records(stage.items, "stage", "items");
}

void CheckPaletteFlows(const cCommonPalette& palette, const std::string& file, Findings& findings) {
  // With no callback, clear commands in palette templates are not followed.
  FlowCheck check{file, findings, {}};
  check.Records(palette.charas, "palette", "charas");
  check.Records(palette.items, "palette", "items");
}
