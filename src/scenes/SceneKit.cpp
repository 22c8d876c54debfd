/*
 * Gives the menu scenes shared drawing and input helpers: the back buffer, picture loading, scene
 * music, pad 0 read as menu input, framed windows, the ranking window, the story slot list and the
 * question window. Layout is counted in 16-pixel rows. The ranking helpers read and toggle the
 * display flag and genre kept in the play record, and mark the newest entry only for the ranking
 * file it was made in.
 */
#include "scenes/SceneKit.hpp"

#include <algorithm>

#include "core/Checked.hpp"
#include "core/Text.hpp"
#include "data/GameSettings.hpp"
#include "data/SystemData.hpp"
#include "input/FrameInput.hpp"
#include "platform/MessageQueue.hpp"
#include "render/Blit.hpp"
#include "render/Display.hpp"
#include "render/FontSet.hpp"
#include "render/SurfaceTable.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/scene/ResultsWindow.hpp"

namespace {
constexpr int kRow = 16;

// The longest start of a Shift_JIS text that the font draws on one line
// within width dots: a ranking file may hold a name of any length, and the
// file keeps it whole.
std::string CutToWidth(Font& font, const std::string& text, int width) {
  std::string cut;
  // Only the first line counts, since the loop stops at a newline. A lead byte takes its trail
  // byte along, so a two-byte character is never split; a lead byte that is the last byte is taken
  // alone.
  for (std::size_t i = 0; i < text.size() && text[i] != '\n';) {
    const std::size_t n = IsSjisLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    std::string longer = cut + text.substr(i, n);
    // Each longer prefix is measured in full, and the first one wider than width ends the loop.
    if (font.Measure(longer).cx > width) break;
    cut = std::move(longer);
    i += n;
  }
  return cut;
}
constexpr int kSlotListWidth = 320;
constexpr DWORD kLineColour = 240;
}  // namespace

DDSURFACEDATA* BackBuffer() { return &Display().BackBuffer; }

void CloseGame() { platform::MainWindowTarget::Get().Post(platform::WM_CLOSE); }

void LoadScenePictures(const std::vector<int>& entries) {
  if (!DDLoadSurfaces(AppSurfaces().data(), entries.data(), static_cast<int>(entries.size()))) CloseGame();
}

void RequestSceneBgm(int slot) {
  const SystemData& sys = System();
  RequestBgm(slot, At(sys.sceneMusic, slot), At(sys.sceneMusicFlags, slot));
}

std::uint16_t MenuDirections() { return Pads()[0].wDir; }

bool MenuPressed(std::uint16_t button) { return (Pads()[0].wButton & button) != 0; }

void DrawCentred(int centreX, int y, const std::string& sjis) {
  // Each character is taken as 16 pixels, so starting 8 pixels per character left of centreX
  // centres the line.
  MenuFont().DrawText(BackBuffer(), centreX - 8 * LabelLength(sjis), y, sjis);
}

void DrawListWindow(const std::string& heading) {
  TitleFont().DrawWindowFrame(BackBuffer(), 1, 1, 638, 478);
  // Title-font characters are taken as 32 pixels wide, hence 16 pixels per character left of x
  // 320.
  TitleFont().DrawText(BackBuffer(), 320 - 16 * LabelLength(heading), 32, heading);
}

std::string RankingHeader(const std::string& genreLabel, bool english) {
  return (english ? std::string("Ranking     ") : Utf8ToSjis("ランキング    ")) + genreLabel;
}

int NewEntryPlace(const RankingData& ranking, int genre) {
  const NewRankingEntries& newest = NewestRankingEntries();
  // A place is given only when the newest entries come from this same ranking file and the genre
  // is in range. Otherwise -1 is returned, which matches no row.
  if (ranking.file.empty() || newest.file != ranking.file || genre < 0 || genre >= kRankingCategories) return -1;
  return newest.places[static_cast<std::size_t>(genre)];
}

