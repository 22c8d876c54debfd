// Program texts of the code language from arbitrary bytes, run over a small
// play: a run ends with a value or a fault, never a crash, and every value it
// stores lies within the range of where it goes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../tests/support/FakeCodeValues.hpp"
#include "flow/code/CodeNames.hpp"
#include "flow/code/CodeRun.hpp"

namespace {
struct CheckedPlay : FakeCodeValues {
  void SetStat(CodeChara chara, CharaStat stat, int32_t value) override {
    StatRange range = RangeOf(stat);
    if (stat == CharaStat::Hp) range = {0, At(chara, CharaStat::MaxHp)};
    if (stat == CharaStat::Sp) range = {0, At(chara, CharaStat::MaxSp)};
    if (value < range.lo || value > range.hi) __builtin_trap();
    FakeCodeValues::SetStat(chara, stat, value);
  }
  void SetVar(CodeTable table, int32_t number, int32_t value) override {
    if (value < kCodeVarMin || value > kCodeVarMax) __builtin_trap();
    FakeCodeValues::SetVar(table, number, value);
  }
  void SetSystem(SystemStat stat, int32_t value) override {
    StatRange range = RangeOf(stat);
    if (value < range.lo || value > range.hi) __builtin_trap();
    FakeCodeValues::SetSystem(stat, value);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckedPlay play;
  play.slots = {{CodeObject::My, 1}, {CodeObject::Target1, 2}, {CodeObject::Hero, 3}};
  for (CodeChara c : {1, 2, 3}) {
    play.At(c, CharaStat::MaxHp) = 100;
    play.At(c, CharaStat::Hp) = 50;
    play.At(c, CharaStat::MaxSp) = 10;
  }
  play.randoms = {0, 32767, 12345};
  // Twice: the second run reads what the first one stored.
  for (int run = 0; run < 2; ++run) {
    CodeOutcome outcome = RunCode(std::string_view(reinterpret_cast<const char*>(data), size), play);
    if (outcome.fault && outcome.fault->debugOnly && outcome.fault->message.empty()) __builtin_trap();
  }
  return 0;
}
