#pragma once
// The common palette (CommonPalette.cplt4): block, character and item
// templates that every stage may refer to with palette kind 1.
#include <string>
#include <vector>

#include "stage/StageRecords.hpp"

class cCommonPalette : public cFieldRecord {
 public:
  std::string sName;
  // Whether the base body stores its text: a body of no fields and no texts
  // is written back so when the name is still empty.
  bool bStoresName = true;
  std::vector<cStageBlock> blocks;
  std::vector<cStageChara> charas;
  std::vector<cStageItem> items;

  template <class V>
  void VisitFields(int, V&& v) {
    v("name", sName);
  }
  TARVIK_REGISTER_BY_VISIT

  // With the load rules of ctx, entry 0 of each list is reset and references
  // are repaired.
  bool Read(RecordReader& in, const FlowReadContext& ctx);
  bool ReadRecord(RecordReader& in) override { return Read(in, CurrentFlowReadContext(in.Version())); }
  void WriteRecord(RecordWriter& out) override;
  bool ReadParts(RecordReader& in, const FlowReadContext& ctx);
  // Element 0 of each list becomes the empty template of its kind.
  void ResetFirstEntries();
};

// The common palette of the running game.
cCommonPalette& CommonPalette();

extern const char* const kCommonPalettePath;  // "data\\CommonPalette.cplt4"
// Reads the common palette from a game path. False when it is missing,
// newer than this program or damaged (the detail goes to the report).
bool LoadCommonPalette(cCommonPalette& palette, const std::string& gamePath, const FlowReadContext& defaults);
