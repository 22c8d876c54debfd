// Messages and pictures: the windows and pictures they leave in the play,
// and the stops of the play they ask for.
#include <algorithm>
#include <cmath>

#include "data/Database.hpp"
#include "stage/flows/CmdPresent.hpp"

namespace {

constexpr int kSoundMessage = 11;

// Item commands have no run state and count as being on their first tick.
bool FirstTick(const CmdCall& call) { return !call.run || call.run->nStep == 0; }

// Stops the play for a window or picture and takes it away after.
template <class Shown>
void StopFor(cPlay& play, std::vector<Shown>& list, int serial, const WaitRequest& r) {
  // Once the wait returns, the entry is removed by its serial, not by its position in the list.
  play.Services().WaitModal(r);
  std::erase_if(list, [&](const Shown& s) { return s.nSerial == serial; });
}

// Puts a new window or picture at `place` of its list, dropping the oldest
// when the list is full.
template <class Shown>
void Place(std::vector<Shown>& list, std::size_t place, Shown&& s) {
  // When the list is full, the oldest entry goes first. An insert at place 3 then moves to 2, so
  // the new entry keeps the same neighbour.
  if (list.size() >= kMaxShown) {
    list.erase(list.begin());
    if (place > 0) --place;
  }
  // A place past the end is held to the end.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(place, list.size())), std::move(s));
}

}  // namespace

int CmdMessage(CmdCall& call) {
  if (!FirstTick(call)) return 0;
  cPlay& play = call.play;
  auto p = [&](int i) { return CmdParam(call.cmd, i); };
  // A message that stops the play is dropped when the services take no waits.
  if (p(8) != 0 && !play.Services().TakesWaits()) return 0;
  const bool keep = call.flow ? call.flow->bMsgKept : play.flowCursor.bKeepMsgWindow;
  // Later item messages see the window as kept.
  if (!call.flow) play.flowCursor.bKeepMsgWindow = true;
  const bool byId = p(12) != 0, erase = p(15) != 0;
  auto& list = play.messages;
  auto found = byId ? std::find_if(list.begin(), list.end(), [&](const MsgWindow& m) { return m.bById && m.nId == p(13); })
                    : list.end();
  // Erasing removes the window with ID p13 and shows nothing. Without a match, nothing happens.
  if (erase) {
    if (found != list.end()) list.erase(found);
    return 0;
  }
  MsgWindow m;
  // Each window and picture gets a fresh serial, which StopFor uses to find it again.
  m.nSerial = ++play.nPresentSerial;
  m.written = call.cmd.sText;
  m.bSubstitute = p(9) != 0;
  m.shown = m.bSubstitute ? play.Substitute(m.written) : m.written;
  m.nPosition = p(0);
  m.nX = p(1);
  m.nY = p(2);
  m.nOffX = p(3);
  m.nOffY = p(4);
  m.bKeepInside = p(5) != 0;
  m.nMode = p(6);
  m.bStops = p(8) != 0;
  m.bFixed = p(10) != 0;
  m.bRefresh = p(11) != 0;
  m.bById = byId;
  m.nId = p(13);
  m.bFrame = p(14) != 0;
  m.nRefreshEvery = p(16);
  // A non-zero p17 means 1 frame; otherwise p7 tenths at 6 frames each, so p7 = 3 gives 18.
  m.nLeft = p(17) != 0 ? 1 : p(7) * 6;
  // Positions 1–3 follow the executor and 4–6 follow the hero, when there is one.
  if (m.nPosition >= 1 && m.nPosition <= 3)
    m.nAnchor = call.self.nId;
  else if (m.nPosition >= 4 && m.nPosition <= 6 && play.Hero())
    m.nAnchor = play.Hero()->nId;
  m.bPopIn = m.nMode == kShowUntilKey && !keep;
  play.MeasureMessage(m);
  const int serial = m.nSerial;
  // A window replaced by ID keeps its place in the list.
  if (found != list.end())
    *found = std::move(m);
  else
    Place(list, list.size(), std::move(m));
  if (p(8) == 0) return 0;
  WaitRequest r;
  r.nKeySound = 1;
  if (p(6) == kShowUntilKey) {
    r.bWaitForKey = true;
    // A kept window waits for the key at once and plays no sound. A new one waits 10 frames first.
    r.nFirstFrames = keep ? 0 : 10;
    if (!keep) play.Services().PlaySound(kSoundMessage);
  } else if (p(6) == kShowForTime) {
    r.nTimedFrames = p(17) != 0 ? 1 : p(7) * 6;
  } else {
    // Until the stage ends: the play waits for the progress key.
    r.bWaitForKey = true;
  }
  StopFor(play, list, serial, r);
  return 0;
}

