#pragma once
// What the player's load rules change in a data file: the file dumped as
// stored and as the player holds it once loaded (the data tool's own two
// dumps), compared value by value. Every difference is a stored value the
// player silently replaces (an index outside its list reset, an entry 0
// cleared, a palette reference repaired).
#include <nlohmann/json.hpp>
#include <string>

#include "Findings.hpp"

// Adds one finding per differing value (and one per list whose length
// changed) of the two dumps of `file`: a warning, or a note for entry 0 of a
// list (the empty entry, cleared at every load). Values the load works out
// afresh (a command's use time) are left out.
void ReportLoadRuleChanges(const nlohmann::json& stored, const nlohmann::json& loaded, const std::string& file,
                           Findings& findings);
