#pragma once
// Game texts (Shift_JIS bytes) in JSON, for the data tool and stages written
// by hand: a JSON string when the text converts to UTF-8 and back unchanged,
// otherwise its bytes as {"sjis": "hex"}.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// What reading does with a JSON string holding characters that Shift_JIS
// cannot hold.
enum class SjisMisfits {
  kRefuse,   // the text is refused
  kReplace,  // each such character becomes "?"
};

nlohmann::ordered_json TextToJson(const std::string& sjis);
// The text's bytes back from either form; nothing for any other value (or a
// misfit character that is refused), with `error` saying why.
std::optional<std::string> TextFromJson(const nlohmann::ordered_json& j, SjisMisfits misfits, std::string& error);