int CmdPicture(CmdCall& call) {
  if (!FirstTick(call)) return 0;
  cPlay& play = call.play;
  auto p = [&](int i) { return CmdParam(call.cmd, i); };
  if (p(10) != 0 && !play.Services().TakesWaits()) return 0;
  auto& list = play.pictures;
  const bool byId = p(12) != 0;
  // A picture number of 0 without an ID clears every picture.
  if (p(0) == 0 && !byId) {
    list.clear();
    return 0;
  }
  std::size_t place = list.size();
  if (byId) {
    auto found = std::find_if(list.begin(), list.end(), [&](const ShownPicture& s) { return s.bById && s.nId == p(13); });
    if (found != list.end()) {
      // A picture replaced by ID takes the old one's place.
      place = static_cast<std::size_t>(found - list.begin());
      list.erase(found);
    }
    // A picture number of 0 with an ID only removes that picture.
    if (p(0) == 0) return 0;
  }
  const int number = CheckedEntry(play.Database().pictures, p(0));
  // A negative entry means the picture number was not accepted, and nothing is shown.
  if (number < 0) return 0;
  int w = 0, h = 0;
  if (!play.Services().LoadPicture(number, w, h)) return 0;
  ShownPicture s;
  s.nSerial = ++play.nPresentSerial;
  s.nPicture = number;
  s.nPosition = p(1);
  s.nX = p(2);
  s.nY = p(3);
  s.nOffX = p(4);
  s.nOffY = p(5);
  s.nLayer = p(6);
  // p7 is a percentage, so a 200-dot picture at 150 becomes 300 dots wide.
  s.w = static_cast<int>(std::lround(w * p(7) / 100.0));
  s.h = static_cast<int>(std::lround(h * p(7) / 100.0));
  s.bScaled = p(7) != 100;
  s.nMode = p(8);
  s.nLeft = p(14) != 0 ? 1 : p(9) * 6;
  s.bStops = p(10) != 0;
  s.bFixed = p(11) != 0;
  s.bById = byId;
  s.nId = p(13);
  // Position 1 anchors to the executor's centre and 2 to the hero's. Other positions have no
  // anchor.
  const cChara* anchor = s.nPosition == 1 ? &call.self : s.nPosition == 2 ? play.Hero() : nullptr;
  if (anchor) {
    s.nAnchor = anchor->nId;
    s.anchorX = anchor->left + anchor->Width() / 2;
    s.anchorY = anchor->top + anchor->Height() / 2;
  }
  const int serial = s.nSerial;
  Place(list, place, std::move(s));
  if (p(10) == 0) return 0;
  // Shown until the stage ends, a picture that stops the play waits for the
  // progress key, as a message does.
  WaitRequest r;
  r.nKeySound = 3;
  // Every mode except the timed one waits for the key.
  r.bWaitForKey = p(8) != kShowForTime;
  if (!r.bWaitForKey) r.nTimedFrames = p(14) != 0 ? 1 : p(9) * 6;
  StopFor(play, list, serial, r);
  return 0;
}
