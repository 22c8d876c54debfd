/*
 * Reads and writes the text format of input scripts. Parse cuts each line at '#' and sorts it by
 * its second field: dialog lines and game key lines go into frame-keyed tables, and every other
 * line must be a pad run FRAMES DIRECTIONS BUTTONS. Runs are kept in rising, non-overlapping
 * order, so At can binary-search them. InputRecorder works the other way: Add merges equal
 * consecutive pads into runs and logs events by frame, and Text writes both back, escaping what
 * Parse would misread.
 */
#include "input/InputScript.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "input/Pad.hpp"

namespace {

constexpr const char* kDirNames[] = {"left", "right", "up", "down"};

// Whole field, digits only: from_chars for an unsigned type takes no sign, so "-3", "+3", "3x" and
// "" all fail.
bool ParseNumber(std::string_view s, std::uint64_t& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Accepts "N" or "N-M" with 1 <= N <= M; "5" gives first = last = 5, while "5-", "0" and "7-5"
// fail.
bool ParseFrames(std::string_view s, InputRun& run) {
  auto dash = s.find('-');
  if (dash == std::string_view::npos) {
    if (!ParseNumber(s, run.first)) return false;
    run.last = run.first;
  } else if (!ParseNumber(s.substr(0, dash), run.first) || !ParseNumber(s.substr(dash + 1), run.last)) {
    return false;
  }
  return run.first >= 1 && run.last >= run.first;
}

// Splits "a+b+c"; "-" alone is the empty set.
std::vector<std::string_view> Names(std::string_view s) {
  std::vector<std::string_view> names;
  if (s == "-") return names;
  std::size_t start = 0;
  for (;;) {
    std::size_t plus = s.find('+', start);
    // With no further '+', plus is npos and substr takes the rest; "a++b" yields an empty name,
    // which neither parser accepts.
    names.push_back(s.substr(start, plus - start));
    if (plus == std::string_view::npos) return names;
    start = plus + 1;
  }
}

bool ParseDirections(std::string_view s, std::uint16_t& out) {
  out = 0;
  for (std::string_view name : Names(s)) {
    auto it = std::find(std::begin(kDirNames), std::end(kDirNames), name);
    if (it == std::end(kDirNames)) return false;
    // A direction's bit is its position in kDirNames: left 1, right 2, up 4, down 8.
    out |= static_cast<std::uint16_t>(1u << (it - std::begin(kDirNames)));
  }
  return true;
}

bool ParseButtons(std::string_view s, std::uint16_t& out) {
  out = 0;
  for (std::string_view name : Names(s)) {
    std::uint64_t b = 0;
    // Each button is a number below kPadButtons that sets bit b: "0+3" gives 9.
    if (!ParseNumber(name, b) || b >= kPadButtons) return false;
    out |= static_cast<std::uint16_t>(1u << b);
  }
  return true;
}

// Position 0 has no name and is skipped when reading; every other position is the DialogKey value
// for that name.
constexpr const char* kDialogKeyNames[] = {"", "backspace", "return", "escape", "left",
                                           "right", "up", "down", "tab", "delete"};

// The text of a "text" or "compose" line: \xHH is the byte HH, \\ one
// backslash; any other backslash stays as it is.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
      out += '\\';
      ++i;
      continue;
    }
    unsigned byte = 0;
    // Needs both hex digits inside the text: "\x4" at the end, or "\xZZ", stays as written.
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      auto [end, ec] = std::from_chars(s.data() + i + 2, s.data() + i + 4, byte, 16);
      if (ec == std::errc() && end == s.data() + i + 4) {
        out += static_cast<char>(byte);
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The text as a recording writes it: what the script reader would take for a
// comment, trim or read as an escape is escaped.
std::string Escape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Parse drops everything from '#', and ParseDialogLine trims spaces and tabs at the ends, so
    // those, control bytes and DEL become \xHH and a backslash is doubled; Unescape reads them
    // back to the same bytes.
    const bool edgeSpace = c == ' ' && (i == 0 || i + 1 == s.size());
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F || c == '#' || edgeSpace) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool ParseInt(std::string_view s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// A dialog line ("N text ...", "N compose ...", "N key NAME", "N click X Y");
// false with the reason when it is not one.
bool ParseDialogLine(const std::string& line, const std::vector<std::string>& f, std::uint64_t& frame,
                     platform::DialogEvent& e, std::string& error) {
  using Kind = platform::DialogEvent::Kind;
  if (!ParseNumber(f[0], frame) || frame < 1) {
    error = "bad frame '" + f[0] + "' (N, from 1)";
    return false;
  }
  if (f[1] == "text" || f[1] == "compose") {
    e.kind = f[1] == "text" ? Kind::kText : Kind::kCompose;
    // The text is cut from the raw line rather than from the fields, so inner runs of spaces
    // survive; f[0] holds only digits, so the first match is the keyword.
    const std::size_t at = line.find(f[1]) + f[1].size();
    const std::size_t first = line.find_first_not_of(" \t", at);
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (first != std::string::npos && last >= first) e.utf8 = Unescape(line.substr(first, last - first + 1));
    // Compose may be empty, and DialogLine writes an empty one as a bare "compose"; text must hold
    // at least one byte.
    if (e.kind == Kind::kText && e.utf8.empty()) {
      error = "text without characters";
      return false;
    }
    return true;
  }
  if (f[1] == "key" && f.size() == 3) {
    auto it = std::find(std::begin(kDialogKeyNames) + 1, std::end(kDialogKeyNames), f[2]);
    if (it == std::end(kDialogKeyNames)) {
      error = "bad key '" + f[2] + "'";
      return false;
    }
    e.kind = Kind::kKey;
    e.key = static_cast<platform::DialogKey>(it - std::begin(kDialogKeyNames));
    return true;
  }
  // A click needs exactly two ints; anything else after these keywords falls through to the
  // generic error.
  if (f[1] == "click" && f.size() == 4 && ParseInt(f[2], e.x) && ParseInt(f[3], e.y)) {
    e.kind = Kind::kClick;
    return true;
  }
  error = "bad dialog line (text, compose, key NAME, click X Y)";
  return false;
}

bool IsDialogLine(const std::vector<std::string>& f) {
  return f.size() >= 2 && (f[1] == "text" || f[1] == "compose" || f[1] == "key" || f[1] == "click");
}

bool IsGameKeyLine(const std::vector<std::string>& f) {
  return f.size() >= 2 && (f[1] == "press" || f[1] == "release");
}

// "N press KEY" or "N release KEY"; false with the reason when it is not one.
bool ParseGameKeyLine(const std::vector<std::string>& f, std::uint64_t& frame, GameKeyChange& change,
                      std::string& error) {
  if (!ParseNumber(f[0], frame) || frame < 1) {
    error = "bad frame '" + f[0] + "' (N, from 1)";
    return false;
  }
  // Looks the name up only when the line has exactly three fields; otherwise the end iterator
  // leads to the error.
  auto it = f.size() == 3 ? std::find_if(std::begin(kGameKeys), std::end(kGameKeys),
                                         [&](const GameKey& k) { return f[2] == k.name; })
                          : std::end(kGameKeys);
  if (it == std::end(kGameKeys)) {
    error = "bad game key line (press or release, then f1, f2, f3 or space)";
    return false;
  }
  change = {it->virtualKey, f[1] == "press"};
  return true;
}

std::string DialogLine(const platform::DialogEvent& e) {
  using Kind = platform::DialogEvent::Kind;
  switch (e.kind) {
    case Kind::kText: return "text " + Escape(e.utf8);
    case Kind::kCompose: return e.utf8.empty() ? "compose" : "compose " + Escape(e.utf8);
    case Kind::kKey: return std::string("key ") + kDialogKeyNames[static_cast<int>(e.key)];
    case Kind::kClick: return "click " + std::to_string(e.x) + " " + std::to_string(e.y);
  }
  return {};
}

// Joins the names of the set bits below count, lowest first, with '+'; bits 5 with count 4 give
// "left+up", and no bits give "-", which Names reads back as the empty set.
std::string JoinBits(std::uint16_t bits, int count, auto name) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (!(bits & (1u << i))) continue;
    if (!s.empty()) s += '+';
    s += name(i);
  }
  return s.empty() ? "-" : s;
}

}  // namespace

