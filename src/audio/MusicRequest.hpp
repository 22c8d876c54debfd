#pragma once
// The music requests the game thread sends to the window (kind 0..3: the music
// of a menu scene; kind 4: the stage's music) turned into music manager calls.
#include <string>
#include <vector>

class cBgm;
struct ProjectDatabase;
struct SystemData;

struct MusicEntry {
  std::string file;  // game path of a MIDI or Ogg Vorbis file
  int volume = 100;  // the play parameter, 0..100
};

struct MusicTables {
  std::vector<MusicEntry> list;  // the project's music list; entry 0 is the empty entry
  std::vector<int> sceneNumber;  // music list entry per scene slot 0..3
  std::vector<int> sceneFlag;    // loop flag per scene slot
  int stageMusic = 0;            // the stage's music number, stored by kind 4
  int stageLoop = 1;             // set by the stage before it asks for its music
};

// Scene slots 0..3 play list entry sceneNumber[k] with loop switch
// sceneFlag[k] (0 stops the music); kind 4 stores `arg` as the stage's music
// and plays that entry with the stage's loop flag (0 stops). Numbers outside
// the tables are reported by the checked accessors.
void HandleMusicRequest(cBgm& bgm, int kind, long arg, MusicTables& tables);

// The music list of Bgm.dat and the scene music of System.dat, taken into the
// tables once both are loaded; the stage's music number and loop flag stay.
void BuildMusicTables(const ProjectDatabase& db, const SystemData& sys, MusicTables& tables);

// The program's music tables.
MusicTables& GameMusic();
