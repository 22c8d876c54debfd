// "コードの実行": the command's text run by the code language over the
// play's values, anew on every tick of its use time.
#include <string>
#include <utility>

#include "flow/code/CodeRun.hpp"
#include "stage/flows/CmdObjects.hpp"
#include "stage/flows/Statuses.hpp"

namespace {

// The code language's view of the play: characters by id, statuses and
// system values through the same reads and writes as the status commands.
class PlayCodeValues final : public CodeValues {
 public:
  PlayCodeValues(cPlay& play, cChara& self) : play_(play), self_(self) {}

  std::optional<CodeChara> Chara(CodeObject object) override {
    const cChara* c = nullptr;
    switch (object) {
      case CodeObject::My:
        c = &self_;
        break;
      case CodeObject::Hero:
        c = play_.Hero();
        break;
      case CodeObject::System:
        break;
      default:
        c = ObjectChara(play_, self_, static_cast<int>(object) - static_cast<int>(CodeObject::Target1) + 1);
        break;
    }
    if (!c) return std::nullopt;
    return c->nId;
  }
  int32_t Stat(CodeChara chara, CharaStat stat) override {
    const cChara* c = play_.FindChara(chara);
    if (!c) return 0;
    auto [status, index] = StatusOf(stat);
    return static_cast<int32_t>(ReadCharaStatus(*c, status, index).value_or(0));
  }
  void SetStat(CodeChara chara, CharaStat stat, int32_t value) override {
    cChara* c = play_.FindChara(chara);
    if (!c) return;
    auto [status, index] = StatusOf(stat);
    StoreCharaStatus(*c, status, index, value);
  }
  int32_t Var(CodeTable table, int32_t number) override {
    const int* slot = VariableSlot(play_, TableOf(table), number);
    return slot ? *slot : 0;
  }
  void SetVar(CodeTable table, int32_t number, int32_t value) override {
    if (int* slot = VariableSlot(play_, TableOf(table), number)) *slot = value;
  }
  int32_t System(SystemStat stat) override {
    return static_cast<int32_t>(ReadSystemStatus(play_, static_cast<int>(stat)).value_or(0));
  }
  void SetSystem(SystemStat stat, int32_t value) override { StoreSystemStatus(play_, static_cast<int>(stat), value); }
  int NextRandom() override { return play_.random.Draw(); }
  void MarkDeathCheck() override { play_.bHpCheckRequest = true; }
  // Sight is read from the record wherever it is used: nothing to recompute.
  void RecomputeSight(CodeChara) override {}
  void StartGaugeChange(CodeChara chara, bool sp, int32_t difference) override {
    // Only HP has a gauge over the character.
    if (cChara* c = play_.FindChara(chara); c && !sp) play_.ShowHpGauge(*c, difference);
  }

 private:
  cPlay& play_;
  cChara& self_;

  static int TableOf(CodeTable table) { return table == CodeTable::Common ? 0 : 1; }
  // The status number and character-variable index of a code name.
  static std::pair<int, int> StatusOf(CharaStat stat) {
    const int n = static_cast<int>(stat);
    if (stat <= CharaStat::V8) return {kStatVar, n - static_cast<int>(CharaStat::V1) + 1};
    return {n - static_cast<int>(CharaStat::Hp) + kStatHp, 0};
  }
};

}  // namespace

int CmdRunCode(CmdCall& call) {
  PlayCodeValues values(call.play, call.self);
  CodeOutcome outcome = RunCode(call.cmd.sText, values);
  if (!outcome.fault || outcome.fault->message.empty()) return 0;
  // A faulty text would show its box on every tick it runs: once per text
  // and message is enough.
  std::string key = call.cmd.sText + '\n' + outcome.fault->message;
  if (!call.play.flowCursor.reportedCode.insert(std::move(key)).second) return 0;
  if (outcome.fault->debugOnly)
    ShowCodeFault(*outcome.fault);
  else
    call.play.Services().ShowBox(outcome.fault->message);
  return 0;
}
