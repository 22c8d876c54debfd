/*
 * Converts a stage, a common palette and a single placed character to and from JSON values.
 * Writing turns each record's VisitFields walk at kDataVersion into one key per field, then adds
 * the nested parts (lists, sub-records, byte arrays) and puts display names in place of kind
 * numbers where a name table has one. Reading checks each object's keys against that same walk
 * plus its named parts, takes a name or a number for named values, and throws StageJsonError on
 * the first bad value, with a path such as charas[2].flows[0].cmds[1].params. Most keys left out
 * keep what the target already holds, and the stage and palette readers reset their target to
 * defaults first.
 */
#include "stage/StageJson.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <type_traits>

#include "flow/FlowNames.hpp"
#include "core/JsonLists.hpp"
#include "core/JsonText.hpp"

using json = StageJsonValue;

namespace {

// Every reader error goes through here, so each message starts with the path of the bad value.
[[noreturn]] void Bad(const std::string& where, const std::string& what) { throw StageJsonError(where + ": " + what); }

// Stages written by hand may hold any character; those that Shift_JIS cannot
// hold become "?".
std::string TextFromJson(const json& j, const std::string& where) {
  std::string error;
  // The leading :: picks the three-argument converter; when it gives no text, its error message
  // becomes the thrown one.
  if (auto text = ::TextFromJson(j, SjisMisfits::kReplace, error)) return *text;
  Bad(where, error);
}

template <class T>
T IntegerFromJson(const json& j, const std::string& where) {
  // Floats and strings are refused even when they hold a whole number, so 3.0 fails where 3
  // passes.
  if (!j.is_number_integer()) Bad(where, "an integer is expected");
  long long v = j.get<long long>();
  // The value is read as long long and checked against T's range, so 200 for an int8_t field fails
  // with "value 200 does not fit its field".
  if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
      v > static_cast<long long>(std::numeric_limits<T>::max()))
    Bad(where, "value " + std::to_string(v) + " does not fit its field");
  return static_cast<T>(v);
}

// One stored value each way.
template <class T>
json ValueToJson(const T& v) {
  // Strings go through TextToJson, C arrays become a JSON array element by element, floating
  // values stay as they are, and every other value is widened to long long.
  if constexpr (std::is_same_v<T, std::string>)
    return TextToJson(v);
  else if constexpr (std::is_array_v<T>) {
    json a = json::array();
    for (const auto& x : v) a.push_back(ValueToJson(x));
    return a;
  } else if constexpr (std::is_floating_point_v<T>)
    return v;
  else
    return static_cast<long long>(v);
}

template <class T>
void ValueFromJson(const json& j, T& v, const std::string& where) {
  if constexpr (std::is_same_v<T, std::string>)
    v = TextFromJson(j, where);
  else if constexpr (std::is_array_v<T>) {
    constexpr std::size_t n = std::extent_v<T>;
    // A C array field takes exactly its own length: an int32_t[4] needs four values, and an
    // element error names its index.
    if (!j.is_array() || j.size() != n) Bad(where, "an array of " + std::to_string(n) + " values is expected");
    for (std::size_t i = 0; i < n; ++i) ValueFromJson(j[i], v[i], where + "[" + std::to_string(i) + "]");
  } else if constexpr (std::is_floating_point_v<T>) {
    // Any JSON number is taken here, so a gravity of 1 reads as 1.0.
    if (!j.is_number()) Bad(where, "a number is expected");
    v = j.get<T>();
  } else
    v = IntegerFromJson<T>(j, where);
}

template <class R>
json FieldsToJson(R& r) {
  json j = json::object();
  // Only the fields that VisitFields admits at kDataVersion are written; fields gated on a later
  // version are left out.
  r.VisitFields(kDataVersion, [&](const char* name, auto& m) { j[name] = ValueToJson(m); });
  return j;
}

// Sets the fields present in j; refuses keys that are neither fields nor
// parts. Parts (nested lists, and fields shown by name) are left to the caller.
template <class R>
void FieldsFromJson(R& r, const json& j, const std::string& where, std::initializer_list<const char*> parts = {}) {
  if (!j.is_object()) Bad(where, "an object is expected");
  const std::set<std::string> skip(parts.begin(), parts.end());
  // The part names are counted as known, so their keys pass the unknown-key check below while the
  // caller reads them itself.
  std::set<std::string> known = skip;
  r.VisitFields(kDataVersion, [&](const char* name, auto& m) {
    known.insert(name);
    // A part name that is also a visited field (for example a command's nKind) is skipped here, so
    // the caller can read it as a name or a number.
    if (j.contains(name) && !skip.count(name)) ValueFromJson(j[name], m, where + "." + name);
  });
  // Keys are checked only after the fields are set, so a misspelt key throws with the record
  // already partly filled.
  for (const auto& [key, value] : j.items())
    if (!known.count(key)) Bad(where, "unknown key \"" + key + "\"");
}

