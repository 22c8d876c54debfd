#pragma once
// What the two file dialogs share: the files of a game folder of some kinds,
// and the window they are listed in (the caption "ファイルの選択", the
// dialog's title, a line, then the names with a mark at the chosen one,
// scrolled so that it shows).
#include <optional>
#include <string>
#include <vector>

#include "render/Surface.hpp"

// The files of a game folder with one of the extension kinds ("rpl4_" takes
// *.rpl4_*), as Shift_JIS names sorted by their bytes. A file name on disk
// that is UTF-8 is converted; any other is taken as Shift_JIS bytes.
std::vector<std::string> ListGameFiles(const std::string& sjisFolder, const std::vector<std::string>& kinds);

class FileList {
 public:
  // The window of both file dialogs.
  static constexpr int kX = 64, kY = 48, kWidth = 512, kHeight = 384;

  // `rows` names show at a time; `row` is the chosen one (-1: none yet).
  FileList(std::vector<std::string> names, int rows, int row);
  int Count() const { return static_cast<int>(names_.size()); }
  int Row() const { return row_; }
  const std::string& Name(int row) const { return names_[static_cast<std::size_t>(row)]; }
  // Marks a row and scrolls the list so that it shows.
  void Choose(int row);
  // The listed row a click at (x, y) falls on, if any.
  std::optional<int> RowAt(int x, int y) const;
  // The window, its caption and title (Shift_JIS), and the list.
  void Draw(DDSURFACEDATA* back, const std::string& sjisTitle) const;

 private:
  std::vector<std::string> names_;
  int rows_;
  int row_;
  int first_ = 0;
};
