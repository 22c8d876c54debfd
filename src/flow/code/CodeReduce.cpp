/*
 * Evaluates a classified token list in three left-to-right passes, each folding one operator group
 * into single constant tokens, so the list shrinks pass by pass. Arithmetic wraps to 32 bits.
 * Assignments clamp to the target's range and write through the context's CodeValues, with
 * follow-up effects for some statuses. A fault is stored in the context and ends evaluation with
 * no value.
 */
#include "flow/code/CodeReduce.hpp"

#include <string_view>

#include "core/Text.hpp"
#include "flow/code/CodeNames.hpp"

namespace {

// Keeps the low 32 bits as a two's complement value, so 2147483647 + 1 gives -2147483648.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

std::optional<int32_t> Arithmetic(char op, int32_t a, int32_t b, CodeContext& context) {
  switch (op) {
    case '+': return Wrap(int64_t{a} + b);
    case '-': return Wrap(int64_t{a} - b);
    case '*': return Wrap(int64_t{a} * b);
    default: break;
  }
  if (b == 0) {
    context.Fail("0除算が行われました！(" + SjisToUtf8(std::string(context.program)) + ")");
    return std::nullopt;
  }
  // The smallest value divided by -1 wraps around instead of trapping.
  if (b == -1) return op == '/' ? Wrap(-int64_t{a}) : 0;
  // C++ division truncates toward zero: -7 / 2 gives -3 and -7 % 2 gives -1.
  return op == '/' ? a / b : a % b;
}

// Keeps a character's HP (or SP) within 0..its new maximum.
void ClampToMaximum(CodeValues& values, CodeChara chara, CharaStat stat, int32_t maximum) {
  int32_t now = values.Stat(chara, stat);
  int32_t clamped = ClampCode(now, 0, maximum);
  if (clamped != now) values.SetStat(chara, stat, clamped);
}

int32_t AssignStat(CodeChara chara, CharaStat stat, int32_t value, CodeContext& context) {
  CodeValues& values = context.values;
  StatRange range = RangeOf(stat);
  // HP and SP are clamped to the character's current maximum in place of the table's 0 bound; a
  // maximum below 0 leaves 0.
  if (stat == CharaStat::Hp) range.hi = values.Stat(chara, CharaStat::MaxHp);
  if (stat == CharaStat::Sp) range.hi = values.Stat(chara, CharaStat::MaxSp);
  value = ClampCode(value, range.lo, range.hi);
  values.SetStat(chara, stat, value);
  switch (stat) {
    case CharaStat::Hp:
      // Only another character dropping below 1 HP requests a death check.
      if (chara != context.self && value < 1) values.MarkDeathCheck();
      break;
    case CharaStat::MaxHp:
      // The new maximum is already stored, so HP above it is lowered: HP 50 with mhp set to 30
      // becomes 30.
      ClampToMaximum(values, chara, CharaStat::Hp, value);
      break;
    case CharaStat::MaxSp:
      ClampToMaximum(values, chara, CharaStat::Sp, value);
      break;
    case CharaStat::Sight:
      if (values.Chara(CodeObject::Hero) != chara) values.RecomputeSight(chara);
      break;
    default:
      break;
  }
  return value;
}

// Stores `value` clamped to the left operand's range; the result is the value stored.
int32_t Assign(const CodeOperand& left, int32_t value, CodeContext& context) {
  switch (left.kind) {
    case CodeOperand::Kind::Variable:
      value = ClampCode(value, kCodeVarMin, kCodeVarMax);
      context.values.SetVar(left.table, left.number, value);
      return value;
    case CodeOperand::Kind::System: {
      StatRange range = RangeOf(left.system);
      value = ClampCode(value, range.lo, range.hi);
      context.values.SetSystem(left.system, value);
      return value;
    }
    default:
      return AssignStat(left.chara, left.stat, value, context);
  }
}

}  // namespace

std::optional<int32_t> ReduceCode(std::vector<CodeToken>& tokens, CodeContext& context) {
  constexpr std::string_view kPasses[] = {"*/%", "+-", "="};
  std::optional<int32_t> last;
  std::vector<CodeToken> left;
  for (std::string_view pass : kPasses) {
    // One walk from the left: an operation's result stands where its left
    // operand stood, and no operator of the pass is left before it, so the
    // walk goes on after its right operand as a fresh scan would.
    left.clear();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const CodeToken& token = tokens[i];
      if (!token.op || pass.find(token.op) == std::string_view::npos) {
        left.push_back(token);
        continue;
      }
      // Each operator needs an operand on both sides. A missing operand, or two operators in a row
      // such as "3 + * 4", ends the run with a debug-only fault.
      if (left.empty() || left.back().op || i + 1 == tokens.size() || tokens[i + 1].op) {
        context.Fail("演算子のエラー（未定義？）", true);
        return std::nullopt;
      }
      const CodeOperand& target = left.back().operand;
      int32_t right = tokens[++i].operand.value;
      std::optional<int32_t> result;
      if (token.op != '=') {
        result = Arithmetic(token.op, target.value, right, context);
        if (!result) return std::nullopt;
      } else if (target.kind == CodeOperand::Kind::Constant) {
        context.Fail("代入先が不正です！");
        return std::nullopt;
      } else {
        result = Assign(target, right, context);
      }
      // The result becomes a constant, so in "C1 = C2 = 3" the second "=" finds a constant on its
      // left and the run faults.
      left.back() = CodeToken{0, CodeOperand{.value = *result}};
      last = result;
    }
    tokens.swap(left);
  }
  if (last) return last;
  // With no operation at all, a single operand gives its own value; anything else, such as an
  // empty text or "3 4", gives 0.
  return tokens.size() == 1 ? tokens[0].operand.value : 0;
}
