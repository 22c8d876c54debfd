#include "LoadRules.hpp"

namespace {
using nlohmann::json;

struct Walk {
  const std::string& file;
  Findings& findings;

  void Changed(const std::string& record, const std::string& field, const std::string& message) {
    // A command's use time is worked out from the sword list at every load:
    // nothing the author stored is lost.
    if (field == "nUseTime") return;
    // Entry 0 of a list is the empty entry, whatever the file holds there.
    for (const char* first : {"records[0]", "stage.blockPalette[0]", "stage.charaPalette[0]", "stage.itemPalette[0]",
                              "palette.blocks[0]", "palette.charas[0]", "palette.items[0]"})
      if (record.rfind(first, 0) == 0) {
        findings.Add(Severity::Info, "entry-0", {file, record, field},
                     message + " (entry 0 is the empty entry and is cleared at every load)");
        return;
      }
    findings.Add(Severity::Warning, "load-rule", {file, record, field}, message);
  }

  void Compare(const json& a, const json& b, const std::string& record, const std::string& field) {
    if (a == b) return;
    const std::string here = record.empty() ? field : field.empty() ? record : record + "." + field;
    if (a.is_object() && b.is_object()) {
      for (const auto& [key, value] : a.items())
        if (b.contains(key)) Compare(value, b[key], here, key);
      return;
    }
    if (a.is_array() && b.is_array()) {
      if (a.size() != b.size()) {
        // Entries dropped by rule (flows kept only for test plays).
        findings.Add(Severity::Info, "load-rule", {file, record, field},
                     "the file stores " + std::to_string(a.size()) + " entries, the player keeps " +
                         std::to_string(b.size()));
        return;
      }
      for (std::size_t i = 0; i < a.size(); ++i)
        Compare(a[i], b[i], record, field + "[" + std::to_string(i) + "]");
      return;
    }
    Changed(record, field, "stored " + a.dump() + ", the player's load rules make it " + b.dump());
  }
};
}  // namespace

void ReportLoadRuleChanges(const json& stored, const json& loaded, const std::string& file, Findings& findings) {
  Walk{file, findings}.Compare(stored, loaded, "", "");
}
