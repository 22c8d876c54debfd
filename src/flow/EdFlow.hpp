#pragma once
// Flows and commands as stored: cEdFlow (trigger, conditions, key sequence and
// commands) and cEdCmd (one command with its sub-records, embedded flows and
// parameters). A command shares its sub-records with its copies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flow/CmdKinds.hpp"
#include "flow/EdCond.hpp"
#include "flow/EdMove.hpp"
#include "flow/EdShot.hpp"

class cEdFlow;

class cEdCmd : public cFieldRecord {
 public:
  std::int8_t bItemCmd = 0;
  std::int8_t nKind = 0;
  std::int16_t nUseTime = 0;
  std::int16_t nUseTimeClone = 0;
  std::int8_t bNoWait = 0;
  std::int16_t nSound = 0;
  std::int8_t bSoundOnScreen = 0;
  std::int16_t nLeadAnim = 0;
  std::string sText;

  std::shared_ptr<cEdMove> move;
  std::shared_ptr<cEdShot> shot;
  std::shared_ptr<cCondList> condList;
  // The flows an item's "フローの変更" adds.
  std::vector<cEdFlow> flows;
  std::vector<std::int32_t> aParams;

  template <class V>
  void VisitFields(int, V&& v) {
    v("bItemCmd", bItemCmd);
    v("nKind", nKind);
    v("nUseTime", nUseTime);
    v("nUseTimeClone", nUseTimeClone);
    v("bNoWait", bNoWait);
    v("nSound", nSound);
    v("bSoundOnScreen", bSoundOnScreen);
    v("nLeadAnim", nLeadAnim);
    v("sText", sText);
  }
  TARVIK_REGISTER_BY_VISIT

  // Reads the command, converts it from older versions, then brings its
  // parameters to the kind's length and checks its list indices.
  bool Read(RecordReader& in, const FlowReadContext& ctx);
  bool ReadRecord(RecordReader& in) override { return Read(in, CurrentFlowReadContext(in.Version())); }
  void WriteRecord(RecordWriter& out) override;

  // The kind in the character numbering (kCmdFlowChange, kCmdUnknown).
  int CharaKind() const { return CharaKindOf(bItemCmd != 0, nKind); }
  void Upgrade(int version);
  void CheckAfterRead(const ProjectLists* lists);

 private:
  std::int32_t Param(std::size_t i) const { return i < aParams.size() ? aParams[i] : 0; }
  void SetParam(std::size_t i, std::int32_t value);
  void ResizeParams(std::size_t n) { aParams.resize(n, 0); }
  // Shifts pi and the following parameters up by one, dropping the last, and
  // stores x in pi.
  void InsertParam(std::size_t i, std::int32_t x);
  // The "ステータスの操作" rule S(t) for status numbers inserted above t.
  void StatusRule(int t);
};

class cEdFlow : public cFieldRecord {
 public:
  std::int8_t nFlowId = 0;
  std::int8_t nGroupId = 0;
  std::int8_t bTestPlayOnly = 0;
  std::int8_t nCondMode = 0;
  std::int8_t bCondLatch = 0;
  std::int8_t nTrigger = 0;
  std::int8_t bHitToTarget = 0;
  std::int8_t nHitTargetSlot = 0;
  std::int8_t nKeyGap = 3;
  std::int8_t bKeyHold = 0;
  std::string sName;

  std::vector<cEdCond> conds;
  std::vector<cEdKeyCond> keyConds;
  std::vector<cEdCmd> cmds;

  template <class V>
  void VisitFields(int version, V&& v) {
    v("nFlowId", nFlowId);
    v("nGroupId", nGroupId);
    v("bTestPlayOnly", bTestPlayOnly);
    v("nCondMode", nCondMode);
    v("bCondLatch", bCondLatch);
    v("nTrigger", nTrigger);
    if (version >= 762) v("bHitToTarget", bHitToTarget);
    if (version >= 767) v("nHitTargetSlot", nHitTargetSlot);
    v("nKeyGap", nKeyGap);
    v("bKeyHold", bKeyHold);
    if (version >= 676) v("sName", sName);
  }
  TARVIK_REGISTER_BY_VISIT

  bool Read(RecordReader& in, const FlowReadContext& ctx);
  bool ReadRecord(RecordReader& in) override { return Read(in, CurrentFlowReadContext(in.Version())); }
  void WriteRecord(RecordWriter& out) override;
  void Upgrade(int version);
};

// A list of flows as stored wherever flows are kept: the test-play-only flows
// are dropped unless the context keeps them.
bool ReadFlowList(RecordReader& in, std::vector<cEdFlow>& flows, const FlowReadContext& ctx);
