/*
 * Converts game texts between Shift_JIS bytes and JSON, and back. A text becomes a UTF-8 string
 * when converting it back gives the same bytes; otherwise it becomes a {"sjis": hex} object.
 */
#include "core/JsonText.hpp"

#include "core/Text.hpp"

nlohmann::ordered_json TextToJson(const std::string& sjis) {
  std::string utf8 = SjisToUtf8(sjis);
  // The round trip catches bytes that do not convert unchanged, such as a stray lead byte that
  // turns into U+FFFD and would come back as "?".
  if (Utf8ToSjis(utf8) == sjis) return utf8;
  return nlohmann::ordered_json{{"sjis", BytesToHex(sjis)}};
}

std::optional<std::string> TextFromJson(const nlohmann::ordered_json& j, SjisMisfits misfits, std::string& error) {
  if (j.is_string()) {
    const auto& utf8 = j.get_ref<const std::string&>();
    std::string sjis = Utf8ToSjis(utf8);
    // With kReplace, the characters that do not fit stay as "?" and no error is set.
    if (misfits == SjisMisfits::kRefuse && SjisToUtf8(sjis) != utf8) {
      error = "text has characters that Shift_JIS cannot hold";
      return std::nullopt;
    }
    return sjis;
  }
  if (j.is_object() && j.size() == 1 && j.contains("sjis") && j["sjis"].is_string()) {
    auto bytes = HexToBytes(j["sjis"].get<std::string>());
    if (!bytes) error = "not an even run of hexadecimal digits";
    return bytes;
  }
  error = "a text is expected (a string or {\"sjis\": hex})";
  return std::nullopt;
}
