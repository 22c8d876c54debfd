/*
 * Builds the per-flow run state of a character from its flow definitions and keeps it aligned as
 * flows come and go. BuildRun expands loops, draws a fresh key from nNextKey that later tags the
 * flow's animations, computes each command's use ticks, runs the command kind's prepare hook and
 * builds the lead-in animation schedule. The runs and list vectors are parallel by index and the
 * runs point into list, so every insert or erase ends with RebuildFlowLinks.
 */
#include "stage/flows/FlowBuild.hpp"

#include <algorithm>

#include "core/Log.hpp"
#include "data/Database.hpp"
#include "flow/run/LeadAnim.hpp"
#include "flow/run/LoopExpand.hpp"
#include "stage/flows/CmdDispatch.hpp"
#include "stage/flows/FlowState.hpp"

namespace {

// The length of a lead-in animation in ticks (0 for a number outside the
// project's animations).
int AnimTicks(const cPlay& play, int anim) {
  const auto& animes = play.Database().animes;
  if (anim <= 0 || anim >= static_cast<int>(animes.size())) return 0;
  long long tenths = 0;
  for (const AnimeFrame& f : animes[static_cast<std::size_t>(anim)].frames) tenths += f.nDuration;
  // Frame durations are summed in tenths and scaled by 6 and the sub-step count, capped at 2^30:
  // frames of 4 and 6 with nSubSteps 2 give 10 * 6 * 2 = 120 ticks.
  return static_cast<int>(std::min<long long>(tenths * 6 * play.Settings().nSubSteps, 1 << 30));
}

// Builds the run state of flow `def` (whose commands are expanded first).
cFlowRun BuildRun(cPlay& play, cChara& c, cEdFlow& def) {
  if (!ExpandLoops(def.cmds))
    play.Services().Report(FormatMessage("a loop asks for more than %zu commands in one flow: cut there", kMaxFlowCmds));
  cFlowRun run;
  run.nKey = c.flows.nNextKey++;
  run.pDef = &def;
  const long long sub = play.Settings().nSubSteps;
  std::vector<LeadAnimCmd> lead;
  lead.reserve(def.cmds.size());
  run.aCmds.resize(def.cmds.size());
  for (std::size_t i = 0; i < def.cmds.size(); ++i) {
    cEdCmd& cmd = def.cmds[i];
    cCmdRun& r = run.aCmds[i];
    r.pDef = &cmd;
    const long long tenths =
        static_cast<long long>(cmd.nUseTime) + static_cast<long long>(cmd.nUseTimeClone) * c.nClone;
    // Example: nUseTime 3, nUseTimeClone 1 and nClone 2 give 5 tenths, which is 30 ticks at one
    // sub-step; a negative total clamps to 0.
    r.nUseTicks = static_cast<int>(std::clamp<long long>(tenths * 6 * sub, 0, 1 << 30));
    if (CmdPrepare prepare = CharaCmdPrepare(cmd.CharaKind())) prepare(play, c, r);
    LeadAnimCmd l;
    l.nUseTicks = r.nUseTicks;
    l.bNoWait = cmd.bNoWait != 0;
    const bool animates = !cmd.move || cmd.move->bAnimate != 0;
    l.nAnim = animates ? cmd.nLeadAnim : 0;
    l.nAnimTicks = l.nAnim ? AnimTicks(play, l.nAnim) : 0;
    // Unlike nUseTicks, the hold length uses only the base use time, without the clone term or
    // sub-steps.
    l.nHoldTicks = cmd.nUseTime * 6;
    lead.push_back(l);
  }
  run.aAnimSchedule = BuildAnimSchedule(lead);
  return run;
}

}  // namespace

// Inserts and erases move the definitions, so every pointer is re-aimed by index; runs and list
// must have equal length.
void RebuildFlowLinks(cChara& c) {
  CharaFlows& f = c.flows;
  for (std::size_t i = 0; i < f.runs.size(); ++i) {
    cFlowRun& r = f.runs[i];
    r.nIndex = static_cast<int>(i);
    r.pDef = &f.list[i];
    for (std::size_t k = 0; k < r.aCmds.size(); ++k) r.aCmds[k].pDef = &f.list[i].cmds[k];
  }
}

void BuildFlows(cPlay& play, cChara& c) {
  CharaFlows& f = c.flows;
  f.list = std::move(c.rec.flows);
  c.rec.flows.clear();
  f.runs.clear();
  f.runs.reserve(f.list.size());
  for (cEdFlow& def : f.list) f.runs.push_back(BuildRun(play, c, def));
  RebuildFlowLinks(c);
}

void AddFlows(cPlay& play, cChara& c, const std::vector<cEdFlow>& flows, int position) {
  CharaFlows& f = c.flows;
  std::size_t at =
      position < 0 || position >= static_cast<int>(f.list.size()) ? f.list.size() : static_cast<std::size_t>(position);
  f.list.insert(f.list.begin() + static_cast<std::ptrdiff_t>(at), flows.begin(), flows.end());
  std::vector<cFlowRun> added;
  for (std::size_t i = 0; i < flows.size(); ++i) {
    added.push_back(BuildRun(play, c, f.list[at + i]));
    // An armed non-hold flow makes CheckKeyConds refuse a sequence that already matches until one
    // check fails.
    added.back().bKeysArmed = f.list[at + i].bKeyHold == 0;
  }
  f.runs.insert(f.runs.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
  RebuildFlowLinks(c);
}

void RemoveFlow(cChara& c, int index) {
  CharaFlows& f = c.flows;
  if (index < 0 || index >= static_cast<int>(f.runs.size())) return;
  cFlowRun& run = f.runs[static_cast<std::size_t>(index)];
  EndFlow(c, run);
  RemoveTaggedAnims(c, run.nKey);  // a flow that was not running may have left some
  f.runs.erase(f.runs.begin() + index);
  f.list.erase(f.list.begin() + index);
  RebuildFlowLinks(c);
}

// After a removal the next flow has moved into index i, so i only advances past non-matching
// flows; IDs 4, 7, 4 removed for ID 4 return 0.
int RemoveFlowsById(cChara& c, int id) {
  int first = -1;
  for (int i = 0; i < static_cast<int>(c.flows.runs.size());) {
    if (id != 0 && c.flows.list[static_cast<std::size_t>(i)].nFlowId != id) {
      ++i;
      continue;
    }
    if (first < 0) first = i;
    RemoveFlow(c, i);
  }
  return first;
}
