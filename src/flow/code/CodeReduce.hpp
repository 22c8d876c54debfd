#pragma once
// Evaluating a token list: "*", "/" and "%" first, then "+" and "-", then "=";
// within a pass the leftmost operator is applied first.
#include <cstdint>
#include <optional>
#include <vector>

#include "flow/code/CodeTokens.hpp"

// The result of the last operation (with none, the value of a lone operand,
// else 0), or nothing after a fault. Assignments made before a fault stay.
std::optional<int32_t> ReduceCode(std::vector<CodeToken>& tokens, CodeContext& context);
