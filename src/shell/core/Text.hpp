#pragma once
// Game texts stay Shift_JIS (code page 932) bytes everywhere; these convert at
// the edges (logs, boxes, file names, drawing).
#include <string>

// Bytes that do not form a character become U+FFFD; never reads past the end.
std::string SjisToUtf8(const std::string& sjis);
// Characters that code page 932 cannot hold become "?".
std::string Utf8ToSjis(const std::string& utf8);
