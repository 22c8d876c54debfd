#pragma once
// The registry of data file kinds that tarvik-data knows. Each kind lives in
// its own file under kinds/ and registers itself; a kind turns the bytes of a
// file into JSON and JSON back into the bytes of a current file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JsonRecord.hpp"

struct DataKind {
  std::string name;
  // The file names (lower case, without folders) that are of this kind.
  std::function<bool(const std::string& lowerName)> matches;
  std::function<json(const std::string& bytes, const std::string& fileName)> dump;
  std::function<std::string(const json& j)> build;
};

bool RegisterKind(DataKind kind);
const std::vector<DataKind>& Kinds();
const DataKind* FindKind(const std::string& name);
const DataKind* DetectKind(const std::string& path);

// Helpers for record files: the header, a reader failure as an error naming
// the file, the place and the byte offset, and the bytes after the last
// record (kept so that a round trip loses nothing).
std::unique_ptr<RecordReader> OpenForDump(const std::string& bytes, const std::string& fileName);
void ThrowIfFailed(const RecordReader& in, const std::string& fileName);
json FileHeaderJson(const std::string& kind);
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

// A list file (header, one counted list) of records of type R.
template <class R, class ToJson, class FromJson>
DataKind ListFileKind(std::string name, std::string fileName, ToJson toJson, FromJson fromJson,
                      std::function<void(std::vector<R>&, int version)> afterRead = {}) {
  DataKind k;
  k.name = name;
  k.matches = [fileName](const std::string& n) { return n == fileName; };
  k.dump = [name, toJson, afterRead](const std::string& bytes, const std::string& file) {
    auto in = OpenForDump(bytes, file);
    std::vector<R> list;
    ReadCountedList(*in, list);
    ThrowIfFailed(*in, file);
    if (afterRead) afterRead(list, fileVersion);
    json j = FileHeaderJson(name);
    j["records"] = ListToJson(list, toJson);
    AddTrailing(*in, j);
    return j;
  };
  k.build = [fromJson](const json& j) {
    auto list = ListFromJson<R>(Member(j, "records", "file"), "records", fromJson);
    RecordWriter out = OpenRecordFileWrite();
    WriteCountedList(out, list);
    AppendTrailing(j, out);
    return out.Bytes();
  };
  return k;
}

// A single-record file (header, one record body) of type R.
template <class R, class ToJson, class FromJson>
DataKind RecordFileKind(std::string name, std::function<bool(const std::string&)> matches, ToJson toJson,
                        FromJson fromJson) {
  DataKind k;
  k.name = name;
  k.matches = std::move(matches);
  k.dump = [name, toJson](const std::string& bytes, const std::string& file) {
    auto in = OpenForDump(bytes, file);
    R r;
    r.ReadRecord(*in);
    ThrowIfFailed(*in, file);
    json j = FileHeaderJson(name);
    j["record"] = toJson(r);
    AddTrailing(*in, j);
    return j;
  };
  k.build = [fromJson](const json& j) {
    R r;
    fromJson(r, Member(j, "record", "file"), "record");
    RecordWriter out = OpenRecordFileWrite();
    r.WriteRecord(out);
    AppendTrailing(j, out);
    return out.Bytes();
  };
  return k;
}
