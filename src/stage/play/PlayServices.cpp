/*
 * Supplies the default report, which is passed on to the log, and the default text measure, which
 * counts 8 dots a byte and 16 a line.
 */
#include "stage/play/PlayServices.hpp"

#include <algorithm>

#include "core/Log.hpp"

void PlayServices::Report(const std::string& line) { LogReport("%s", line.c_str()); }

TextExtent PlayServices::MeasureText(const std::string& text) const {
  TextExtent e;
  int line = 0, lines = 1;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      line = 0;
      continue;
    }
    line += 8;
    e.w = std::max(e.w, line);
  }
  e.h = lines * 16;
  return e;
}
