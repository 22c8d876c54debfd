#pragma once
// Splitting an expanded program text into tokens and classifying each: an
// operator, a variable, a character or system status, or a constant. Operands
// read their value as they are classified, so every value of a text is read
// before any of its assignments takes effect.
#include <cstdint>
#include <string_view>
#include <vector>

#include "flow/code/CodeContext.hpp"

struct CodeOperand {
  enum class Kind : uint8_t { Constant, Variable, Status, System };
  Kind kind = Kind::Constant;
  int32_t value = 0;
  CodeTable table = CodeTable::Common;  // Variable
  int32_t number = 0;                   // Variable
  CodeChara chara = 0;                  // Status
  CharaStat stat = CharaStat::V1;       // Status
  SystemStat system = SystemStat::Time; // System
};

struct CodeToken {
  char op = 0;  // the operator, or 0 for an operand
  CodeOperand operand;
};

// False when the text names an unknown object, an empty target slot or a
// character status of "sys" (the fault is in `context`).
bool TokenizeCode(std::string_view text, CodeContext& context, std::vector<CodeToken>& tokens);
