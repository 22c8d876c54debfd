/*
 * Reads and writes flows as their fields followed by the counted lists of conditions, key steps
 * and commands, in the same order both ways, and moves trigger numbers from older files to the
 * current numbering.
 */
#include "flow/EdFlow.hpp"

#include <algorithm>

namespace {

// Counts one level of flow nesting for as long as it lives.
class DepthGuard {
 public:
  explicit DepthGuard(RecordReader& in) : in_(in) { ++in_.depth; }
  ~DepthGuard() { --in_.depth; }

 private:
  RecordReader& in_;
};

}  // namespace

bool cEdFlow::Read(RecordReader& in, const FlowReadContext& ctx) {
  // The guard lowers the depth on every return, failed ones included, so sibling flows start from
  // the same level.
  DepthGuard guard(in);
  if (in.depth > kMaxFlowDepth) {
    in.Fail("flows nested deeper than " + std::to_string(kMaxFlowDepth) + " levels");
    return false;
  }
  if (!ReadFields(in)) return false;
  Upgrade(ctx.version);
  return ReadRecordList(in, conds, ctx) && ReadRecordList(in, keyConds, ctx) && ReadRecordList(in, cmds, ctx);
}

void cEdFlow::WriteRecord(RecordWriter& out) {
  WriteFields(out);
  WriteRecordList(out, conds);
  WriteRecordList(out, keyConds);
  WriteRecordList(out, cmds);
}

void cEdFlow::Upgrade(int v) {
  if (v >= kDataVersion) return;
  // Steps run in version order, so trigger 11 from a file at 131 becomes 12 and then 14; 14 is not
  // above 17, so the last step leaves it.
  if (v <= 131 && nTrigger > 10) ++nTrigger;
  if (v < 163 && nTrigger != 0) nGroupId = 0;
  if (v < 164 && nTrigger > 4) nTrigger = static_cast<std::int8_t>(nTrigger + 2);
  if (v < 762 && nTrigger > 17) nTrigger = static_cast<std::int8_t>(nTrigger + 3);
}

bool ReadFlowList(RecordReader& in, std::vector<cEdFlow>& flows, const FlowReadContext& ctx) {
  if (!ReadRecordList(in, flows, ctx)) return false;
  // Flows marked test-play-only are removed only after the whole list has been read.
  if (!ctx.keepTestPlayOnly)
    flows.erase(std::remove_if(flows.begin(), flows.end(), [](const cEdFlow& f) { return f.bTestPlayOnly != 0; }),
                flows.end());
  return true;
}
