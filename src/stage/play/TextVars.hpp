#pragma once
// Variable references in message texts: "#C12" is common variable 12, "#S3"
// stage variable 3, with an optional format after "_" (a width digit, "P"
// for a plus sign, "Z" for leading zeros) and an optional closing ".".
#include <cstdint>
#include <string>
#include <vector>

// The text (Shift_JIS) with each reference to a variable of the lists
// replaced by its value. A reference that names no variable (no letter, no
// number, a number outside 1..1000 or beyond its list) stays as written.
std::string SubstituteVariables(const std::string& text, const std::vector<int>& common,
                                const std::vector<std::int32_t>& stage);

// One value as a reference formats it: at least `width` places (its own
// digits when wider, at most ten), leading zeros kept or turned into spaces,
// and the sign in front.
std::string FormatVariable(std::int32_t v, int width, bool plus, bool zeros);
