// The scripted-input text: what it accepts, what it refuses with a line
// number, and that a recording reads back as the frames it recorded.
#include <gtest/gtest.h>

#include "input/InputScript.hpp"

// The script holds a comment line, a blank line, a trailing comment, a CRLF ending and tabs
// between fields, and none of them may break the parse. Frames that no line names read as an empty
// pad: frames 1 and 2 before the first line, frames 6 and 7 between the lines, and any frame past
// the last line.
TEST(InputScript, FramesTakeTheirLinesValues) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(InputScript::Parse("# a comment\n\n3-5 up 1   # trailing comment\r\n8\tleft+right\t0+7\n", s, error))
      << error;
  // Each expected pad is {directions, buttons}. Up gives 4 and button 1 sets bit 1, giving 2.
  // Left+right gives 1|2 = 3, and buttons 0+7 give 1|128 = 129.
  struct Case {
    std::uint64_t frame;
    PadFrame pad;
  } cases[] = {{1, {}}, {2, {}}, {3, {4, 2}}, {5, {4, 2}}, {6, {}}, {8, {3, 129}}, {9, {}}, {1000000, {}}};
  for (const Case& c : cases) EXPECT_EQ(s.At(c.frame), c.pad) << "frame " << c.frame;
}

TEST(InputScript, NamesCombine) {
  InputScript s;
  std::string error;
  // All four directions give 15 and all eight buttons give 255, whatever order the names come in.
  // A dash in both columns is the empty pad.
  ASSERT_TRUE(InputScript::Parse("1 down+up+right+left 7+6+5+4+3+2+1+0\n2 - -\n", s, error)) << error;
  EXPECT_EQ(s.At(1), (PadFrame{15, 255}));
  EXPECT_EQ(s.At(2), PadFrame{});
}