// A value with a display name: the name when it has one, else the number.
template <class Table, class T>
void NameField(json& j, const char* key, const Table& table, T v) {
  auto name = NameOf(table, v);
  // When the key is also a visited field, the name overwrites the number FieldsToJson wrote; a
  // value with no name keeps its number.
  if (!name.empty()) j[key] = std::string(name);
}

template <class Table, class T>
void NamedFromJson(const json& j, const char* key, const Table& table, T& v, const std::string& where) {
  // A missing key leaves v as it was.
  if (!j.contains(key)) return;
  const json& x = j[key];
  if (x.is_string()) {
    int value = ValueOf(table, x.get<std::string>());
    // ValueOf gives a negative value for a name that is not in the table.
    if (value < 0) Bad(where + "." + key, "unknown name \"" + x.get<std::string>() + "\"");
    v = static_cast<T>(value);
  } else {
    v = IntegerFromJson<T>(x, where + "." + key);
  }
}

template <class T>
std::vector<T> ArrayFromJson(const json& j, const std::string& where) {
  if (!j.is_array()) Bad(where, "an array is expected");
  std::vector<T> v;
  // Any length is accepted, and each element is range-checked against T, so 256 in a byte list
  // fails.
  for (std::size_t i = 0; i < j.size(); ++i) v.push_back(IntegerFromJson<T>(j[i], where + "[" + std::to_string(i) + "]"));
  return v;
}

template <class R, class F>
void ListFromJson(const json& j, const char* key, std::vector<R>& list, const std::string& where, F fromJson) {
  // A missing key leaves the list untouched; a present key replaces it wholesale.
  if (!j.contains(key)) return;
  const json& a = j[key];
  std::string at = where.empty() ? key : where + "." + key;
  if (!a.is_array()) Bad(at, "an array is expected");
  list.clear();
  // Elements start default-constructed before fromJson fills them, so fields an element leaves out
  // take the defaults, not the old entry's values.
  list.resize(a.size());
  // Paths nest, for example "charas[0].flows[2]"; at the top level, where where is empty, the path
  // starts with the key alone.
  for (std::size_t i = 0; i < a.size(); ++i) fromJson(a[i], list[i], at + "[" + std::to_string(i) + "]");
}

// Conditions, key steps, commands and flows.

json CondToJson(cEdCond& c) {
  json j = FieldsToJson(c);
  NameField(j, "kind", kCondKindNames, c.nKind);
  NameField(j, "compare", kCompareOpNames, c.nCompare);
  return j;
}

void CondFromJson(const json& j, cEdCond& c, const std::string& where) {
  FieldsFromJson(c, j, where, {"kind", "compare"});
  NamedFromJson(j, "kind", kCondKindNames, c.nKind, where);
  NamedFromJson(j, "compare", kCompareOpNames, c.nCompare, where);
}

json KeyCondToJson(cEdKeyCond& k) {
  json j = FieldsToJson(k);
  json keys = json::array();
  for (std::uint8_t mark : k.abKeys) {
    auto name = NameOf(kKeyMarkNames, mark);
    // A zero mark is always written as the number 0, even if the table names it; nonzero marks
    // without a name also stay numbers.
    keys.push_back(mark != 0 && !name.empty() ? json(std::string(name)) : json(mark));
  }
  j["keys"] = keys;
  return j;
}

void KeyCondFromJson(const json& j, cEdKeyCond& k, const std::string& where) {
  FieldsFromJson(k, j, where, {"keys"});
  if (!j.contains("keys")) return;
  const json& a = j["keys"];
  if (!a.is_array()) Bad(where + ".keys", "an array is expected");
  // The key list is rebuilt in full, from names or from numbers 0 to 255.
  k.abKeys.clear();
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::string at = where + ".keys[" + std::to_string(i) + "]";
    if (a[i].is_string()) {
      int mark = ValueOf(kKeyMarkNames, a[i].get<std::string>());
      if (mark < 0) Bad(at, "unknown key mark");
      k.abKeys.push_back(static_cast<std::uint8_t>(mark));
    } else {
      k.abKeys.push_back(IntegerFromJson<std::uint8_t>(a[i], at));
    }
  }
}

