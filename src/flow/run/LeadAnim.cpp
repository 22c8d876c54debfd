#include "flow/run/LeadAnim.hpp"

std::vector<AnimScheduleEntry> BuildAnimSchedule(const std::vector<LeadAnimCmd>& cmds) {
  std::vector<AnimScheduleEntry> out;
  long long start = 0;  // the tick the command starts at: the waiting commands before it
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    const LeadAnimCmd& c = cmds[i];
    if (c.nAnim != 0) {
      // Walk back over the waiting commands before this one until the
      // animation's length is used up.
      long long left = c.nAnimTicks;
      for (std::size_t k = i; k-- > 0 && left > 0;)
        if (!cmds[k].bNoWait) left -= cmds[k].nUseTicks;
      AnimScheduleEntry e;
      e.nAnim = c.nAnim;
      e.nHoldTicks = c.nHoldTicks;
      if (left <= 0) {
        e.nTick = static_cast<int>(start - c.nAnimTicks);
      } else {
        e.nTick = 0;
        e.nSkipTicks = static_cast<int>(c.nAnimTicks - start);
      }
      out.push_back(e);
    }
    if (!c.bNoWait) start += c.nUseTicks;
  }
  return out;
}
