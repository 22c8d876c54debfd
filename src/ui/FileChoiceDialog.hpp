#pragma once
// The file choice ("ファイルの選択"): the files of a game folder whose
// extension begins with one of the given kinds, listed by name (Shift_JIS
// names shown as the game writes them), one chosen with the pad (up, down,
// decide, cancel), the keyboard (the arrow keys, Return, Escape) or the
// mouse (a click chooses the row, a second click on it opens it).
#include <string>
#include <vector>

#include "ui/Dialog.hpp"

// The files of a game folder with one of the extension kinds ("rpl4_" takes
// *.rpl4_*), as Shift_JIS names sorted by their bytes. A file name on disk
// that is UTF-8 is converted; any other is taken as Shift_JIS bytes.
std::vector<std::string> ListGameFiles(const std::string& sjisFolder, const std::vector<std::string>& kinds);

class cFileChoiceDialog : public cDialog {
 public:
  // sjisFolder ends with a backslash; title is Shift_JIS.
  cFileChoiceDialog(std::string sjisTitle, std::string sjisFolder, const std::vector<std::string>& kinds);
  DialogResult Step(const DialogInput& in) override;
  void Draw(DDSURFACEDATA* back) override;
  // The game path of the file chosen (folder and name).
  std::string Chosen() const;
  int Row() const { return row_; }
  int Count() const { return static_cast<int>(names_.size()); }

 private:
  std::string title_;
  std::string folder_;
  std::vector<std::string> names_;
  int row_ = 0;
  int first_ = 0;
};
