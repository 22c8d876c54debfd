#pragma once
// The file choice ("ファイルの選択"): the files of a game folder whose
// extension begins with one of the given kinds, listed by name (Shift_JIS
// names shown as the game writes them), one chosen with the pad (up, down,
// decide, cancel), the keyboard (the arrow keys, Return, Escape) or the
// mouse (a click chooses the row, a second click on it opens it).
#include <string>
#include <vector>

#include "ui/Dialog.hpp"
#include "ui/FileList.hpp"

class cFileChoiceDialog : public cDialog {
 public:
  // sjisFolder ends with a backslash; title is Shift_JIS.
  cFileChoiceDialog(std::string sjisTitle, std::string sjisFolder, const std::vector<std::string>& kinds);
  DialogResult Step(const DialogInput& in) override;
  void Draw(DDSURFACEDATA* back) override;
  // The game path of the file chosen (folder and name).
  std::string Chosen() const;
  int Row() const { return list_.Row(); }
  int Count() const { return list_.Count(); }

 private:
  std::string title_;
  std::string folder_;
  FileList list_;
};
