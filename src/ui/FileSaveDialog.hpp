#pragma once
// The file save choice ("ファイルの選択" with the title of what is saved): the
// files of the folder that are of the kind, a name field filled with the
// proposed name, the filter line, and the buttons save and cancel.
// Keyboard: typed and composed text, backspace, Return saves, Escape
// cancels, the cursor keys walk the listed files (the field takes the name).
// Pad: up and down walk the list, decide saves, cancel cancels. Mouse: a
// click on a listed file takes its name, a click on a button presses it.
// Only a plain file name is taken (no folder, no "." or ".."); a name
// without the kind's extension gets it. A name that is already there asks
// for a second save before it is replaced.
#include <string>
#include <vector>

#include "ui/Dialog.hpp"
#include "ui/FileList.hpp"
#include "ui/NameEdit.hpp"

class cFileSaveDialog : public cDialog {
 public:
  static constexpr int kNameLimit = 200;
  // sjisFolder ends with a backslash; extension is the kind's ("rpl4_828":
  // the files listed are those whose extension begins with "rpl4_"); filter
  // names the kind ("ReplayFile ( *.rpl4_828 )"); the texts are Shift_JIS.
  cFileSaveDialog(std::string sjisTitle, std::string sjisFolder, std::string extension, std::string filter,
                  const std::string& sjisName, bool english);
  DialogResult Step(const DialogInput& in) override;
  void Draw(DDSURFACEDATA* back) override;
  // Over the save button.
  std::optional<platform::ScreenPoint> PointerHome() const override { return SaveButton(); }
  // The centres of the two buttons on the screen.
  static platform::ScreenPoint SaveButton();
  static platform::ScreenPoint CancelButton();
  // The game path chosen (folder and name, with the extension); empty while
  // the name is no plain file name.
  std::string Chosen() const;
  const std::string& Name() const { return edit_.Text(); }
  // A save of an existing file waits for its second press.
  bool AsksToReplace() const { return replace_; }
  int Row() const { return list_.Row(); }

 private:
  DialogResult Save();
  void TakeListedName(int row);

  std::string title_, folder_, extension_, filter_;
  FileList list_;
  NameEdit edit_;
  std::string composition_;  // UTF-8, empty when none
  bool english_;
  bool replace_ = false;
};
