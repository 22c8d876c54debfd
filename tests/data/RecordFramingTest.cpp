// The record framing: the worked example, texts, versions and damaged files.
#include <gtest/gtest.h>

#include "DataFixtures.hpp"
#include "data/Record.hpp"
#include "core/Log.hpp"

using datatest::Bytes;

namespace {
// One int, a block of two 16-bit values, and two texts; files before version
// 100 lack the short block.
struct Sample : cRecord {
  std::int32_t n = 5;
  std::int16_t pair[2] = {1, 2};
  std::string a = "ab", b;
  // Registration order fixes the file order: the int is block 0, pair is block 1 only from version
  // 100, and a and b are texts 0 and 1.
  void RegisterFields(int v) override {
    ClearFields();
    AddField(n);
    if (v >= 100) AddField(pair);
    AddString(a);
    AddString(b);
  }
};

// Each byte becomes two uppercase hex digits and a space. buf holds those three characters and the
// NUL.
std::string Hex(const std::string& s) {
  std::string out;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out;
}

TEST(RecordFraming, WorkedExampleIsByteExact) {
  Sample s;
  // Version 828 comes first, then 2 blocks: the int 5 and the two shorts 1 and 2. Then come 2
  // texts. "ab" is written with length 3, counting its NUL. The empty b is only a length of 1.
  EXPECT_EQ(Hex(datatest::WriteBytes(s)),
            "3C 03 00 00 02 00 00 00 05 00 00 00 01 00 02 00 02 00 00 00 03 00 00 00 61 62 00 01 00 00 00 ");
}

TEST(RecordFraming, TextsAreReadUpToTheirFirstNul) {
  Sample s;
  s.b = "keep";
  // The first text has length 6, holding "ab\0cd\0". The second text has length 1 and no bytes
  // after it, and it replaces "keep".
  std::string file = Bytes().I32(828).I32(2).I32(7).I16(3).I16(4).I32(2)
                         .I32(6).Raw("ab\0cd\0", 6).I32(1).str();
  ASSERT_TRUE(datatest::ReadBytes(s, file));
  EXPECT_EQ(s.n, 7);
  EXPECT_EQ(s.pair[1], 4);
  EXPECT_EQ(s.a, "ab");
  // b comes back empty, so the old "keep" is overwritten, not kept.
  EXPECT_EQ(s.b, "");
}

TEST(RecordFraming, CarriageReturnsGoOnlyWhenStripping) {
  for (bool strip : {false, true}) {
    Sample s;
    s.a = "x\r\ny";
    std::string file = datatest::WriteBytes(s);
    Sample t;
    ASSERT_TRUE(datatest::ReadBytes(t, file, strip));
    // The pair "\r\n" becomes "\n" only when stripping is asked for.
    EXPECT_EQ(t.a, strip ? "x\ny" : "x\r\ny");
  }
}

TEST(RecordFraming, NewerFilesAreRefusedEvenWhenReadable) {
  Sample s;
  std::string file = datatest::WriteBytes(s);
  file[0] = 0x3D;  // 829
  bool newer = false;
  // The version 829 header is refused even though the rest of the file is readable, and the newer
  // flag tells a newer file apart from other failures.
  EXPECT_EQ(OpenRecordBytes(file, "x", &newer), nullptr);
  EXPECT_TRUE(newer);
  file[0] = 0x3C;
  EXPECT_NE(OpenRecordBytes(file, "x", &newer), nullptr);
  // A following open with version 828 clears the flag again.
  EXPECT_FALSE(newer);
}

TEST(RecordFraming, OldFileIsWrittenBackInTheCurrentLayout) {
  Sample old;
  old.n = 9;
  std::string file = Bytes().I32(99).Append(datatest::BodyAsVersion(old, 99)).str();
  Sample s;
  s.pair[0] = 11;  // a field the old file lacks keeps its value
  ASSERT_TRUE(datatest::ReadBytes(s, file));
  EXPECT_EQ(s.n, 9);
  EXPECT_EQ(s.pair[0], 11);
  std::string again = datatest::WriteBytes(s);
  // The old value 9 is written back under version 828 with two blocks, and the kept pair[0] of 11
  // appears as 0B.
  EXPECT_EQ(Hex(again.substr(0, 16)), "3C 03 00 00 02 00 00 00 09 00 00 00 0B 00 02 00 ");
}

TEST(RecordFraming, EmptyTextIsFourBytes) {
  RecordWriter out;
  WriteText(out, "");
  EXPECT_EQ(Hex(out.Bytes()), "01 00 00 00 ");
}

struct Damaged {
  const char* what;
  std::string bytes;
  const char* error;  // part of the reader's message
  std::size_t offset;  // where the bad value starts
};

TEST(RecordFraming, DamagedFilesFailWithAPlace) {
  // Each offset points at the bad value itself. 16 is past the version, the block count, the int
  // and the text count; 12 is right after the int; 4 is the block count.
  const std::vector<Damaged> cases = {
      {"text length 0", Bytes().I32(828).I32(1).I32(5).I32(1).I32(0).str(), "text length 0", 16},
      {"negative text length", Bytes().I32(828).I32(1).I32(5).I32(1).I32(-7).str(), "text length -7", 16},
      {"text past the end", Bytes().I32(828).I32(1).I32(5).I32(1).I32(50).Raw("ab", 2).str(), "runs past the end", 16},
      {"cut inside a block", Bytes().I32(828).I32(2).I32(5).I16(1).str(), "file ends early", 12},
      {"cut before the texts", Bytes().I32(828).I32(1).I32(5).str(), "file ends early", 12},
      {"negative block count", Bytes().I32(828).I32(-1).str(), "negative field block count", 4},
      {"negative text count", Bytes().I32(828).I32(0).I32(-3).str(), "negative text count", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto in = OpenRecordBytes(c.bytes, "x");
    ASSERT_NE(in, nullptr);
    Sample s;
    EXPECT_FALSE(s.ReadRecord(*in));
    EXPECT_NE(in->Error().find(c.error), std::string::npos) << in->Error();
    EXPECT_EQ(in->ErrorOffset(), c.offset);
  }
}

TEST(RecordFraming, CountsLargerThanTheFileAllocateNothing) {
  std::vector<Sample> list;
  // A list count of 0x7fffffff in a 16-byte file must fail without growing the list.
  auto in = OpenRecordBytes(Bytes().I32(828).I32(0x7fffffff).I32(0).I32(0).str(), "x");
  ASSERT_NE(in, nullptr);
  EXPECT_FALSE(ReadCountedList(*in, list));
  EXPECT_TRUE(list.empty());
  std::vector<int> ints;
  in = OpenRecordBytes(Bytes().I32(828).I32(3).I32(1).I32(2).str(), "x");
  EXPECT_FALSE(ReadCountedArray(*in, ints));
  EXPECT_NE(in->Error().find("does not fit"), std::string::npos);
}

TEST(RecordFraming, EmptyCountedArraysReadEmptyAndTheReadGoesOn) {
  // An array of no elements, of each element width, before a value: nothing
  // is copied (an empty vector has no storage to copy into) and the value
  // after it is read in its place.
  auto in = OpenRecordBytes(Bytes().I32(828).I32(0).I32(0).I32(0).I32(1).I32(7).I32(9).str(), "x");
  ASSERT_NE(in, nullptr);
  std::vector<std::int32_t> ints;
  // shorts and bytes start with one element each, so the test shows an empty read clears them.
  std::vector<std::int16_t> shorts{3};
  std::vector<std::uint8_t> bytes{4};
  std::vector<std::int32_t> one;
  ASSERT_TRUE(ReadCountedArray(*in, ints));
  ASSERT_TRUE(ReadCountedArray(*in, shorts));
  ASSERT_TRUE(ReadCountedArray(*in, bytes));
  ASSERT_TRUE(ReadCountedArray(*in, one));
  EXPECT_TRUE(ints.empty());
  EXPECT_TRUE(shorts.empty());
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(one, std::vector<std::int32_t>{7});
  std::int32_t after = 0;
  EXPECT_TRUE(in->ReadInt32(after));
  EXPECT_EQ(after, 9);
}

TEST(RecordFraming, ExtraBlocksAndTextsAreReportedAndReadIntoTheFirst) {
  // Three blocks and three texts where two of each are registered: the extras
  // land in block 0 and text 0, as the bounds-testing accessor gives them.
  Sample s;
  // Block 0 gets 1 and then 4, and block 1 gets 2 and 3. Text 0 gets "a" and then "c", and text 1
  // gets "b".
  std::string file = Bytes().I32(828).I32(3).I32(1).I16(2).I16(3).I32(4).I32(3).Text("a").Text("b").Text("c").str();
  ASSERT_TRUE(datatest::ReadBytes(s, file));
  EXPECT_EQ(s.n, 4);
  EXPECT_EQ(s.a, "c");
  EXPECT_EQ(s.b, "b");
}

TEST(RecordFraming, ListElementsThatFailAreNamed) {
  std::vector<Sample> list;
  Sample good;
  std::string file = Bytes().I32(828).I32(2).Append(datatest::BodyAsVersion(good, 828)).I32(1).I32(5).I32(1).I32(0).str();
  auto in = OpenRecordBytes(file, "x");
  EXPECT_FALSE(ReadCountedList(*in, list));
  // The failing element's index comes first in the message, as "record 1: ".
  EXPECT_EQ(in->Error().rfind("record 1: text length 0", 0), 0u) << in->Error();
}
// A reader as the player opens its files: short ends allowed.
std::unique_ptr<RecordReader> PlayerReader(const std::string& bytes) {
  auto in = OpenRecordBytes(bytes, "x");
  // Short ends are allowed only when the open succeeded, so a null reader passes through
  // unchanged.
  if (in) in->AllowShortEnd(true);
  return in;
}

TEST(RecordFraming, AShortFileKeepsWhatItHoldsAndSaysWhereItEnded) {
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t n;
    std::int16_t pair1;
    const char* a;
    std::size_t end;
  };
  // Each end is where the data stopped. A text of length 6 holding only "cd" ends at
  // 4+4+4+2+2+4+4+2 = 26, and the partial text still becomes a.
  const Case cases[] = {
      {"no body", Bytes().I32(828).str(), 5, 2, "ab", 4},
      {"cut in the second block", Bytes().I32(828).I32(2).I32(9).str(), 9, 2, "ab", 12},
      {"cut before the texts", Bytes().I32(828).I32(2).I32(9).I16(7).I16(8).str(), 9, 8, "ab", 16},
      {"cut inside a text", Bytes().I32(828).I32(2).I32(9).I16(7).I16(8).I32(2).I32(6).Raw("cd", 2).str(), 9, 8,
       "cd", 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto in = PlayerReader(c.bytes);
    ASSERT_NE(in, nullptr);
    Sample s;
    EXPECT_FALSE(s.ReadRecord(*in));
    EXPECT_TRUE(in->EndedEarly());
    // A short end is not counted as a failure, unlike the damage cases above.
    EXPECT_FALSE(in->Failed());
    EXPECT_EQ(in->ErrorOffset(), c.end);
    EXPECT_EQ(s.n, c.n);
    EXPECT_EQ(s.pair[1], c.pair1);
    EXPECT_EQ(s.a, c.a);
  }
}

TEST(RecordFraming, AListCutShortHasTheAnnouncedElementsWithDefaultsPastTheEnd) {
  Sample first;
  first.n = 42;
  std::string file = Bytes().I32(828).I32(3).Append(datatest::BodyAsVersion(first, 828)).str();
  auto in = PlayerReader(file);
  std::vector<Sample> list;
  ReadCountedList(*in, list);
  EXPECT_TRUE(in->EndedEarly());
  // Three elements were announced: the first is read and the other two keep the default n of 5.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].n, 42);
  EXPECT_EQ(list[1].n, 5);
  EXPECT_EQ(list[2].n, 5);
  // A count beyond any list a short file could mean is damage.
  in = PlayerReader(Bytes().I32(828).I32(RecordReader::kMaxElementsPastEnd + 1).str());
  EXPECT_FALSE(ReadCountedList(*in, list));
  EXPECT_TRUE(in->Failed());
  EXPECT_NE(in->Error().find("does not fit"), std::string::npos);
}

TEST(RecordFraming, TooManyBlocksAreReportedOnceForTheFile) {
  // A 4 MB file whose block count says 0x7FFFFFFF: read to its end into
  // block 0, with one report and one close request.
  int closes = 0;
  SetCloseRequestHandler([&] { ++closes; });
  std::string file = Bytes().I32(828).I32(0x7fffffff).str() + std::string(4 << 20, '\x01');
  auto in = PlayerReader(file);
  Sample s;
  EXPECT_FALSE(s.ReadRecord(*in));
  EXPECT_TRUE(in->EndedEarly());
  // Every block goes into block 0, so n ends holding four 0x01 bytes.
  EXPECT_EQ(s.n, 0x01010101);
  // The handler is cleared before the check, so no later close request calls a lambda holding a
  // reference to this test's counter.
  SetCloseRequestHandler({});
  EXPECT_EQ(closes, 1);
}

TEST(RecordFraming, WholeTextsKeepTheBytesAfterANul) {
  std::string file = Bytes().I32(828).I32(2).I32(7).I16(3).I16(4).I32(2).I32(6).Raw("ab\0cd\0", 6).I32(2).Raw(
                         "\0\0", 2).str();
  auto in = OpenRecordBytes(file, "x");
  // With whole texts kept, the first text keeps "ab\0cd", everything but the final NUL. Writing
  // again with the same setting must give back the file byte for byte.
  in->KeepWholeTexts(true);
  Sample s;
  ASSERT_TRUE(s.ReadRecord(*in));
  EXPECT_EQ(s.a, std::string("ab\0cd", 5));
  RecordWriter out = OpenRecordFileWrite();
  out.KeepWholeTexts(true);
  s.WriteRecord(out);
  EXPECT_EQ(out.Bytes(), file);
}
}  // namespace
