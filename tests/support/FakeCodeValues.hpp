#pragma once
// A small play for the code language: characters with every status, the
// object slots, both variable tables, the system values, a fixed sequence of
// random values, and a record of the hooks the language calls.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "flow/code/CodeValues.hpp"

struct FakeCodeValues : CodeValues {
  static constexpr int kStatCount = static_cast<int>(CharaStat::DefeatScore) + 1;
  std::map<CodeChara, std::array<int32_t, kStatCount>> charas;
  std::map<CodeObject, CodeChara> slots;  // an object missing here is an empty slot
  std::map<int32_t, int32_t> common, stage;
  std::array<int32_t, 5> system{};
  std::vector<int> randoms{0};  // returned in turn, round and round
  std::size_t nextRandom = 0;
  int deathChecks = 0;
  std::vector<CodeChara> sightRecomputed;
  std::vector<std::string> gauges;  // "CHARA hp|sp DIFFERENCE"

  int32_t& At(CodeChara chara, CharaStat stat) { return charas[chara][static_cast<int>(stat)]; }
  int32_t& At(SystemStat stat) { return system[static_cast<int>(stat)]; }
  std::map<int32_t, int32_t>& Table(CodeTable table) { return table == CodeTable::Common ? common : stage; }

  std::optional<CodeChara> Chara(CodeObject object) override {
    auto it = slots.find(object);
    if (it == slots.end()) return std::nullopt;
    return it->second;
  }
  int32_t Stat(CodeChara chara, CharaStat stat) override { return At(chara, stat); }
  void SetStat(CodeChara chara, CharaStat stat, int32_t value) override { At(chara, stat) = value; }
  int32_t Var(CodeTable table, int32_t number) override { return Table(table)[number]; }
  void SetVar(CodeTable table, int32_t number, int32_t value) override { Table(table)[number] = value; }
  int32_t System(SystemStat stat) override { return At(stat); }
  void SetSystem(SystemStat stat, int32_t value) override { At(stat) = value; }
  int NextRandom() override { return randoms[nextRandom++ % randoms.size()]; }
  void MarkDeathCheck() override { ++deathChecks; }
  void RecomputeSight(CodeChara chara) override { sightRecomputed.push_back(chara); }
  void StartGaugeChange(CodeChara chara, bool sp, int32_t difference) override {
    gauges.push_back(std::to_string(chara) + (sp ? " sp " : " hp ") + std::to_string(difference));
  }
};