TEST(InputScript, FaultsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"1 left\n", "line 1: expected FRAMES DIRECTIONS BUTTONS"},
      {"1 left 0 0\n", "line 1: expected FRAMES DIRECTIONS BUTTONS"},
      {"# x\n0 - -\n", "line 2: bad frames '0' (N or N-M, from 1)"},
      {"5-4 - -\n", "line 1: bad frames '5-4' (N or N-M, from 1)"},
      {"x - -\n", "line 1: bad frames 'x' (N or N-M, from 1)"},
      {"3- - -\n", "line 1: bad frames '3-' (N or N-M, from 1)"},
      {"99999999999999999999 - -\n", "line 1: bad frames '99999999999999999999' (N or N-M, from 1)"},
      {"2 - -\n1 - -\n", "line 2: frames 1 do not come after the line before"},
      {"1-3 - -\n3 up -\n", "line 2: frames 3 do not come after the line before"},
      {"1 lft -\n", "line 1: bad directions 'lft' (-, or left, right, up, down joined by +)"},
      {"1 left+ -\n", "line 1: bad directions 'left+' (-, or left, right, up, down joined by +)"},
      {"1 Left -\n", "line 1: bad directions 'Left' (-, or left, right, up, down joined by +)"},
      {"1 - 8\n", "line 1: bad buttons '8' (-, or 0 to 7 joined by +)"},
      {"1 - 0++1\n", "line 1: bad buttons '0++1' (-, or 0 to 7 joined by +)"},
      {"1 - -1\n", "line 1: bad buttons '-1' (-, or 0 to 7 joined by +)"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, s, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Each dialog line takes one frame. Dialog lines sit between pad lines without ending the 1-9 run,
// and they need not come in frame order. They give their frame's events in script order.
TEST(InputScript, DialogLinesGiveTheirFramesEvents) {
  using Kind = platform::DialogEvent::Kind;
  using Key = platform::DialogKey;
  InputScript s;
  std::string error;
  ASSERT_TRUE(InputScript::Parse("1-9 right -\n5 text ＡＢ c \n5 key backspace\n3 compose かな\n4 compose\n"
                                 "7 click 300 241\n10 up -\n", s, error))
      << error;
  EXPECT_EQ(s.At(5), (PadFrame{2, 0}));
  EXPECT_EQ(s.At(10), (PadFrame{4, 0}));
  EXPECT_TRUE(s.DialogEventsAt(1).empty());
  const auto five = s.DialogEventsAt(5);
  ASSERT_EQ(five.size(), 2u);
  EXPECT_EQ(five[0].kind, Kind::kText);
  // The text runs to the end of the line. Its trailing space is dropped and its inner space is
  // kept.
  EXPECT_EQ(five[0].utf8, "ＡＢ c");
  EXPECT_EQ(five[1].kind, Kind::kKey);
  EXPECT_EQ(five[1].key, Key::kBackspace);
  ASSERT_EQ(s.DialogEventsAt(3).size(), 1u);
  EXPECT_EQ(s.DialogEventsAt(3)[0].utf8, "かな");
  ASSERT_EQ(s.DialogEventsAt(4).size(), 1u);
  EXPECT_EQ(s.DialogEventsAt(4)[0].kind, Kind::kCompose);
  // A compose line may have no text and then gives an empty composition. A text line without
  // characters is refused below.
  EXPECT_EQ(s.DialogEventsAt(4)[0].utf8, "");
  ASSERT_EQ(s.DialogEventsAt(7).size(), 1u);
  EXPECT_EQ(s.DialogEventsAt(7)[0].kind, Kind::kClick);
  EXPECT_EQ(s.DialogEventsAt(7)[0].x, 300);
  EXPECT_EQ(s.DialogEventsAt(7)[0].y, 241);

  const struct {
    const char* text;
    const char* error;
  } faults[] = {{"1 key enter\n", "line 1: bad key 'enter'"},
                {"0 text a\n", "line 1: bad frame '0' (N, from 1)"},
                {"2 text\n", "line 1: text without characters"},
                {"2 click 5\n", "line 1: bad dialog line (text, compose, key NAME, click X Y)"}};
  // These cases reuse s and error from the successful parse above, so each failing parse must set
  // its own message.
  for (const auto& f : faults) {
    EXPECT_FALSE(InputScript::Parse(f.text, s, error)) << f.text;
    EXPECT_EQ(error, f.error) << f.text;
  }
}

// The recorder joins equal consecutive frames into one run line naming the run's first and last
// frame, and it pads the columns. The header counts every frame. Here frames 2-3 share {2,0} and
// frames 5-7 share {5,1}.
TEST(InputScript, RecordingWritesRunsThatReadBack) {
  std::vector<PadFrame> frames = {{}, {2, 0}, {2, 0}, {2, 1}, {5, 1}, {5, 1}, {5, 1}, {}, {}, {3, 128}};
  InputRecorder rec;
  for (const PadFrame& f : frames) rec.Add(f);
  EXPECT_EQ(rec.Text(),
            "# Tarvik input: FRAMES DIRECTIONS BUTTONS (10 frames recorded)\n"
            "1             -                   -\n"
            "2-3           right               -\n"
            "4             right               0\n"
            "5-7           left+up             0\n"
            "8-9           -                   -\n"
            "10            left+right          7\n");
  InputScript s;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(rec.Text(), s, error)) << error;
  // Frames are numbered from 1 in the script, so frames[i] is frame i + 1.
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(s.At(i + 1), frames[i]) << "frame " << i + 1;
}

