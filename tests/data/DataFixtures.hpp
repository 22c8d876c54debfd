#pragma once
// Small builders for data files of any version, and a fixture that runs a
// test inside its own game folder.
#include <gtest/gtest.h>

#include "support/FileSizeLimit.hpp"
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdint>
#include <string>

#include "data/GamePath.hpp"
#include "data/Record.hpp"
#include "support/TestSupport.hpp"

namespace datatest {

// Little-endian bytes, written by hand.
class Bytes {
 public:
  Bytes& I32(std::int32_t v) { return Raw(&v, 4); }
  Bytes& I16(std::int16_t v) { return Raw(&v, 2); }
  Bytes& U8(std::uint8_t v) { return Raw(&v, 1); }
  // A text as a record stores it: L = length + 1, the characters and a NUL.
  Bytes& Text(const std::string& t) {
    I32(static_cast<std::int32_t>(t.size() + 1));
    if (!t.empty()) Raw(t.data(), t.size()).U8(0);
    return *this;
  }
  Bytes& Raw(const void* p, std::size_t n) {
    s_.append(static_cast<const char*>(p), n);
    return *this;
  }
  Bytes& Append(const std::string& more) {
    s_ += more;
    return *this;
  }
  const std::string& str() const { return s_; }

 private:
  std::string s_;
};

// The body of a record as a file of `version` holds it: its registration for
// that version, written with the framing.
inline std::string BodyAsVersion(cRecord& r, int version) {
  r.RegisterFields(version);
  Bytes b;
  b.I32(static_cast<std::int32_t>(r.Fields().size()));
  for (const auto& f : r.Fields()) b.Raw(f.data, static_cast<std::size_t>(f.size) * f.count);
  b.I32(static_cast<std::int32_t>(r.Strings().size()));
  for (const auto& s : r.Strings()) b.Text(*s.text);
  return b.str();
}

// A file of `version` holding a counted list of records.
template <class R>
std::string ListFileAsVersion(std::vector<R>& list, int version) {
  Bytes b;
  b.I32(version).I32(static_cast<std::int32_t>(list.size()));
  for (auto& r : list) b.Append(BodyAsVersion(r, version));
  return b.str();
}

// Reads bytes of a whole file into a record; false when refused or damaged.
// stripCR: texts lose their carriage returns, as the player reads them.
inline bool ReadBytes(cRecord& r, const std::string& bytes, bool stripCR = false) {
  auto in = OpenRecordBytes(bytes, "test");
  if (in) in->SetStripCR(stripCR);
  return in && r.ReadRecord(*in);
}

inline std::string WriteBytes(cRecord& r) {
  RecordWriter out = OpenRecordFileWrite();
  r.WriteRecord(out);
  return out.Bytes();
}

// Runs the test with a fresh game folder as the current folder.
class GameDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    ClearGamePathCache();
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    ClearGamePathCache();
  }
  void Write(const std::string& rel, const std::string& bytes) {
    testsupport::WriteFile(dir_.path() / rel, bytes);
    ClearGamePathCache();
  }
  std::string Read(const std::string& rel) { return testsupport::ReadFile(dir_.path() / rel); }

  testsupport::TempDir dir_;
  std::filesystem::path old_;
};

}  // namespace datatest
