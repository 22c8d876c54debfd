#pragma once
// Running a program text of the command "コードの実行" for its character: the
// text is expanded (parentheses and "rand"), split into tokens and evaluated
// anew on every run. Assignments go straight into the play's values.
#include <cstdint>
#include <optional>
#include <string_view>

#include "flow/code/CodeContext.hpp"

struct CodeOutcome {
  int32_t value = 0;               // the result of the last operation
  std::optional<CodeFault> fault;  // set when the run ended early
};

// Runs `text` (Shift_JIS) with the character `values` gives as "my". When it
// ends without a fault and that character's HP or SP changed, the gauge change
// is started with the difference.
CodeOutcome RunCode(std::string_view text, CodeValues& values);

// The error box for a fault ("エラー"); a silent fault shows nothing.
void ShowCodeFault(const CodeFault& fault);
