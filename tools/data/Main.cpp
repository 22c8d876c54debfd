// tarvik-data: every data file of a game as JSON and back.
//   tarvik-data dump FILE [--kind K] [-o OUT.json]
//   tarvik-data build JSON OUT [--kind K]
//   tarvik-data upgrade IN OUT [--kind K]
//   tarvik-data kinds
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "Kinds.hpp"

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path + ": cannot be opened");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw DataError(path + ": cannot be read");
  return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes) {
  if (!WriteFileReplacing(path, bytes)) throw DataError(path + ": cannot be written");
}

const DataKind& KindFor(const std::string& given, const std::string& path) {
  const DataKind* k = given.empty() ? DetectKind(path) : FindKind(given);
  if (k) return *k;
  if (!given.empty()) throw DataError("unknown kind \"" + given + "\" (see tarvik-data kinds)");
  throw DataError(path + ": the kind cannot be told from the name; give it with --kind");
}

json Dump(const std::string& path, const std::string& kind) {
  return KindFor(kind, path).dump(ReadAll(path), path);
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Converts the data files of a game to JSON and back."};
  app.require_subcommand(1);
  std::string kind, in, out;

  auto* dump = app.add_subcommand("dump", "print a data file as JSON");
  dump->add_option("FILE", in, "the data file")->required();
  dump->add_option("-o,--output", out, "write the JSON to this file instead of the standard output");
  dump->add_option("--kind", kind, "the kind of file, when its name does not tell");

  auto* build = app.add_subcommand("build", "write a data file from its JSON");
  build->add_option("JSON", in, "the JSON made by dump")->required();
  build->add_option("OUT", out, "the data file to write")->required();
  build->add_option("--kind", kind, "the kind of file, when the JSON does not say");

  auto* upgrade = app.add_subcommand("upgrade", "read a data file of any version and write the current version");
  upgrade->add_option("IN", in, "the data file to read")->required();
  upgrade->add_option("OUT", out, "the data file to write")->required();
  upgrade->add_option("--kind", kind, "the kind of file, when its name does not tell");

  app.add_subcommand("kinds", "list the kinds of data file");

  CLI11_PARSE(app, argc, argv);
  try {
    if (dump->parsed()) {
      std::string text = Dump(in, kind).dump(2) + "\n";
      if (out.empty())
        std::cout << text;
      else
        WriteAll(out, text);
    } else if (build->parsed()) {
      json j;
      try {
        j = json::parse(ReadAll(in));
      } catch (const json::parse_error& e) {
        throw DataError(in + ": " + e.what());
      }
      std::string name = kind.empty() && j.is_object() && j.contains("kind") ? j["kind"].get<std::string>() : kind;
      const DataKind* k = FindKind(name);
      if (!k) throw DataError(in + ": unknown kind \"" + name + "\"");
      try {
        WriteAll(out, k->build(j));
      } catch (const json::exception& e) {
        throw DataError(in + ": " + e.what());
      } catch (const DataError& e) {
        throw DataError(in + ": " + e.what());
      }
    } else if (upgrade->parsed()) {
      const DataKind& k = KindFor(kind, in);
      WriteAll(out, k.build(k.dump(ReadAll(in), in)));
    } else {
      for (const auto& k : Kinds()) std::cout << k.name << "\n";
    }
  } catch (const DataError& e) {
    std::cerr << "tarvik-data: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
