// The ten database list files of data\database.
#include "../Kinds.hpp"
#include "data/Database.hpp"

namespace {
// Dumps any record that has a `frames` list: its plain fields through FieldsToJson, then each
// frame as plain fields under "frames". The frame type is taken from the list's own value_type, so
// Anime, SwordType and EffectEntry all use this one template.
template <class R>
json WithFrames(R& r) {
  using Frame = typename decltype(r.frames)::value_type;
  json j = FieldsToJson(r);
  j["frames"] = ListToJson(r.frames, PlainToJson<Frame>);
  return j;
}

// "frames" is excluded from the plain-field read so it is not taken as an ordinary field. The list
// is then replaced only when the key is present; without it, r.frames keeps whatever the record
// already held.
template <class R>
void WithFramesFrom(R& r, const json& j, const std::string& where) {
  using Frame = typename decltype(r.frames)::value_type;
  FieldsFromJson(r, j, where, {"frames"});
  if (j.contains("frames")) r.frames = ListFromJson<Frame>(j["frames"], where + ".frames", PlainFromJson<Frame>);
}

// An anime set nests two levels: the set's fields, then each anime with its own frames through
// WithFrames.
json AnimeSetToJson(AnimeSet& s) {
  json j = FieldsToJson(s);
  j["anims"] = ListToJson(s.anims, WithFrames<Anime>);
  return j;
}

// When "anims" is absent, s.anims is left as it was rather than emptied.
void AnimeSetFromJson(AnimeSet& s, const json& j, const std::string& where) {
  FieldsFromJson(s, j, where, {"anims"});
  if (j.contains("anims")) s.anims = ListFromJson<Anime>(j["anims"], where + ".anims", WithFramesFrom<Anime>);
}

// Runs once during static initialisation and registers ten list kinds, each matched by its file
// name. The flag only forces that call.
const bool registered = [] {
  RegisterKind(ListFileKind<AnimeSet>("AnimeSet", "animeset.dat", AnimeSetToJson, AnimeSetFromJson));
  RegisterKind(ListFileKind<Anime>("Anime", "anime.dat", WithFrames<Anime>, WithFramesFrom<Anime>));
  RegisterKind(ListFileKind<CharaExcEntry>("CharaExc", "bmp_charaexc.dat", PlainToJson<CharaExcEntry>,
                                           PlainFromJson<CharaExcEntry>));
  RegisterKind(ListFileKind<SwordType>("SwordType", "swordtype.dat", WithFrames<SwordType>,
                                       WithFramesFrom<SwordType>, UpgradeSwordList));
  RegisterKind(ListFileKind<EffectEntry>("Effect", "effect.dat", WithFrames<EffectEntry>, WithFramesFrom<EffectEntry>));
  // CharaEffect and ScrEffect pass an empty fifth argument and a sixth that hands the list to
  // ResetFirstEntry. The other kinds give no sixth argument.
  RegisterKind(ListFileKind<CharaEffect>("CharaEffect", "charaeffect.dat", PlainToJson<CharaEffect>,
                                         PlainFromJson<CharaEffect>, {},
                                         [](std::vector<CharaEffect>& l) { ResetFirstEntry(l); }));
  RegisterKind(ListFileKind<ScrEffect>("ScrEffect", "screffect.dat", PlainToJson<ScrEffect>, PlainFromJson<ScrEffect>,
                                       {}, [](std::vector<ScrEffect>& l) { ResetFirstEntry(l); }));
  RegisterKind(ListFileKind<PictureEntry>("Picture", "picture.dat", PlainToJson<PictureEntry>,
                                          PlainFromJson<PictureEntry>));
  RegisterKind(ListFileKind<SoundEntry>("Sound", "sound.dat", PlainToJson<SoundEntry>, PlainFromJson<SoundEntry>));
  RegisterKind(ListFileKind<BgmEntry>("Bgm", "bgm.dat", PlainToJson<BgmEntry>, PlainFromJson<BgmEntry>));
  return true;
}();
}  // namespace
