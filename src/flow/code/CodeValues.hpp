#pragma once
// What the code language reads and writes in the play: the statuses of its
// characters, the common and stage variables, the system values and the play's
// random generator. The play implements this; the language itself keeps no state.
#include <cstdint>
#include <optional>

// The object written before a status name with a dot ("my.", "tg2.", "sys.").
enum class CodeObject : uint8_t { My, Target1, Target2, Target3, Target4, Hero, System };

// A character's statuses the code names ("v1" to "v8", "hp", ... "getsc").
enum class CharaStat : uint8_t {
  V1, V2, V3, V4, V5, V6, V7, V8,
  Hp, Sp, MaxHp, MaxSp, CharaId, Z, Mark, Sight,
  Power, Impact, Defence, ImpactResist, Stop, DefeatScore,
};

// The play's values the code names ("time", "scrlx", "scrly", "score", "life").
enum class SystemStat : uint8_t { Time, ScrollX, ScrollY, Score, Life };

enum class CodeTable : uint8_t { Common, Stage };

// A character of the play, as the play identifies it.
using CodeChara = int;

class CodeValues {
 public:
  virtual ~CodeValues() = default;
  // The character an object names: My is the executing character, Hero the
  // hero; nothing for an empty target slot. Never asked for System.
  virtual std::optional<CodeChara> Chara(CodeObject object) = 0;
  virtual int32_t Stat(CodeChara chara, CharaStat stat) = 0;
  // Stores a value already clamped to the status's range.
  virtual void SetStat(CodeChara chara, CharaStat stat, int32_t value) = 0;
  // Variable number `number` of a table (any number: the play checks it).
  virtual int32_t Var(CodeTable table, int32_t number) = 0;
  virtual void SetVar(CodeTable table, int32_t number, int32_t value) = 0;
  // A system value as the code reads it (unlimited lives read as the play's
  // options say).
  virtual int32_t System(SystemStat stat) = 0;
  // Stores a clamped system value: a scroll speed also updates the view's
  // auto-scroll; unlimited lives stay unlimited.
  virtual void SetSystem(SystemStat stat, int32_t value) = 0;
  // The next value, 0 to 32767, of the play's random generator.
  virtual int NextRandom() = 0;
  // A character other than the executing one was brought below 1 HP.
  virtual void MarkDeathCheck() = 0;
  // A character's sight range changed: its sight data is recomputed.
  virtual void RecomputeSight(CodeChara chara) = 0;
  // The executing character's HP (or SP) changed by `difference` in one run.
  virtual void StartGaugeChange(CodeChara chara, bool sp, int32_t difference) = 0;
};
