#pragma once
// Message boxes. Every box is written to stderr; with a display it is shown
// as a real box, and without one (headless) it is answered with its default.
#include <functional>
#include <string>

namespace platform {

enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

// caption and text are UTF-8. defaultAnswer is what a headless run answers.
// Called on a thread other than the window's, the box is shown by the
// window's thread (once one serves the window) and the caller waits.
BoxAnswer ShowMessageBox(const std::string& caption, const std::string& text, BoxButtons buttons,
                         BoxAnswer defaultAnswer);

// Lets a test or a drawing layer take over the boxes (for example to draw them
// over the game in full screen).
using BoxHandler = std::function<BoxAnswer(const std::string&, const std::string&, BoxButtons, BoxAnswer)>;
void SetMessageBoxHandler(BoxHandler handler);

}  // namespace platform
