#pragma once
// What the menu scenes share: their pictures and music, the pad of player
// slot 0 read as menu input, the menu cursor arrow, the slot list of the
// story saves and the two-way question window.
#include <cstdint>
#include <string>
#include <vector>

#include "data/PlayerFiles.hpp"
#include "data/Ranking.hpp"
#include "render/Surface.hpp"

// Menu buttons (bits of pad 0's buttons) and system sounds.
constexpr std::uint16_t kDecide = 1, kCancel = 2, kThirdButton = 4, kFourthButton = 8;
constexpr int kSoundDecide = 1, kSoundCancel = 2, kSoundRefused = 3, kSoundMenuOpen = 4, kSoundSaved = 5,
              kSoundToggle = 6;
// The number of story save slots.
constexpr int kStorySlots = 10;
// At most this many rows of a list show at once.
constexpr int kListRows = 10;

DDSURFACEDATA* BackBuffer();
// Loads pictures of the surface table; a failure ends the game.
void LoadScenePictures(const std::vector<int>& entries);
// Asks for the music of a scene-music slot of the project.
void RequestSceneBgm(int slot);
void CloseGame();

// This frame's menu input of player slot 0.
std::uint16_t MenuDirections();
bool MenuPressed(std::uint16_t button);

// A line in the menu font centred on centreX (16 pixels per character).
void DrawCentred(int centreX, int y, const std::string& sjis);
// The framed full-screen window of a list scene with its heading centred at
// the top in the title font.
void DrawListWindow(const std::string& heading);

// The ranking window's header: "ランキング" with the genre's label, or
// "Ranking" when the English texts are chosen.
std::string RankingHeader(const std::string& genreLabel, bool english);
// The ranking window of a genre with its top-left at (x, y): the header with
// the genre's label, a row per place in use, and the genre switch hint when
// the play kind ranks more than one category.
void DrawRanking(int x, int y, const RankingData& ranking, int genre, int genreCount);
// The third and fourth buttons on a ranking: the third shows or hides it, the
// fourth moves to the next ranked category; both sound. With the play kind's
// ranking off the display stays off.
void RankingButtons(int playKind);

// The cursor arrow with its top-left at (x, y), 16 x 16.
void DrawMenuCursor(int x, int y);

// The first visible row of a list of `count` rows that shows at most
// kListRows, kept so that the cursor row is visible.
int FirstVisible(int first, int cursor, int count);

// The story slot list: a 320-pixel-wide window of 16-pixel rows at (x, y),
// a line under every row but the last, the slot number and the save time of
// used slots; the cursor arrow on the cursor row.
void DrawSlotList(int x, int y, const std::vector<SlotSummary>& slots, int first, int cursor);

// A framed window of labels, 16 pixels per line, centred on centreX at y;
// with cursorRoom each line starts one character in and the arrow shows on
// `cursor`. Returns the left edge.
int DrawQuestion(int centreX, int y, const std::vector<std::string>& labels, bool cursorRoom, int cursor);