json FlowToJson(cEdFlow& f);
void FlowFromJson(const json& j, cEdFlow& f, const std::string& where);

json CmdToJson(cEdCmd& c) {
  json j = FieldsToJson(c);
  int kind = c.CharaKind();
  // The name comes from CharaKind() rather than the stored nKind, and it replaces the number only
  // when CmdKindName has one.
  auto name = CmdKindName(kind);
  if (!name.empty()) j["nKind"] = std::string(name);
  // Sub-records are written only when present; the reader below creates each one only when its key
  // is there.
  if (c.move) j["move"] = FieldsToJson(*c.move);
  if (c.shot) j["shot"] = FieldsToJson(*c.shot);
  if (c.condList) {
    json cl = FieldsToJson(*c.condList);
    cl["conds"] = ListToJson(c.condList->conds, CondToJson);
    j["condList"] = cl;
  }
  if (!c.flows.empty()) j["flows"] = ListToJson(c.flows, FlowToJson);
  // The parameters are always written, even when empty.
  j["params"] = ArrayToJson(c.aParams);
  return j;
}

void CmdFromJson(const json& j, cEdCmd& c, const std::string& where) {
  FieldsFromJson(c, j, where, {"nKind", "move", "shot", "condList", "flows", "params"});
  if (j.contains("nKind") && j["nKind"].is_string()) {
    std::string name = j["nKind"].get<std::string>();
    // The stored kind depends on bItemCmd, which FieldsFromJson above has already set from this
    // same object; reading the name before the fields would use the old table choice.
    int stored = StoredKindOf(c.bItemCmd != 0, CmdKindByName(name));
    if (stored < 0) Bad(where + ".nKind", "\"" + name + "\" is not a kind of this command table");
    c.nKind = static_cast<std::int8_t>(stored);
  } else if (j.contains("nKind")) {
    // A numeric kind is stored as given, without passing through the command tables.
    c.nKind = IntegerFromJson<std::int8_t>(j["nKind"], where + ".nKind");
  }
  if (j.contains("move")) {
    c.move = std::make_shared<cEdMove>();
    FieldsFromJson(*c.move, j["move"], where + ".move");
  }
  if (j.contains("shot")) {
    c.shot = std::make_shared<cEdShot>();
    FieldsFromJson(*c.shot, j["shot"], where + ".shot");
  }
  if (j.contains("condList")) {
    c.condList = std::make_shared<cCondList>();
    FieldsFromJson(*c.condList, j["condList"], where + ".condList", {"conds"});
    ListFromJson(j["condList"], "conds", c.condList->conds, where + ".condList", CondFromJson);
  }
  ListFromJson(j, "flows", c.flows, where, FlowFromJson);
  // Hand-written commands may leave the parameters out: the kind's length of zeros.
  c.aParams.assign(static_cast<std::size_t>(RequiredParams(c.CharaKind())), 0);
  // A "params" key replaces the zeros with whatever length it holds.
  if (j.contains("params")) c.aParams = ArrayFromJson<std::int32_t>(j["params"], where + ".params");
}

json FlowToJson(cEdFlow& f) {
  json j = FieldsToJson(f);
  NameField(j, "nTrigger", kTriggerNames, f.nTrigger);
  j["conds"] = ListToJson(f.conds, CondToJson);
  // The JSON key "keys" holds the flow's keyConds.
  j["keys"] = ListToJson(f.keyConds, KeyCondToJson);
  j["cmds"] = ListToJson(f.cmds, CmdToJson);
  return j;
}

void FlowFromJson(const json& j, cEdFlow& f, const std::string& where) {
  FieldsFromJson(f, j, where, {"nTrigger", "conds", "keys", "cmds"});
  NamedFromJson(j, "nTrigger", kTriggerNames, f.nTrigger, where);
  ListFromJson(j, "conds", f.conds, where, CondFromJson);
  ListFromJson(j, "keys", f.keyConds, where, KeyCondFromJson);
  ListFromJson(j, "cmds", f.cmds, where, CmdFromJson);
}

// Placed objects and palette entries.

template <class R>
void PositionToJson(json& j, const R& r) {
  j["x"] = r.x;
  j["y"] = r.y;
}

