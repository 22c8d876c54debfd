/*
 * State shared by the main thread and the game thread: an atomic flag saying a dialog wants input,
 * plus an event list and a pending pointer move behind one mutex. Events are only kept while the
 * flag is set and are dropped when it clears. Both Take calls hand over everything pending and
 * leave it empty.
 */
#include "platform/TextInput.hpp"

#include <atomic>
#include <mutex>
#include <utility>

namespace platform {

namespace {
std::atomic<bool> gWanted{false};
std::mutex gMutex;
std::vector<DialogEvent> gEvents;
std::optional<ScreenPoint> gPointer;
// More than this many waiting events means nobody takes them: the oldest go.
constexpr std::size_t kMaxEvents = 256;
}  // namespace

void WantDialogInput(bool on) {
  gWanted = on;
  if (on) return;
  std::lock_guard lock(gMutex);
  gEvents.clear();
}

bool DialogInputWanted() { return gWanted; }

void PushDialogEvent(const DialogEvent& e) {
  if (!gWanted) return;
  std::lock_guard lock(gMutex);
  // At the cap the oldest event goes first: the 257th push removes the 1st.
  if (gEvents.size() >= kMaxEvents) gEvents.erase(gEvents.begin());
  gEvents.push_back(e);
}

std::vector<DialogEvent> TakeDialogEvents() {
  std::lock_guard lock(gMutex);
  return std::exchange(gEvents, {});
}

void MovePointerTo(ScreenPoint at) {
  std::lock_guard lock(gMutex);
  gPointer = at;
}

std::optional<ScreenPoint> TakePointerMove() {
  std::lock_guard lock(gMutex);
  return std::exchange(gPointer, std::nullopt);
}

}  // namespace platform
