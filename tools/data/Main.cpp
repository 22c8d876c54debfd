// tarvik-data: every data file of a game as JSON and back.
//   tarvik-data dump FILE [--kind K] [-o OUT.json] [--as-loaded [--game-dir DIR] [--screen WxH]]
//   tarvik-data build JSON OUT [--kind K]
//   tarvik-data upgrade IN OUT [--kind K]
//   tarvik-data kinds
//   tarvik-data check GAME_DIR [--json]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "Kinds.hpp"
#include "check/CheckGame.hpp"
#include "core/FileRead.hpp"
#include "platform/Files.hpp"
#include "platform/Terminal.hpp"

namespace {
// The paths given to the tool are the user's own: taken from where it runs,
// ".." and links included (relative paths would be read as game paths,
// beneath the current folder).
std::string UsersPath(const std::string& path) {
  std::error_code ec;
  const auto abs = std::filesystem::absolute(path, ec);
  return ec ? path : abs.string();
}

std::string ReadAll(const std::string& path, FileKind kind) {
  std::string bytes;
  if (!ReadWholeFile(UsersPath(path), kind, bytes)) throw DataError(path + ": cannot be read");
  return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::string error;
  if (!platform::WriteFileAtomic(UsersPath(path), bytes, error)) throw DataError(error);
}

const DataKind& KindFor(const std::string& given, const std::string& path) {
  const DataKind* k = given.empty() ? DetectKind(path) : FindKind(given);
  if (k) return *k;
  if (!given.empty()) throw DataError("unknown kind \"" + given + "\" (see tarvik-data kinds)");
  throw DataError(path + ": the kind cannot be told from the name; give it with --kind");
}

// A data file is read with the cap of the largest kind of data file.
std::string ReadDataFile(const std::string& path) { return ReadAll(path, FileKind::Stage); }

json Dump(const std::string& path, const std::string& kind, const DumpMode& mode, const std::string& gameDir) {
  const DataKind& k = KindFor(kind, path);
  std::string bytes = ReadDataFile(path);
  if (mode.asLoaded) {
    // The load rules read their context (database, palette, System.dat) from the game folder.
    std::string error;
    if (!platform::ChangeDir(gameDir, error)) throw DataError(gameDir + ": " + error);
  }
  return k.dump(bytes, path, mode);
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Converts the data files of a game to JSON and back."};
  app.require_subcommand(1);
  std::string kind, in, out, gameDir = ".", screen;
  DumpMode mode;

  auto* dump = app.add_subcommand("dump", "print a data file as JSON");
  dump->add_option("FILE", in, "the data file")->required();
  dump->add_option("-o,--output", out, "write the JSON to this file instead of the standard output");
  dump->add_option("--kind", kind, "the kind of file, when its name does not tell");
  dump->add_flag("--as-loaded", mode.asLoaded, "show the values the player holds after its load rules");
  dump->add_option("--game-dir", gameDir, "the game folder the load rules take their context from (with --as-loaded)");
  dump->add_option("--screen", screen, "the screen size WxH the window position is kept on (with --as-loaded)");

  auto* build = app.add_subcommand("build", "write a data file from its JSON");
  build->add_option("JSON", in, "the JSON made by dump")->required();
  build->add_option("OUT", out, "the data file to write")->required();
  build->add_option("--kind", kind, "the kind of file, when the JSON does not say");

  auto* upgrade = app.add_subcommand("upgrade", "read a data file of any version and write the current version");
  upgrade->add_option("IN", in, "the data file to read")->required();
  upgrade->add_option("OUT", out, "the data file to write")->required();
  upgrade->add_option("--kind", kind, "the kind of file, when its name does not tell");

  app.add_subcommand("kinds", "list the kinds of data file");

  bool asJson = false;
  auto* check = app.add_subcommand("check", "check a game folder: files, references, names, flows and code texts "
                                            "(exit status 0 clean, 1 warnings, 2 errors)");
  check->add_option("GAME_DIR", gameDir, "the game folder")->required();
  check->add_flag("--json", asJson, "print the findings as JSON");

  CLI11_PARSE(app, argc, argv);
  try {
    if (dump->parsed()) {
      if (!screen.empty() && std::sscanf(screen.c_str(), "%dx%d", &mode.screenWidth, &mode.screenHeight) != 2)
        throw DataError("--screen: WxH is expected, not \"" + screen + "\"");
      // A relative output path is taken from the starting folder, whatever folder the dump moves to.
      if (!out.empty()) out = std::filesystem::absolute(out).string();
      std::string text = Dump(in, kind, mode, gameDir).dump(2) + "\n";
      if (out.empty())
        std::cout << text;
      else
        WriteAll(out, text);
    } else if (build->parsed()) {
      json j;
      try {
        j = json::parse(ReadAll(in, FileKind::DataJson));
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
    } else if (check->parsed()) {
      Findings findings;
      CheckGame(gameDir, findings);
      if (asJson)
        std::cout << FindingsJson(findings).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
      else
        std::cout << FindingsText(findings, platform::StdoutIsTerminal());
      return findings.ExitStatus();
    } else if (upgrade->parsed()) {
      const DataKind& k = KindFor(kind, in);
      WriteAll(out, k.build(k.dump(ReadDataFile(in), in, DumpMode{})));
    } else {
      for (const auto& k : Kinds()) std::cout << k.name << "\n";
    }
  } catch (const DataError& e) {
    std::cerr << "tarvik-data: " << e.what() << "\n";
    return check->parsed() ? 2 : 1;
  }
  return 0;
}
