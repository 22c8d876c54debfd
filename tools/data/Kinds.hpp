#pragma once
// The registry of data file kinds that tarvik-data knows. Each kind lives in
// its own file under kinds/ and registers itself; a kind turns the bytes of a
// file into JSON and JSON back into the bytes of a current file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JsonRecord.hpp"

// How a dump shows a file. By default as it is stored (read into the current
// layout: an older file shows the upgrades of its records), so that build
// gives back the same bytes. asLoaded: as the player holds it once its load
// rules have run (entry-0 resets, palette repairs, normalisation, the window
// clamp), with the game folder as the current folder for the context.
struct DumpMode {
  bool asLoaded = false;
  int screenWidth = 1920;
  int screenHeight = 1080;
};

struct DataKind {
  std::string name;
  // The file names (lower case, without folders) that are of this kind.
  std::function<bool(const std::string& lowerName)> matches;
  std::function<json(const std::string& bytes, const std::string& fileName, const DumpMode& mode)> dump;
  std::function<std::string(const json& j)> build;
};

bool RegisterKind(DataKind kind);
const std::vector<DataKind>& Kinds();
const DataKind* FindKind(const std::string& name);
const DataKind* DetectKind(const std::string& path);

// Whether the player keeps what a file of the kind holds when it ends early
// (its own files, the database, System.dat, the world map, rankings) or
// refuses it (stages, replays, the common palette).
enum class EndRule { kShortEndKept, kWholeFile };

// Helpers for record files: the header, a reader failure as an error naming
// the file, the place and the byte offset, and the bytes after the last
// record (kept so that a round trip loses nothing).
// The reader reads a file that ends early as the player does, by the kind's
// end rule. As stored, it keeps texts whole (bytes after a NUL included, and
// carriage returns) and the writer writes them so, so that every stored byte
// comes back; as loaded, it reads texts as the player does (cut at the first
// NUL, without carriage returns).
std::unique_ptr<RecordReader> OpenForDump(const std::string& bytes, const std::string& fileName, const DumpMode& mode,
                                          EndRule rule = EndRule::kShortEndKept);
RecordWriter OpenForBuild();
// Throws for a damaged file; a file that ended early gets the player's report
// line on the standard error.
void ThrowIfFailed(const RecordReader& in, const std::string& fileName);
json FileHeaderJson(const std::string& kind, int version);
void AddTrailing(const RecordReader& in, json& j);
void AppendTrailing(const json& j, RecordWriter& out);

// Records whose body is followed by one counted list of plain records: their
// fields, and the list under `key`.
template <class R, class E>
auto NestedListToJson(std::vector<E> R::*list, const char* key) {
  return [list, key](R& r) {
    json j = FieldsToJson(r);
    j[key] = ListToJson(r.*list, PlainToJson<E>);
    return j;
  };
}
template <class R, class E>
auto NestedListFromJson(std::vector<E> R::*list, const char* key) {
  return [list, key](R& r, const json& j, const std::string& where) {
    FieldsFromJson(r, j, where, {key});
    if (j.contains(key)) r.*list = ListFromJson<E>(j[key], where + "." + key, PlainFromJson<E>);
  };
}

// A list file (header, one counted list) of records of type R. afterRead:
// the upgrade of a whole list of an older file; afterLoad: the player's load
// rules (as-loaded dumps only).
template <class R, class ToJson, class FromJson>
DataKind ListFileKind(std::string name, std::string fileName, ToJson toJson, FromJson fromJson,
                      std::function<void(std::vector<R>&, int version)> afterRead = {},
                      std::function<void(std::vector<R>&)> afterLoad = {}) {
  DataKind k;
  k.name = name;
  k.matches = [fileName](const std::string& n) { return n == fileName; };
  k.dump = [name, toJson, afterRead, afterLoad](const std::string& bytes, const std::string& file,
                                                const DumpMode& mode) {
    auto in = OpenForDump(bytes, file, mode);
    std::vector<R> list;
    ReadCountedList(*in, list);
    ThrowIfFailed(*in, file);
    if (afterRead) afterRead(list, in->Version());
    if (afterLoad && mode.asLoaded) afterLoad(list);
    json j = FileHeaderJson(name, in->Version());
    j["records"] = ListToJson(list, toJson);
    AddTrailing(*in, j);
    return j;
  };
  k.build = [fromJson](const json& j) {
    auto list = ListFromJson<R>(Member(j, "records", "file"), "records", fromJson);
    RecordWriter out = OpenForBuild();
    WriteCountedList(out, list);
    AppendTrailing(j, out);
    return out.Bytes();
  };
  return k;
}

// A single-record file (header, one record body) of type R. afterLoad: the
// player's load rules (as-loaded dumps only).
template <class R, class ToJson, class FromJson>
DataKind RecordFileKind(std::string name, std::function<bool(const std::string&)> matches, ToJson toJson,
                        FromJson fromJson, std::function<void(R&, const DumpMode&)> afterLoad = {}) {
  DataKind k;
  k.name = name;
  k.matches = std::move(matches);
  k.dump = [name, toJson, afterLoad](const std::string& bytes, const std::string& file, const DumpMode& mode) {
    auto in = OpenForDump(bytes, file, mode);
    R r;
    r.ReadRecord(*in);
    ThrowIfFailed(*in, file);
    if (afterLoad && mode.asLoaded) afterLoad(r, mode);
    json j = FileHeaderJson(name, in->Version());
    j["record"] = toJson(r);
    AddTrailing(*in, j);
    return j;
  };
  k.build = [fromJson](const json& j) {
    R r;
    fromJson(r, Member(j, "record", "file"), "record");
    RecordWriter out = OpenForBuild();
    r.WriteRecord(out);
    AppendTrailing(j, out);
    return out.Bytes();
  };
  return k;
}
