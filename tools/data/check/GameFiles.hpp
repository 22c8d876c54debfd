#pragma once
// The files a game refers to, looked up and read as the player looks them up
// and reads them (the game path resolver, the size-capped reader, the
// player's own decoders), each problem a finding at the place that refers.
#include <optional>
#include <set>
#include <string>

#include "Findings.hpp"
#include "core/FileRead.hpp"

// The lines the player's loaders write to the report while the check runs:
// each Take gives those written since the last one, joined into one line (the
// player's own words for what it refused).
class ReportCapture {
 public:
  ReportCapture();
  ~ReportCapture();
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;
  std::string Take();

 private:
  std::string pending_;
};

// What a referred file is decoded as.
enum class Decode { None, Picture, Wave, Music };

class GameFiles {
 public:
  GameFiles(Findings& findings, ReportCapture& report) : findings_(findings), report_(report) {}

  // Looks up the game path, reports a missing or refused file or a spelling
  // that only matches by case or separator, and reads the file under the cap
  // of its kind. The bytes when the player could read it.
  std::optional<std::string> Read(const std::string& gamePath, FileKind kind, const Referrer& at);
  // Read, then decoded as the player decodes it. True when the player could use it.
  bool Check(const std::string& gamePath, FileKind kind, Decode decode, const Referrer& at);
  // The disk paths (relative to the game folder) of every file looked at.
  const std::set<std::string>& Used() const { return used_; }
  // The path on disk of a game path, noting it as used; nothing when absent.
  std::optional<std::string> Find(const std::string& gamePath);

 private:
  Findings& findings_;
  ReportCapture& report_;
  std::set<std::string> used_;
};

// A game path shown to people: the Shift_JIS bytes as UTF-8.
std::string Shown(const std::string& gamePath);
// ASCII letters in lower case (as the resolver compares names).
std::string LowerAscii(std::string s);
// A path on disk shown to people: as it is when it is UTF-8, otherwise read
// as Shift_JIS bytes.
std::string DiskShown(const std::string& diskPath);
