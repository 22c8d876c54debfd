#pragma once
// The state of one run of a program text: the play's values, the executing
// character, the whole text (for messages) and the fault that ended the run.
#include <optional>
#include <string>
#include <string_view>

#include "flow/code/CodeValues.hpp"

struct CodeFault {
  std::string message;     // UTF-8; empty when the run ends without a message
  bool debugOnly = false;  // shown only while the error channel is on
};

struct CodeContext {
  CodeValues& values;
  CodeChara self;                // "my"
  std::string_view program;      // the whole text as written (Shift_JIS)
  std::optional<CodeFault> fault;

  void Fail(std::string message, bool debugOnly = false) { fault = CodeFault{std::move(message), debugOnly}; }
};