template <class R>
void PositionFromJson(const json& j, R& r, const std::string& where) {
  // Positions are int16_t, so an x of 40000 is refused.
  if (j.contains("x")) r.x = IntegerFromJson<std::int16_t>(j["x"], where + ".x");
  if (j.contains("y")) r.y = IntegerFromJson<std::int16_t>(j["y"], where + ".y");
}

json BlockToJson(cStageBlock& b) {
  json j = FieldsToJson(b);
  PositionToJson(j, b);
  j["bytes"] = ArrayToJson(b.abBytes);
  j["conds"] = ListToJson(b.conds, CondToJson);
  return j;
}

void BlockFromJson(const json& j, cStageBlock& b, const std::string& where) {
  // Starting from the empty block means keys left out take its values, whatever the element held
  // before.
  b = cStageBlock::Empty();
  FieldsFromJson(b, j, where, {"x", "y", "bytes", "conds"});
  PositionFromJson(j, b, where);
  if (j.contains("bytes")) b.abBytes = ArrayFromJson<std::uint8_t>(j["bytes"], where + ".bytes");
  ListFromJson(j, "conds", b.conds, where, CondFromJson);
}

json CharaToJson(cStageChara& c) {
  json j = FieldsToJson(c);
  PositionToJson(j, c);
  j["carriedItem"] = c.nCarriedItem;
  j["flags"] = ArrayToJson(c.abFlags);
  j["conds"] = ListToJson(c.conds, CondToJson);
  j["flows"] = ListToJson(c.flows, FlowToJson);
  return j;
}

void CharaFromJson(const json& j, cStageChara& c, const std::string& where) {
  // Unlike blocks and items, the character is not reset first, so keys left out keep the values
  // the target already had.
  FieldsFromJson(c, j, where, {"x", "y", "carriedItem", "flags", "conds", "flows"});
  PositionFromJson(j, c, where);
  if (j.contains("carriedItem")) c.nCarriedItem = IntegerFromJson<std::int32_t>(j["carriedItem"], where + ".carriedItem");
  if (j.contains("flags")) c.abFlags = ArrayFromJson<std::uint8_t>(j["flags"], where + ".flags");
  ListFromJson(j, "conds", c.conds, where, CondFromJson);
  ListFromJson(j, "flows", c.flows, where, FlowFromJson);
}

json ItemToJson(cStageItem& i) {
  json j = FieldsToJson(i);
  PositionToJson(j, i);
  j["bytes"] = ArrayToJson(i.abBytes);
  j["conds"] = ListToJson(i.conds, CondToJson);
  j["flows"] = ListToJson(i.flows, FlowToJson);
  return j;
}

void ItemFromJson(const json& j, cStageItem& i, const std::string& where) {
  // Reset as for blocks, so keys left out take the empty item's values.
  i = cStageItem::Empty();
  FieldsFromJson(i, j, where, {"x", "y", "bytes", "conds", "flows"});
  PositionFromJson(j, i, where);
  if (j.contains("bytes")) i.abBytes = ArrayFromJson<std::uint8_t>(j["bytes"], where + ".bytes");
  ListFromJson(j, "conds", i.conds, where, CondFromJson);
  ListFromJson(j, "flows", i.flows, where, FlowFromJson);
}

template <class R>
json PlainToJson(R& r) {
  // Backgrounds have no nested parts; their fields are the whole record.
  return FieldsToJson(r);
}

template <class R>
void PlainFromJson(const json& j, R& r, const std::string& where) {
  // With no parts given, any key that is not a field is refused.
  FieldsFromJson(r, j, where);
}

// The only top-level keys a stage object may hold; they are checked before the stage is reset.
const char* const kStageParts[] = {"settings", "recordSwitches", "areas", "blockPalette", "charaPalette",
                                   "itemPalette", "blocks", "charas", "items", "backgrounds", "texts"};

}  // namespace

json StageToJson(cStage& s) {
  json j;
  // The stage's own VisitFields gives every StageSettings value plus the stage text under "text".
  j["settings"] = FieldsToJson(s);
  j["recordSwitches"] = ArrayToJson(s.recordSwitches);
  json areas = json::array();
  for (auto& a : s.areas) areas.push_back(FieldsToJson(a));
  j["areas"] = areas;
  j["blockPalette"] = ListToJson(s.blockPalette, BlockToJson);
  j["charaPalette"] = ListToJson(s.charaPalette, CharaToJson);
  j["itemPalette"] = ListToJson(s.itemPalette, ItemToJson);
  j["blocks"] = ListToJson(s.blocks, BlockToJson);
  j["charas"] = ListToJson(s.charas, CharaToJson);
  j["items"] = ListToJson(s.items, ItemToJson);
  j["backgrounds"] = ListToJson(s.backgrounds, PlainToJson<cStageBackground>);
  json texts = json::array();
  // Texts are written as bare strings; only sText of each cStageText is kept.
  for (auto& t : s.texts) texts.push_back(TextToJson(t.sText));
  j["texts"] = texts;
  return j;
}