bool InputScript::Parse(const std::string& text, InputScript& out, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // The cut comes before splitting, so a '#' inside dialog text also ends the line; Escape
    // writes it escaped.
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    if (f.empty()) continue;
    // Line numbers in errors count every line from 1, blank and comment lines included.
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    // Dialog and game key lines may come in any frame order and may share frames with each other
    // and with pad runs.
    if (IsDialogLine(f)) {
      std::uint64_t frame = 0;
      platform::DialogEvent e;
      std::string why;
      if (!ParseDialogLine(line, f, frame, e, why)) return fail(why);
      script.dialog_.emplace(frame, std::move(e));
      continue;
    }
    if (IsGameKeyLine(f)) {
      std::uint64_t frame = 0;
      GameKeyChange change;
      std::string why;
      if (!ParseGameKeyLine(f, frame, change, why)) return fail(why);
      script.keys_.emplace(frame, change);
      continue;
    }
    if (f.size() != 3) return fail("expected FRAMES DIRECTIONS BUTTONS");
    InputRun run;
    if (!ParseFrames(f[0], run)) return fail("bad frames '" + f[0] + "' (N or N-M, from 1)");
    // Pad runs must rise strictly: after "1-5", a line starting at 5 fails while 6 passes; frames
    // in gaps play an empty pad.
    if (!script.runs_.empty() && run.first <= script.runs_.back().last)
      return fail("frames " + f[0] + " do not come after the line before");
    if (!ParseDirections(f[1], run.pad.dir))
      return fail("bad directions '" + f[1] + "' (-, or left, right, up, down joined by +)");
    if (!ParseButtons(f[2], run.pad.buttons))
      return fail("bad buttons '" + f[2] + "' (-, or 0 to 7 joined by +)");
    script.runs_.push_back(run);
  }
  // out is replaced only when the whole text parsed, so a failed parse leaves it unchanged.
  out = std::move(script);
  return true;
}

