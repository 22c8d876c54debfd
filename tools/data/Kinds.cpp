/*
 * Holds the process-wide list of data kinds and finds a kind by name or by file name. It also
 * gives the record-file steps that kinds share: opening a reader set for the dump mode and end
 * rule, turning reader failures into errors, opening a writer, writing the header, and carrying
 * the bytes after the last record through JSON as hex.
 */
#include "Kinds.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "core/Text.hpp"
#include "data/RecordReadRules.hpp"

// A function-local static is built on its first call, so registrations made during other files'
// static initialization find it ready.
std::vector<DataKind>& Registry() {
  static std::vector<DataKind> kinds;
  return kinds;
}

bool RegisterKind(DataKind kind) {
  Registry().push_back(std::move(kind));
  return true;
}

const std::vector<DataKind>& Kinds() { return Registry(); }

namespace {
// Lowers only ASCII A to Z ('A' + 32 is 'a'); bytes of 0x80 and above stay as they are.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return s;
}
}  // namespace

// Case-insensitive; the earliest registered match wins.
const DataKind* FindKind(const std::string& name) {
  for (const auto& k : Kinds())
    if (Lower(k.name) == Lower(name)) return &k;
  return nullptr;
}

// Matches on the lowered file name alone: Data/STAGE1.DAT is tried as stage1.dat.
const DataKind* DetectKind(const std::string& path) {
  std::string name = Lower(std::filesystem::path(path).filename().string());
  for (const auto& k : Kinds())
    if (k.matches(name)) return &k;
  return nullptr;
}

// A null reader means either that the file's version is newer than kDataVersion or that there is
// no header; the two cases give different errors.
std::unique_ptr<RecordReader> OpenForDump(const std::string& bytes, const std::string& fileName, const DumpMode& mode,
                                          EndRule rule) {
  bool newer = false;
  auto in = OpenRecordBytes(bytes, fileName, &newer);
  if (in) {
    if (mode.asLoaded)
      UsePlayerReadRules(*in);
    else
      in->KeepWholeTexts(true);
    in->AllowShortEnd(rule == EndRule::kShortEndKept);
    return in;
  }
  if (newer) {
    std::int32_t version = 0;
    std::memcpy(&version, bytes.data(), sizeof version);
    throw DataError(fileName + ": version " + std::to_string(version) + " is newer than " +
                    std::to_string(kDataVersion));
  }
  throw DataError(fileName + ": no version header (file of " + std::to_string(bytes.size()) + " bytes)");
}

void ThrowIfFailed(const RecordReader& in, const std::string& fileName) {
  if (in.Failed())
    throw DataError(fileName + ": " + in.Error() + " at byte " + std::to_string(in.ErrorOffset()));
  if (in.EndedEarly()) std::cerr << "tarvik-data: " << fileName << ": " << ShortEndText(in) << "\n";
}

RecordWriter OpenForBuild() {
  RecordWriter out = OpenRecordFileWrite();
  out.KeepWholeTexts(true);
  return out;
}

json FileHeaderJson(const std::string& kind, int version) {
  json j;
  j["kind"] = kind;
  j["version"] = version;
  return j;
}

// Reads from a copy, so the caller's reader keeps its position; when nothing is left, no trailing
// key is added.
void AddTrailing(const RecordReader& in, json& j) {
  if (!in.Remaining()) return;
  RecordReader copy = in;
  std::string rest(copy.Remaining(), '\0');
  copy.Read(rest.data(), rest.size());
  j["trailing"] = BytesToHex(rest);
}

void AppendTrailing(const json& j, RecordWriter& out) {
  if (j.contains("trailing")) {
    std::string rest = FromHex(j["trailing"].get<std::string>(), "trailing");
    out.Write(rest.data(), rest.size());
  }
}
