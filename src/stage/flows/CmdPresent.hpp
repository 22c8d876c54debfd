#pragma once
// The commands that show things over the play and play sounds: messages,
// pictures, effects, character and screen effects, the screen colour, the
// background layers, sound effects and music. Each acts on the first tick of
// its use time.
#include <vector>

#include "core/Checked.hpp"
#include "stage/flows/CmdCall.hpp"

// A number of a database list as commands use it: one outside the list is
// reported as a bad index and entry 0 is used in its place; -1 when the list
// has no entry at all.
template <class T>
int CheckedEntry(const std::vector<T>& list, int number) {
  if (number >= 0 && number < static_cast<int>(list.size())) return number;
  ReportBadIndex('V', number, static_cast<long long>(list.size()), sizeof(T));
  return list.empty() ? -1 : 0;
}

// "メッセージ": shows, replaces or erases a message window; may stop the play.
int CmdMessage(CmdCall& call);
// "ピクチャーの表示": shows or erases a picture of the project's list.
int CmdPicture(CmdCall& call);
// "エフェクトの実行": an effect of the effect list at a place of the world.
int CmdRunEffect(CmdCall& call);
// "キャラエフェクトの実行" on the executing character.
int CmdCharaEffect(CmdCall& call);
// "画面エフェクトの実行".
int CmdScreenEffect(CmdCall& call);
// "画面の色を変更": a tint, a flash, or the fading out of the tint in force.
int CmdScreenColour(CmdCall& call);
// "背景の変更": switches a background layer on, off or over.
int CmdBackground(CmdCall& call);
// "効果音の再生": a sound of the project's list.
int CmdSound(CmdCall& call);
// "BGMの再生": starts the music of the list (0 stops it).
int CmdMusic(CmdCall& call);