PadFrame InputScript::At(std::uint64_t frame) const {
  // The run before the first one starting after frame is the only candidate: with runs 1-5 and 10,
  // frame 7 lands on 1-5 and, being past 5, reads an empty pad.
  auto it = std::upper_bound(runs_.begin(), runs_.end(), frame,
                             [](std::uint64_t f, const InputRun& r) { return f < r.first; });
  if (it == runs_.begin()) return {};
  --it;
  return frame <= it->last ? it->pad : PadFrame{};
}

std::vector<platform::DialogEvent> InputScript::DialogEventsAt(std::uint64_t frame) const {
  std::vector<platform::DialogEvent> events;
  for (auto [it, end] = dialog_.equal_range(frame); it != end; ++it) events.push_back(it->second);
  return events;
}

std::vector<GameKeyChange> InputScript::KeyChangesAt(std::uint64_t frame) const {
  std::vector<GameKeyChange> changes;
  for (auto [it, end] = keys_.equal_range(frame); it != end; ++it) changes.push_back(it->second);
  return changes;
}

void InputRecorder::Add(const PadFrame& pad, unsigned gameKeys, const std::vector<platform::DialogEvent>& events) {
  ++frames_;
  for (std::size_t i = 0; i < std::size(kGameKeys); ++i) {
    const unsigned bit = 1u << i;
    // Frames count from 1, and a key is logged only when its bit differs from the last call: masks
    // 1 then 3 log one press of the second key.
    if ((gameKeys ^ gameKeys_) & bit)
      events_.emplace_back(frames_, std::string(gameKeys & bit ? "press " : "release ") + kGameKeys[i].name);
  }
  gameKeys_ = gameKeys;
  for (const platform::DialogEvent& e : events)
    if (e.kind != platform::DialogEvent::Kind::kKey || e.key != platform::DialogKey::kNone)
      events_.emplace_back(frames_, DialogLine(e));
  // An unchanged pad extends the last run, so a pad held from frame 1 to 40 becomes one line
  // "1-40".
  if (!runs_.empty() && runs_.back().pad == pad) {
    runs_.back().last = frames_;
    return;
  }
  runs_.push_back({frames_, frames_, pad});
}

std::string InputRecorder::Text() const {
  std::ostringstream out;
  out << "# Tarvik input: FRAMES DIRECTIONS BUTTONS (" << frames_ << " frames recorded)\n";
  auto event = events_.begin();
  for (const InputRun& r : runs_) {
    std::string frames = std::to_string(r.first);
    if (r.last != r.first) frames += "-" + std::to_string(r.last);
    std::string dir = JoinBits(r.pad.dir, 4, [](int i) { return std::string(kDirNames[i]); });
    std::string buttons = JoinBits(r.pad.buttons, kPadButtons, [](int i) { return std::to_string(i); });
    // Pads the columns to 14 and 20 characters, with at least one space when a field is longer.
    out << frames << std::string(frames.size() < 14 ? 14 - frames.size() : 1, ' ') << dir
        << std::string(dir.size() < 20 ? 20 - dir.size() : 1, ' ') << buttons << '\n';
    // Each event is written after the run holding its frame; runs cover every frame from 1 without
    // gaps, so every event is written.
    for (; event != events_.end() && event->first <= r.last; ++event) out << event->first << ' ' << event->second << '\n';
  }
  return out.str();
}
