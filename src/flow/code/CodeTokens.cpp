#include "flow/code/CodeTokens.hpp"

#include "core/Text.hpp"
#include "flow/code/CodeNames.hpp"

namespace {

// Classifies one finished token written after `object`.
bool Classify(std::string_view token, CodeObject object, CodeContext& context, CodeToken& out) {
  out = {};
  if (char op = CodeOperator(token)) {
    out.op = op;
    return true;
  }
  std::optional<CodeChara> chara;
  if (object != CodeObject::System) {
    chara = object == CodeObject::My ? std::optional(context.self) : context.values.Chara(object);
    if (!chara) {
      context.Fail("");  // an empty target slot ends the run silently
      return false;
    }
  }
  CodeOperand& operand = out.operand;
  if (token[0] == 'C' || token[0] == 'S') {
    operand.kind = CodeOperand::Kind::Variable;
    operand.table = token[0] == 'C' ? CodeTable::Common : CodeTable::Stage;
    operand.number = ReadCodeConstant(token.substr(1));
    operand.value = context.values.Var(operand.table, operand.number);
  } else if (auto stat = CharaStatNamed(token)) {
    if (!chara) {
      // "sys" has no character statuses.
      context.Fail("オブジェクトの設定エラー!", true);
      return false;
    }
    operand.kind = CodeOperand::Kind::Status;
    operand.chara = *chara;
    operand.stat = *stat;
    operand.value = context.values.Stat(*chara, *stat);
  } else if (auto system = SystemStatNamed(token)) {
    operand.kind = CodeOperand::Kind::System;
    operand.system = *system;
    operand.value = context.values.System(*system);
  } else {
    operand.value = ReadCodeConstant(token);
  }
  return true;
}

}  // namespace

bool TokenizeCode(std::string_view text, CodeContext& context, std::vector<CodeToken>& tokens) {
  // Tokens are split at spaces only. Inside a token each "." ends an object
  // name; the object applies to the next finished token only.
  CodeObject object = CodeObject::My;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end;
    for (std::size_t dot; (dot = word.find('.')) != std::string_view::npos; word.remove_prefix(dot + 1)) {
      std::string_view name = word.substr(0, dot);
      auto named = CodeObjectNamed(name);
      if (!named) {
        context.Fail("オブジェクト \"" + SjisToUtf8(std::string(name)) + ".\" が認識できません！");
        return false;
      }
      object = *named;
    }
    if (word.empty()) continue;  // "tg1. hp": the object waits for the next token
    CodeToken token;
    if (!Classify(word, object, context, token)) return false;
    tokens.push_back(token);
    object = CodeObject::My;
  }
  return true;
}
