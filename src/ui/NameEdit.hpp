#pragma once
// The edit field of the name entry: Shift_JIS text limited to a number of
// characters, a double-byte character counting as one. The field starts with
// all its text selected, so the first key replaces it.
#include <string>

#include "platform/TextInput.hpp"
#include "render/Font.hpp"

// The number of characters of a Shift_JIS text.
int SjisCharCount(const std::string& sjis);
// The text cut after `limit` characters (a double-byte character whole).
std::string SjisCut(const std::string& sjis, int limit);
// The text without its last character (a double-byte character whole).
std::string SjisDropLast(const std::string& sjis);

class NameEdit {
 public:
  NameEdit(std::string sjis, int limit) : text_(SjisCut(sjis, limit)), limit_(limit) {}
  // Typed or composed text (UTF-8): characters Shift_JIS cannot hold and
  // control characters are left out; what passes the limit is cut.
  void Type(const std::string& utf8);
  void Backspace();
  // Ends the selection without changing the text.
  void Deselect() { selected_ = false; }
  // The pad's way in: the character at `pos` (0 to limit - 1) steps through
  // letters and digits; a position just after the text adds a character.
  void StepChar(int pos, int step);

  const std::string& Text() const { return text_; }
  bool Selected() const { return selected_; }
  int Limit() const { return limit_; }

 private:
  std::string text_;
  int limit_;
  bool selected_ = true;
};

// What an edit field takes of a dialog's event: typed text and backspace
// change it (kChanged), a composition is held beside it in UTF-8 and every
// key of an open composition belongs to the input method (kHeld); the rest is
// the dialog's (kNone).
enum class EditTake { kNone, kChanged, kHeld };
EditTake TakeEditEvent(NameEdit& edit, std::string& composition, const platform::DialogEvent& e);

// The field's text at (x, y) with what the input method composes (UTF-8)
// after it: the selection is marked by a bar under the text, the composition
// by a line under it, and the caret follows whatever is shown.
void DrawNameEdit(Font& font, DDSURFACEDATA* back, int x, int y, const NameEdit& edit, const std::string& composition);
