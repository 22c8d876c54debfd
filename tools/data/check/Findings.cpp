/*
 * Keeps findings in the order they are added and renders them. ExitStatus takes the highest
 * severity value. FindingsText groups findings by severity and kind, with a header line and count
 * for each group. FindingsJson lists them flat with totals, and both renderings index their counts
 * by the enum value, from Info 0 to Error 2.
 */
#include "Findings.hpp"

#include <algorithm>
#include <map>

void Findings::Add(Severity severity, std::string kind, const Referrer& at, std::string message) {
  all_.push_back({severity, std::move(kind), at.file, at.record, at.field, std::move(message)});
}

int Findings::ExitStatus() const {
  int status = 0;
  // Severity's values 0, 1 and 2 double as the exit status; with no findings the status is 0.
  for (const Finding& f : all_) status = std::max(status, static_cast<int>(f.severity));
  return status;
}

const char* SeverityName(Severity s) {
  switch (s) {
    case Severity::Info: return "info";
    case Severity::Warning: return "warning";
    // Any value other than Info or Warning is named an error.
    default: return "error";
  }
}

namespace {
const char* Colour(Severity s) {
  switch (s) {
    case Severity::Info: return "\x1b[36m";
    case Severity::Warning: return "\x1b[33m";
    default: return "\x1b[31m";
  }
}

std::string Place(const Finding& f) {
  std::string p = f.file;
  if (!f.record.empty()) p += " " + f.record;
  // The field follows the record after '.', or the file after a space when there is no record:
  // "a.dat records[3].file" or "a.dat file".
  if (!f.field.empty()) p += (f.record.empty() ? " " : ".") + f.field;
  return p;
}
}  // namespace

std::string FindingsText(const Findings& findings, bool colour) {
  // Groups by kind, the most severe first; within a group the order found.
  std::map<std::pair<int, std::string>, std::vector<const Finding*>> groups;
  int counts[3] = {0, 0, 0};
  for (const Finding& f : findings.All()) {
    // The negated severity sorts Error (-2) before Warning (-1) and Info (0) in the map, and ties
    // sort by kind.
    groups[{-static_cast<int>(f.severity), f.kind}].push_back(&f);
    ++counts[static_cast<int>(f.severity)];
  }
  const std::string reset = colour ? "\x1b[0m" : "";
  std::string out;
  for (const auto& [key, list] : groups) {
    // Negating the key again recovers the severity.
    const Severity s = static_cast<Severity>(-key.first);
    out += (colour ? Colour(s) : "") + std::string(SeverityName(s)) + ": " + key.second + " (" +
           std::to_string(list.size()) + ")" + reset + "\n";
    for (const Finding* f : list) out += "  " + Place(*f) + ": " + f->message + "\n";
  }
  out += std::to_string(counts[2]) + " errors, " + std::to_string(counts[1]) + " warnings, " +
         std::to_string(counts[0]) + " notes\n";
  return out;
}

nlohmann::json FindingsJson(const Findings& findings) {
  nlohmann::json list = nlohmann::json::array();
  int counts[3] = {0, 0, 0};
  for (const Finding& f : findings.All()) {
    list.push_back({{"severity", SeverityName(f.severity)},
                    {"kind", f.kind},
                    {"file", f.file},
                    {"record", f.record},
                    {"field", f.field},
                    {"message", f.message}});
    ++counts[static_cast<int>(f.severity)];
  }
  return {{"findings", list},
          {"errors", counts[2]},
          {"warnings", counts[1]},
          {"notes", counts[0]},
          {"status", findings.ExitStatus()}};
}
