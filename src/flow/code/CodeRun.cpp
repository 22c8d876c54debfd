#include "flow/code/CodeRun.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Log.hpp"
#include "flow/code/CodeReduce.hpp"

namespace {

constexpr std::string_view kRand = "rand";
constexpr int kMaxNesting = 200;

std::optional<int32_t> Interpret(std::string text, CodeContext& context);

std::size_t MatchingClose(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// 'rand(a,b)': a value from min(a,b) to max(a,b) drawn from the play's generator.
std::optional<int32_t> Rand(std::string_view arguments, CodeContext& context) {
  std::vector<std::string> parts;
  int depth = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == '(') ++depth;
    if (arguments[i] == ')') --depth;
    if (arguments[i] == ',' && depth == 0) {
      parts.emplace_back(arguments.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  parts.emplace_back(arguments.substr(begin));
  if (parts.size() != 2) {
    context.Fail("関数 " + std::string(kRand) + " の引数が不正です！");
    return std::nullopt;
  }
  std::optional<int32_t> a = Interpret(parts[0], context);
  if (!a) return std::nullopt;
  std::optional<int32_t> b = Interpret(parts[1], context);
  if (!b) return std::nullopt;
  // In 64 bits: the span of the widest pair does not fit in 32.
  int64_t lo = std::min(*a, *b);
  int64_t hi = std::max(*a, *b);
  return static_cast<int32_t>(lo + context.values.NextRandom() % (hi - lo + 1));
}

// Replaces every parenthesised part that begins a token, and every call of
// "rand", by its decimal value. Any other "(" stays in the text.
bool Expand(std::string& text, CodeContext& context) {
  std::size_t from = 0;
  for (std::size_t open; (open = text.find('(', from)) != std::string::npos;) {
    std::size_t start = text.rfind(' ', open);
    start = start == std::string::npos ? 0 : start + 1;
    std::string_view name(text.data() + start, open - start);
    std::size_t close = MatchingClose(text, open);
    if (close == std::string::npos) {
      context.Fail(name == kRand ? "関数 " + std::string(kRand) + " で\")\"が見つかりません！" : "\")\"が見つかりません！");
      return false;
    }
    std::string_view inside(text.data() + open + 1, close - open - 1);
    std::optional<int32_t> value;
    if (start == open) {
      value = Interpret(std::string(inside), context);
    } else if (name == kRand) {
      value = Rand(inside, context);
    } else {
      from = open + 1;
      continue;
    }
    if (!value) return false;
    text.replace(start, close + 1 - start, std::to_string(*value));
    // Nothing before `start` changed, so the scan goes on from there.
    from = start;
  }
  return true;
}

std::optional<int32_t> Interpret(std::string text, CodeContext& context) {
  // Each nested part runs one level deeper on the stack: a text nested deeper
  // than any program needs ends the run instead of the game.
  if (context.depth > kMaxNesting) {
    context.Fail("");
    return std::nullopt;
  }
  ++context.depth;
  std::optional<int32_t> value;
  std::vector<CodeToken> tokens;
  if (Expand(text, context) && TokenizeCode(text, context, tokens)) value = ReduceCode(tokens, context);
  --context.depth;
  return value;
}

}  // namespace

CodeOutcome RunCode(std::string_view text, CodeValues& values) {
  CodeOutcome outcome;
  std::optional<CodeChara> self = values.Chara(CodeObject::My);
  if (!self) {
    outcome.fault = CodeFault{};
    return outcome;
  }
  const int32_t hp = values.Stat(*self, CharaStat::Hp);
  const int32_t sp = values.Stat(*self, CharaStat::Sp);
  CodeContext context{values, *self, text, std::nullopt};
  std::optional<int32_t> value = Interpret(std::string(text), context);
  if (!value) {
    outcome.fault = context.fault;
    return outcome;
  }
  outcome.value = *value;
  if (int32_t now = values.Stat(*self, CharaStat::Hp); now != hp) values.StartGaugeChange(*self, false, now - hp);
  if (int32_t now = values.Stat(*self, CharaStat::Sp); now != sp) values.StartGaugeChange(*self, true, now - sp);
  return outcome;
}

void ShowCodeFault(const CodeFault& fault) {
  if (fault.message.empty()) return;
  if (fault.debugOnly)
    DebugBox("%s", fault.message.c_str());
  else
    ErrorBox("%s", fault.message.c_str());
}
