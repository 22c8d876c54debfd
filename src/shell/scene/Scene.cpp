/*
 * cScene::Frame runs one frame of a scene: it applies menu filters for menu scenes, calls Init
 * once while state is -1, then calls routines[state]. The fade helpers step the palette one step
 * per call. RunFadeIn moves to state 1 once the fade finishes, and RunFadeOut then hands the scene
 * manager over to nextScene. cIdleScene is a scene that only draws its index and name with the
 * menu font.
 */
#include "shell/scene/Scene.hpp"

#include <string>

#include "input/FrameInput.hpp"
#include "render/Display.hpp"
#include "render/FontSet.hpp"
#include "render/Palette.hpp"
#include "core/Text.hpp"
#include "core/Log.hpp"
#include "shell/scene/SceneManager.hpp"

int cScene::Frame() {
  if (IsMenuScene()) ApplyMenuFilters();
  if (state == -1) {
    // Errors thrown by Init as const char* or std::string are logged through LogECClose, and state
    // still moves to 0.
    try {
      Init();
    } catch (const char* text) {
      LogECClose("%s", text);
    } catch (const std::string& text) {
      LogECClose("%s", text.c_str());
    }
    state = 0;
  }
  // A state out of range or an empty routine does nothing that frame and returns 1.
  if (state < 0 || state >= static_cast<int>(routines.size()) || !routines[state]) return 1;
  return routines[state](*this);
}

// Fades from and to black over the whole palette, one step per frame.
bool cScene::FadeIn() {
  // Bit 1 of the result is taken as the fade having finished, which is how RunFadeIn and
  // RunFadeOut use it.
  return (DDFadeIn(DisplayPalette().data(), 0, 255, 0, 0, 0, Scenes().fadeSteps, LogicalPalette().data(), false) &
          1) != 0;
}

bool cScene::FadeOut() {
  return (DDFadeOut(DisplayPalette().data(), 0, 255, 0, 0, 0, Scenes().fadeSteps, LogicalPalette().data(), false) &
          1) != 0;
}

int cScene::RunFadeIn() {
  if (FadeIn()) state = 1;
  return 1;
}

int cScene::RunFadeOut() {
  if (!FadeOut()) return 1;
  // The scene switches only after the fade completes, and the back buffer is cleared so the next
  // scene starts from black.
  DDClearBackBuffer();
  SceneManager& sm = Scenes();
  sm.prevScene = index_;
  sm.curScene = sm.nextScene;
  return 1;
}

cIdleScene::cIdleScene(int index) : cScene(index) {
  // Routine 0 draws and fades in; once the fade ends (state 1), routine 1 only draws.
  routines = {[](cScene& s) {
                auto& idle = static_cast<cIdleScene&>(s);
                idle.Draw();
                return idle.RunFadeIn();
              },
              [](cScene& s) {
                static_cast<cIdleScene&>(s).Draw();
                return 1;
              }};
}

void cIdleScene::Draw() {
  static const char* const kNames[] = {"タイトル", "ワールドマップ", "マップメニュー", "チャレンジ", "ステージ", "オプション"};
  int index = Index();
  // An index outside 0 to 5 gets an empty name.
  std::string name = index >= 0 && index < 6 ? kNames[index] : "";
  DDSURFACEDATA* back = &Display().BackBuffer;
  DDClearBackBuffer();
  AnimateColours();
  Font& font = MenuFont();
  // The second line shows the icon strip: its lower-case letters are icons.
  std::string text = Utf8ToSjis("シーン" + std::to_string(index) + "：" + name + "（準備中）\nEsc = quit  icons: abcxyz");
  bool icons = font.m_bIcon;
  // Icons are forced on for this window and the previous setting restored, so other users of the
  // menu font are unaffected.
  font.m_bIcon = true;
  font.DrawWindow(back, 10000, 10000, 0, 0, text, 8);
  font.m_bIcon = icons;
}