void DrawRanking(int x, int y, const RankingData& ranking, int genre, int genreCount) {
  // The name's box ends where the clear time (and a score of the widest
  // width) begins.
  constexpr int kWidth = 270, kHeight = 350, kFirstLabel = 5, kHintLabel = 25, kNameWidth = 80;
  const SystemData& sys = System();
  Font& font = MenuFont();
  DDSURFACEDATA* back = BackBuffer();
  font.DrawWindowFrame(back, x, y, kWidth, kHeight);
  font.DrawText(back, x, y, RankingHeader(sys.Label(kFirstLabel + genre), Settings().English != 0));
  // The frame and header are drawn even for a genre that has no table.
  if (genre < 0 || genre >= static_cast<int>(ranking.tables.size())) return;
  const std::vector<RankingEntry>& entries = ranking.tables[static_cast<std::size_t>(genre)].entries;
  // Numbers are right-aligned on the digit count of the first entry's value. For example, with
  // width 5, the value 42 starts at x + 16 * (5 + 9 - 2) = x + 192.
  const int width = entries.empty() ? 1 : static_cast<int>(std::to_string(entries[0].nValue).size());
  const int newPlace = NewEntryPlace(ranking, genre);
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const RankingEntry& e = entries[static_cast<std::size_t>(i)];
    // Unused places are skipped but keep their row, so each row stays at its place number.
    if (!e.bUsed) continue;
    const int ry = y + kRow * (i + 1);
    if (i == newPlace) DrawRankingMarker(back, x, ry);
    font.DrawTextF(back, x + 16, ry, "%d", i + 1);
    font.DrawText(back, x + 64, ry, CutToWidth(font, e.name, kNameWidth));
    if (genre == kClearTimeCategory) {
      font.DrawText(back, x + 144, ry, FormatClearTime(e.nValue));
    } else {
      const std::string v = std::to_string(e.nValue);
      font.DrawText(back, x + 16 * (width + 9 - static_cast<int>(v.size())), ry, v);
    }
  }
  if (genreCount > 1) {
    const std::string& hint = sys.Label(kHintLabel);
    // The hint goes one row below the last place, centred in the window.
    font.DrawText(back, x + kWidth / 2 - 8 * LabelLength(hint), y + kRow * (static_cast<int>(entries.size()) + 1), hint);
  }
}

void RankingButtons(int playKind) {
  GameProgress& p = Progress();
  const RankingDef& def = At(System().rankings, playKind);
  // With the kind's ranking off, the display flag is cleared on every call, so it cannot stay on.
  if (!def.bOn) {
    p.bRankingDisplay = 0;
    return;
  }
  if (MenuPressed(kThirdButton)) {
    PlaySystemSound(kSoundToggle);
    p.bRankingDisplay = !p.bRankingDisplay;
  } else if (MenuPressed(kFourthButton) && GenreCount(def) >= 2) {
    PlaySystemSound(kSoundToggle);
    p.nRankingGenre = SwitchGenre(def, p.nRankingGenre, 1);
  }
}

void DrawMenuCursor(int x, int y) { DDBlt(BackBuffer(), x, y, 16, 16, &AppSurfaces()[SD_ACCESSORY], 4, 34, 1); }

int FirstVisible(int first, int cursor, int count) {
  // The list scrolls up when the cursor is above the first visible row and down when it is below
  // the last. For example, first 0 and cursor 12 give 3. The clamp keeps a full window where count
  // allows, so a list of up to kListRows rows always starts at 0.
  first = std::min(first, cursor);
  if (cursor >= first + kListRows) first = cursor - kListRows + 1;
  return std::clamp(first, 0, std::max(0, count - kListRows));
}

void DrawSlotList(int x, int y, const std::vector<SlotSummary>& slots, int first, int cursor) {
  const int count = static_cast<int>(slots.size());
  const int rows = std::min(kListRows, count - first);
  // Nothing is drawn when first is at or past the end of the list.
  if (rows <= 0) return;
  Font& font = MenuFont();
  font.DrawWindowFrame(BackBuffer(), x, y, kSlotListWidth, rows * kRow);
  for (int r = 0; r < rows; ++r) {
    const int slot = first + r, ry = y + r * kRow;
    font.DrawTextF(BackBuffer(), x + 16, ry, "%d", slot + 1);
    if (slots[static_cast<std::size_t>(slot)].bUsed)
      font.DrawText(BackBuffer(), x + 64, ry, SlotSummaryText(slots[static_cast<std::size_t>(slot)]));
    // A one-pixel line is drawn at the bottom of every row except the last.
    if (r + 1 < rows) DDFillRect(BackBuffer(), x, ry + kRow - 1, kSlotListWidth, 1, kLineColour);
    if (slot == cursor) DrawMenuCursor(x, ry);
  }
}

int DrawQuestion(int centreX, int y, const std::vector<std::string>& labels, bool cursorRoom, int cursor) {
  int longest = 0;
  for (const std::string& l : labels) longest = std::max(longest, LabelLength(l));
  // The width is counted in 16-pixel characters, plus one for the arrow column, and halving it
  // centres the window.
  const int w = 16 * (longest + (cursorRoom ? 1 : 0));
  const int x = centreX - w / 2;
  Font& font = MenuFont();
  font.DrawWindowFrame(BackBuffer(), x, y, w, kRow * static_cast<int>(labels.size()));
  for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
    font.DrawText(BackBuffer(), x + (cursorRoom ? 16 : 0), y + i * kRow, labels[static_cast<std::size_t>(i)]);
    if (cursorRoom && i == cursor) DrawMenuCursor(x, y + i * kRow);
  }
  return x;
}
