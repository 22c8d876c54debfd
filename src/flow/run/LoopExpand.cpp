#include "flow/run/LoopExpand.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

std::int64_t ParamOf(const cEdCmd& c, std::size_t i) { return i < c.aParams.size() ? c.aParams[i] : 0; }

}  // namespace

// Left to right: everything already moved to `out` is free of loops, so the
// next loop met is always the first loop of the list; its block is put back
// in front of the rest as often as it repeats. `pending` holds the rest of the
// list back to front.
bool ExpandLoops(std::vector<cEdCmd>& cmds, std::size_t cap) {
  if (std::none_of(cmds.begin(), cmds.end(), [](const cEdCmd& c) { return c.CharaKind() == kCmdLoop; })) return true;
  bool whole = true;
  std::vector<cEdCmd> pending(std::make_move_iterator(cmds.rbegin()), std::make_move_iterator(cmds.rend()));
  std::vector<cEdCmd> out;
  // A block may hold the next loop, which copies a block holding a loop in
  // turn: the list can then stay the same size for ever. So the commands
  // copied are bounded as well as the list's size, and once the expansion has
  // been cut, the loops left are dropped without copies.
  std::int64_t copied = 0;
  while (!pending.empty()) {
    cEdCmd c = std::move(pending.back());
    pending.pop_back();
    if (c.CharaKind() != kCmdLoop) {
      out.push_back(std::move(c));
      continue;
    }
    const std::int64_t f = std::min(ParamOf(c, 1), static_cast<std::int64_t>(pending.size()));
    std::int64_t copies = std::max<std::int64_t>(ParamOf(c, 0) - 1, 0);
    if (!whole || f <= 0 || copies == 0) continue;
    const std::int64_t size = std::max(static_cast<std::int64_t>(out.size() + pending.size()), copied);
    const std::int64_t fits = std::max<std::int64_t>(static_cast<std::int64_t>(cap) - size, 0) / f;
    if (copies > fits) {
      copies = fits;
      whole = false;
    }
    // The block is the last f of `pending` (back to front already).
    copied += copies * f;
    const std::size_t from = pending.size() - static_cast<std::size_t>(f);
    pending.reserve(pending.size() + static_cast<std::size_t>(copies * f));
    for (std::int64_t i = 0; i < copies; ++i)
      for (std::size_t k = 0; k < static_cast<std::size_t>(f); ++k) pending.push_back(pending[from + k]);
  }
  cmds = std::move(out);
  return whole;
}