StageJsonValue StageCharaToJson(cStageChara& chara) { return CharaToJson(chara); }

void StageCharaFromJson(const json& j, cStageChara& chara, const std::string& where) {
  CharaFromJson(j, chara, where);
}

void StageFromJson(const json& j, cStage& s) {
  if (!j.is_object()) Bad("stage", "an object is expected");
  // The keys are checked before the reset below, so an unknown key leaves s untouched; an error
  // after the reset leaves s partly filled.
  for (const auto& [key, value] : j.items())
    if (std::find(std::begin(kStageParts), std::end(kStageParts), key) == std::end(kStageParts))
      Bad("stage", "unknown key \"" + key + "\"");
  s = cStage();
  if (j.contains("settings")) FieldsFromJson(s, j["settings"], "settings");
  if (j.contains("recordSwitches")) s.recordSwitches = ArrayFromJson<std::int32_t>(j["recordSwitches"], "recordSwitches");
  if (j.contains("areas")) {
    const json& a = j["areas"];
    // Exactly kStageAreaCount (five) area rules are required, in order.
    if (!a.is_array() || a.size() != s.areas.size()) Bad("areas", "an array of 5 rules is expected");
    for (std::size_t i = 0; i < s.areas.size(); ++i) FieldsFromJson(s.areas[i], a[i], "areas[" + std::to_string(i) + "]");
  }
  ListFromJson(j, "blockPalette", s.blockPalette, "", BlockFromJson);
  ListFromJson(j, "charaPalette", s.charaPalette, "", CharaFromJson);
  ListFromJson(j, "itemPalette", s.itemPalette, "", ItemFromJson);
  ListFromJson(j, "blocks", s.blocks, "", BlockFromJson);
  ListFromJson(j, "charas", s.charas, "", CharaFromJson);
  ListFromJson(j, "items", s.items, "", ItemFromJson);
  ListFromJson(j, "backgrounds", s.backgrounds, "", PlainFromJson<cStageBackground>);
  if (j.contains("texts")) {
    const json& a = j["texts"];
    if (!a.is_array()) Bad("texts", "an array is expected");
    // The text list is replaced, and each new entry is default except for its text.
    s.texts.assign(a.size(), cStageText{});
    for (std::size_t i = 0; i < a.size(); ++i) s.texts[i].sText = TextFromJson(a[i], "texts[" + std::to_string(i) + "]");
  }
  // The derived values are stored as they were; a hand-written stage that
  // leaves them out gets them from its hit level.
  if (!j.contains("settings") || !j["settings"].contains("subSteps")) ApplyHitLevel(s, s.s.nHitLevel);
}

json CommonPaletteToJson(cCommonPalette& p) {
  json j;
  j["palette"] = FieldsToJson(p);
  // storesName is written only when false; on reading, a missing key keeps the default from
  // cCommonPalette().
  if (!p.bStoresName) j["storesName"] = false;
  j["blocks"] = ListToJson(p.blocks, BlockToJson);
  j["charas"] = ListToJson(p.charas, CharaToJson);
  j["items"] = ListToJson(p.items, ItemToJson);
  return j;
}

void CommonPaletteFromJson(const json& j, cCommonPalette& p) {
  if (!j.is_object()) Bad("palette", "an object is expected");
  // As for stages, the keys are checked before p is reset, so a bad key leaves the palette as it
  // was.
  for (const auto& [key, value] : j.items())
    if (key != "palette" && key != "storesName" && key != "blocks" && key != "charas" && key != "items")
      Bad("palette", "unknown key \"" + key + "\"");
  p = cCommonPalette();
  if (j.contains("palette")) FieldsFromJson(p, j["palette"], "palette");
  if (j.contains("storesName")) {
    if (!j["storesName"].is_boolean()) Bad("palette.storesName", "true or false is expected");
    p.bStoresName = j["storesName"].get<bool>();
  }
  ListFromJson(j, "blocks", p.blocks, "", BlockFromJson);
  ListFromJson(j, "charas", p.charas, "", CharaFromJson);
  ListFromJson(j, "items", p.items, "", ItemFromJson);
}
