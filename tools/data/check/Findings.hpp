#pragma once
// What `tarvik-data check` found in a game folder: each finding names the
// file, the record and the field that lead to it, with a severity. Shown as
// text for people (grouped by kind, counted, coloured on a terminal) or as
// JSON for tools; the exit status follows the worst severity.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

enum class Severity { Info, Warning, Error };

struct Finding {
  Severity severity = Severity::Error;
  std::string kind;     // a stable word: "missing", "spelling", "refused", ...
  std::string file;     // the file that refers (or the file itself), UTF-8
  std::string record;   // the record within it ("records[3]", "charas[2].flows[0].cmds[4]")
  std::string field;    // the field of that record ("file", "sText")
  std::string message;  // what is wrong, UTF-8
};

// Where a reference comes from.
struct Referrer {
  std::string file, record, field;
};

class Findings {
 public:
  void Add(Severity severity, std::string kind, const Referrer& at, std::string message);
  const std::vector<Finding>& All() const { return all_; }
  // 0 clean (information only), 1 warnings, 2 errors.
  int ExitStatus() const;

 private:
  std::vector<Finding> all_;
};

const char* SeverityName(Severity s);
// Grouped by kind (errors first), each group counted, then a summary line.
std::string FindingsText(const Findings& findings, bool colour);
nlohmann::json FindingsJson(const Findings& findings);
