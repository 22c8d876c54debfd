/*
 * Keeps one scene manager and the stage-scene pointer as function-local statics, and switches
 * scenes by freeing every other live scene before building the one asked for. SwitchScene and
 * DeleteAll clear StageScene whenever they free the object it points at. Music and sound requests
 * are posted to the main window's message queue, and PlaySystemSound also counts sounds and keeps
 * the newest sixteen numbers.
 */
#include "shell/scene/SceneManager.hpp"

#include <new>

#include "platform/MessageQueue.hpp"
#include "core/Log.hpp"

SceneManager& Scenes() {
  static SceneManager manager;
  return manager;
}

cScene*& StageScene() {
  static cScene* stage = nullptr;
  return stage;
}

// Other scenes are freed even when index is out of range, so an invalid index leaves no scene
// alive. An object already at index is kept, not rebuilt.
void SceneManager::SwitchScene(int index) {
  for (int i = 0; i < kSceneCount; ++i) {
    if (i == index || !scenes[i]) continue;
    if (scenes[i].get() == StageScene()) StageScene() = nullptr;
    scenes[i].reset();
  }
  if (index < 0 || index >= kSceneCount || scenes[index]) return;
  try {
    scenes[index] = factory ? factory(index) : std::make_unique<cIdleScene>(index);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
    return;
  }
  // Only the stage index publishes its object through StageScene.
  if (index == kSceneStage) StageScene() = scenes[index].get();
}

cScene* SceneManager::Current() const {
  return curScene >= 0 && curScene < kSceneCount ? scenes[curScene].get() : nullptr;
}

void SceneManager::DeleteAll() {
  for (auto& s : scenes) s.reset();
  StageScene() = nullptr;
}

void RequestBgm(int slot, int number, int flag) {
  SceneManager& sm = Scenes();
  // The message is skipped only when a nonzero number with a nonzero flag repeats the last request
  // and that request's flag was also nonzero. For example, (slot 2, 5, 1) after (slot 1, 5, 1)
  // sends nothing, while a zero number or flag is always sent and remembered.
  if (number != 0 && flag != 0 && number == sm.lastBgmNumber && sm.lastBgmFlag != 0) return;
  sm.lastBgmNumber = number;
  sm.lastBgmFlag = flag;
  platform::MainWindowTarget::Get().Send(platform::UM_BGM, static_cast<platform::WPARAM>(slot), 0);
}

void PlaySystemSound(int n) {
  constexpr std::size_t kRecentSounds = 16;
  SceneManager& sm = Scenes();
  ++sm.soundCount;
  sm.recentSounds.push_back(n);
  // The 17th push drops the oldest number, so only the newest 16 stay.
  if (sm.recentSounds.size() > kRecentSounds) sm.recentSounds.erase(sm.recentSounds.begin());
  platform::MainWindowTarget::Get().Send(platform::UM_PLAYSOUND, static_cast<platform::WPARAM>(n), 0);
}