// What a dialog got and the game keys are recorded on their frames, between
// the pad runs, in a form the reader gives back unchanged: text that holds a
// comment mark, spaces at its ends, a backslash or a control character
// included.
TEST(InputScript, RecordingKeepsDialogEventsAndGameKeys) {
  using Kind = platform::DialogEvent::Kind;
  using Key = platform::DialogKey;
  // Builds a text or compose event. Key, x and y keep their defaults, so the field-by-field
  // comparison below holds for them too.
  auto text = [](Kind kind, std::string utf8) {
    platform::DialogEvent e;
    e.kind = kind;
    e.utf8 = std::move(utf8);
    return e;
  };
  platform::DialogEvent backspace, click;
  backspace.kind = Kind::kKey;
  backspace.key = Key::kBackspace;
  click.kind = Kind::kClick;
  click.x = -3;
  click.y = 290;
  const std::vector<std::vector<platform::DialogEvent>> events = {
      {},
      {text(Kind::kCompose, "か"), text(Kind::kCompose, "")},
      {text(Kind::kText, " a#b\\x41 "), backspace},
      {text(Kind::kText, " "), text(Kind::kText, "\t\r\n")},
      {click},
  };
  // A bitmask of the game keys held on each frame: 4 is f3, and 12 adds space. The recorder writes
  // a press or release line only when a key changes, so frame 2 presses f3, frame 4 presses space,
  // and frame 5 releases both, f3 first.
  const unsigned keys[] = {0, 4, 4, 12, 0};  // F3 down on frame 2, space too on 4
  InputRecorder rec;
  // Every frame here has the pad {2,0}, so a single 1-5 run line comes first and the per-frame
  // lines follow it. On each frame the game key lines come before the dialog events.
  for (std::size_t i = 0; i < events.size(); ++i) rec.Add({2, 0}, keys[i], events[i]);
  // The pad changes on frame 6, which starts a new run. That run's line comes before the frame's
  // text line.
  rec.Add({}, 0, {text(Kind::kText, "Ａ")});
  // In text, a space at either end, a '#' and each control character become a backslash-x escape
  // with two hex digits, and a backslash is doubled. Other characters, non-ASCII ones included,
  // are written as they are.
  EXPECT_EQ(rec.Text(),
            "# Tarvik input: FRAMES DIRECTIONS BUTTONS (6 frames recorded)\n"
            "1-5           right               -\n"
            "2 press f3\n"
            "2 compose か\n"
            "2 compose\n"
            "3 text \\x20a\\x23b\\\\x41\\x20\n"
            "3 key backspace\n"
            "4 press space\n"
            "4 text \\x20\n"
            "4 text \\x09\\x0D\\x0A\n"
            "5 release f3\n"
            "5 release space\n"
            "5 click -3 290\n"
            "6             -                   -\n"
            "6 text Ａ\n");
  InputScript s;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(rec.Text(), s, error)) << error;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto got = s.DialogEventsAt(i + 1);
    ASSERT_EQ(got.size(), events[i].size()) << "frame " << i + 1;
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].kind, events[i][k].kind);
      EXPECT_EQ(got[k].utf8, events[i][k].utf8);
      EXPECT_EQ(got[k].key, events[i][k].key);
      EXPECT_EQ(got[k].x, events[i][k].x);
      EXPECT_EQ(got[k].y, events[i][k].y);
    }
  }
  const auto f3Down = s.KeyChangesAt(2);
  ASSERT_EQ(f3Down.size(), 1u);
  // The recorded press comes back as one down change carrying the key's virtual-key code.
  EXPECT_EQ(f3Down[0].virtualKey, 0x72);
  EXPECT_TRUE(f3Down[0].down);
  const auto up = s.KeyChangesAt(5);
  ASSERT_EQ(up.size(), 2u);
  // Frame 5's releases keep their recorded order, so the space release is second.
  EXPECT_EQ(up[1].virtualKey, 0x20);
  EXPECT_FALSE(up[1].down);
  // Frame 3 holds the same keys as frame 2, so it has no change.
  EXPECT_TRUE(s.KeyChangesAt(3).empty());

  // f4 is not a game key, and a game key line needs exactly one key name. All three lines give the
  // same message.
  for (const char* bad : {"1 press f4\n", "1 release\n", "1 press f1 f2\n"}) {
    EXPECT_FALSE(InputScript::Parse(bad, s, error)) << bad;
    EXPECT_EQ(error, "line 1: bad game key line (press or release, then f1, f2, f3 or space)") << bad;
  }
}
