#include "flow/code/CodeRun.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Log.hpp"
#include "flow/code/CodeReduce.hpp"

namespace {

constexpr std::string_view kRand = "rand";
// Deeper parentheses than any program needs end the run with a message: each
// level that is run is one level deeper on the stack.
constexpr std::size_t kMaxNesting = 200;
constexpr std::uint32_t kUnmatched = UINT32_MAX;

// One run over a program text. Its parentheses are matched once, so every
// part of the text is expanded by exactly one level and no level scans ahead
// for a ")": the work grows with the length of the text, not its square.
class Expander {
 public:
  Expander(std::string_view text, CodeContext& context) : text_(text), context_(context) {}

  std::optional<int32_t> Run() {
    if (!MatchParentheses()) return std::nullopt;
    return Interpret(0, text_.size());
  }

 private:
  // close_[i] is the position of the ")" that closes the "(" at i, or
  // kUnmatched. A ")" closes the nearest open "(" before it, as counting the
  // nesting forward from each "(" finds it; a ")" with no "(" open is text.
  bool MatchParentheses() {
    close_.assign(text_.size(), kUnmatched);
    std::vector<std::uint32_t> open;
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] == '(') {
        if (open.size() == kMaxNesting) {
          context_.Fail("括弧の入れ子が深すぎます！");
          return false;
        }
        open.push_back(static_cast<std::uint32_t>(i));
      } else if (text_[i] == ')' && !open.empty()) {
        close_[open.back()] = static_cast<std::uint32_t>(i);
        open.pop_back();
      }
    }
    return true;
  }

  // Steps A to C for text_[begin, end). Inside a matched pair every "(" is
  // matched within the pair, so a part never reaches past its own end.
  std::optional<int32_t> Interpret(std::size_t begin, std::size_t end) {
    std::string expanded;
    if (!Expand(begin, end, expanded)) return std::nullopt;
    std::vector<CodeToken> tokens;
    if (!TokenizeCode(expanded, context_, tokens)) return std::nullopt;
    return ReduceCode(tokens, context_);
  }

  // Replaces every parenthesised part that begins a token, and every call of
  // "rand", by its decimal value, in text order; any other "(" stays. The
  // token a "(" belongs to is read from the text as expanded so far, which is
  // what a scan restarted from the beginning would see.
  bool Expand(std::size_t begin, std::size_t end, std::string& out) {
    out.reserve(end - begin);
    std::size_t token = 0;  // where the current token begins in `out`
    for (std::size_t i = begin; i < end;) {
      const char c = text_[i];
      if (c != '(') {
        out.push_back(c);
        if (c == ' ') token = out.size();
        ++i;
        continue;
      }
      const std::string_view name(out.data() + token, out.size() - token);
      const std::uint32_t close = close_[i];
      if (close == kUnmatched) {
        context_.Fail(name == kRand ? "関数 " + std::string(kRand) + " で\")\"が見つかりません！" : "\")\"が見つかりません！");
        return false;
      }
      std::optional<int32_t> value;
      if (name.empty()) {
        value = Interpret(i + 1, close);
      } else if (name == kRand) {
        value = Rand(i + 1, close);
      } else {
        out.push_back(c);
        ++i;
        continue;
      }
      if (!value) return false;
      out.resize(token);
      out += std::to_string(*value);
      i = close + 1;
    }
    return true;
  }

  // 'rand(a,b)': a value from min(a,b) to max(a,b) drawn from the play's
  // generator. The arguments are split at the commas outside parentheses.
  std::optional<int32_t> Rand(std::size_t begin, std::size_t end) {
    std::size_t bounds[3];
    std::size_t count = 0;
    std::size_t from = begin;
    for (std::size_t i = begin; i < end; ++i) {
      if (text_[i] == '(') {
        i = close_[i];
      } else if (text_[i] == ',') {
        if (count == 2) return BadArguments();
        bounds[count++] = i;
      }
    }
    if (count != 1) return BadArguments();
    bounds[1] = end;
    std::optional<int32_t> a = Interpret(from, bounds[0]);
    if (!a) return std::nullopt;
    std::optional<int32_t> b = Interpret(bounds[0] + 1, bounds[1]);
    if (!b) return std::nullopt;
    // In 64 bits: the span of the widest pair does not fit in 32.
    int64_t lo = std::min(*a, *b);
    int64_t hi = std::max(*a, *b);
    return static_cast<int32_t>(lo + context_.values.NextRandom() % (hi - lo + 1));
  }

  std::optional<int32_t> BadArguments() {
    context_.Fail("関数 " + std::string(kRand) + " の引数が不正です！");
    return std::nullopt;
  }

  std::string_view text_;
  CodeContext& context_;
  std::vector<std::uint32_t> close_;
};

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
  std::optional<int32_t> value = Expander(text, context).Run();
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
