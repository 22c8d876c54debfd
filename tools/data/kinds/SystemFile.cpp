// data\System.dat: the project settings.
#include "../Kinds.hpp"
#include "data/SystemData.hpp"

namespace {
// A ranking definition is its plain fields plus the `genres` byte array.
json RankingToJson(RankingDef& r) {
  json j = FieldsToJson(r);
  j["genres"] = ArrayToJson(r.genres);
  return j;
}

void RankingFromJson(RankingDef& r, const json& j, const std::string& where) {
  FieldsFromJson(r, j, where, {"genres"});
  if (j.contains("genres")) r.genres = ArrayFromJson<std::uint8_t>(j["genres"], where + ".genres");
}

// The fifteen keys SystemToJson writes by hand and SystemFromJson reads by hand. SystemFromJson
// passes them as the names the plain-field read must skip. A new container member needs its key
// here as well as in both functions, or it would also be read as a plain field.
const char* const kContainers[] = {"carryOver",  "resetFlags",      "statusItems", "lives",        "unlimitedLives",
                                   "rankings",   "labels",          "systemSounds", "sceneMusic",  "sceneMusicFlags",
                                   "titleMenu",  "mapMenu",         "optionMenu",  "rankingModes", "iniKeys"};

// Each container's form follows its type: byte or int arrays, text lists through TextsToJson, and
// record lists with one object per entry.
json SystemToJson(SystemData& s) {
  json j = FieldsToJson(s);
  j["carryOver"] = ArrayToJson(s.carryOver);
  j["resetFlags"] = ArrayToJson(s.resetFlags);
  j["statusItems"] = ListToJson(s.statusItems, PlainToJson<StatusItemDef>);
  j["lives"] = ArrayToJson(s.lives);
  j["unlimitedLives"] = ArrayToJson(s.unlimitedLives);
  j["rankings"] = ListToJson(s.rankings, RankingToJson);
  j["labels"] = TextsToJson(s.labels);
  j["systemSounds"] = TextsToJson(s.systemSounds);
  j["sceneMusic"] = ArrayToJson(s.sceneMusic);
  j["sceneMusicFlags"] = ArrayToJson(s.sceneMusicFlags);
  j["titleMenu"] = ListToJson(s.titleMenu, PlainToJson<MenuItemDef>);
  j["mapMenu"] = ListToJson(s.mapMenu, PlainToJson<MenuItemDef>);
  j["optionMenu"] = ListToJson(s.optionMenu, PlainToJson<MenuItemDef>);
  j["rankingModes"] = TextsToJson(s.rankingModes);
  j["iniKeys"] = ListToJson(s.iniKeys, PlainToJson<IniKeyDefRecord>);
  return j;
}

void SystemFromJson(SystemData& s, const json& j, const std::string& where) {
  // The fixed array is copied into the vector of names that FieldsFromJson takes. After it, every
  // container is optional, and a missing key leaves that member as it was.
  FieldsFromJson(s, j, where, std::vector<std::string>(std::begin(kContainers), std::end(kContainers)));
  auto at = [&](const char* key) { return where + "." + key; };
  if (j.contains("carryOver")) s.carryOver = ArrayFromJson<std::uint8_t>(j["carryOver"], at("carryOver"));
  if (j.contains("resetFlags")) s.resetFlags = ArrayFromJson<std::uint8_t>(j["resetFlags"], at("resetFlags"));
  if (j.contains("statusItems"))
    s.statusItems = ListFromJson<StatusItemDef>(j["statusItems"], at("statusItems"), PlainFromJson<StatusItemDef>);
  if (j.contains("lives")) s.lives = ArrayFromJson<int>(j["lives"], at("lives"));
  if (j.contains("unlimitedLives")) s.unlimitedLives = ArrayFromJson<int>(j["unlimitedLives"], at("unlimitedLives"));
  if (j.contains("rankings")) s.rankings = ListFromJson<RankingDef>(j["rankings"], at("rankings"), RankingFromJson);
  if (j.contains("labels")) s.labels = TextsFromJson(j["labels"], at("labels"));
  if (j.contains("systemSounds")) s.systemSounds = TextsFromJson(j["systemSounds"], at("systemSounds"));
  if (j.contains("sceneMusic")) s.sceneMusic = ArrayFromJson<int>(j["sceneMusic"], at("sceneMusic"));
  if (j.contains("sceneMusicFlags"))
    s.sceneMusicFlags = ArrayFromJson<std::uint8_t>(j["sceneMusicFlags"], at("sceneMusicFlags"));
  // The three menus share MenuItemDef, so one loop reads them. The pair is copied, but `menu` is a
  // pointer into `s`, so the assignment reaches the record.
  for (auto [key, menu] : {std::pair{"titleMenu", &s.titleMenu}, std::pair{"mapMenu", &s.mapMenu},
                           std::pair{"optionMenu", &s.optionMenu}})
    if (j.contains(key)) *menu = ListFromJson<MenuItemDef>(j[key], at(key), PlainFromJson<MenuItemDef>);
  if (j.contains("rankingModes")) s.rankingModes = TextsFromJson(j["rankingModes"], at("rankingModes"));
  if (j.contains("iniKeys"))
    s.iniKeys = ListFromJson<IniKeyDefRecord>(j["iniKeys"], at("iniKeys"), PlainFromJson<IniKeyDefRecord>);
}

// Registered during static initialisation for the one name "system.dat".
const bool registered = RegisterKind(RecordFileKind<SystemData>(
    "System", [](const std::string& n) { return n == "system.dat"; }, SystemToJson, SystemFromJson));
}  // namespace
