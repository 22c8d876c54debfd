#pragma once
// The folders and files of a game beside the player, as game paths (Windows
// separators, resolved through ResolveGamePath), the working folders made at
// start, and the first-start copy of the default project.
#include <array>
#include <string>

namespace paths {
inline constexpr const char* kData = "data\\";
inline constexpr const char* kDefault = "default\\";
inline constexpr const char* kOldStages = "data\\stg4\\old_ver\\";
inline constexpr const char* kWork = "data\\work\\";
inline constexpr const char* kSystem = "data\\System.dat";
inline constexpr const char* kWorldMap = "data\\WorldMap.dat";
inline constexpr const char* kCommonPalette = "data\\CommonPalette.cplt4";
inline constexpr const char* kDefaultStage = "data\\stg4\\Default.stg4_***";
inline constexpr const char* kChallengeStagePrefix = "data\\stg4\\c";
inline constexpr const char* kStoryPrefix = "user_data\\story\\Story";
inline constexpr const char* kChallenge = "user_data\\challenge\\Challenge.dat";
inline constexpr const char* kOption = "user_data\\Option.dat";
inline constexpr const char* kKeyConfig = "user_data\\KeyConfig.dat";
inline constexpr const char* kBoot = "user_data\\Boot.dat";
inline constexpr const char* kWindow = "user_data\\Window.dat";

// The ten database files, in the order LoadDatabase reads them.
inline constexpr std::array<const char*, 10> kDatabase = {
    "data\\database\\AnimeSet.dat",    "data\\database\\Anime.dat",     "data\\database\\Bmp_CharaExc.dat",
    "data\\database\\SwordType.dat",   "data\\database\\Effect.dat",    "data\\database\\CharaEffect.dat",
    "data\\database\\ScrEffect.dat",   "data\\database\\Picture.dat",   "data\\database\\Sound.dat",
    "data\\database\\Bgm.dat"};

// Created at start when missing, in this order.
inline constexpr std::array<const char*, 22> kWorkingFolders = {
    "user_data", "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rpl4",
    "data", "data\\database", "data\\stg4", "data\\stg4\\old_ver", "data\\work", "data\\plt4",
    "bmp", "bmp\\back", "bmp\\chara_sp", "bmp\\effect", "bmp\\picture", "bmp\\sword", "bmp\\convert",
    "bmp\\plt", "bmp\\hbt", "wave", "bgm"};

inline constexpr const char* kStageExt = "stg4";
inline constexpr const char* kPaletteExt = "plt4";
inline constexpr const char* kCommonPaletteExt = "cplt4";
inline constexpr const char* kRankingExt = "rkg";
}  // namespace paths

// The stage file of challenge stage n (from 1): "data\stg4\c%02d-1.stg4",
// taken with its newest numbered version.
std::string ChallengeStageName(int n);

// Makes every working folder that does not exist yet; failures are ignored.
void CreateWorkingFolders();

// When "data" is missing and "default" exists, asks (Yes/No) and copies
// "default" to "data". True when "data" exists afterwards. A failed copy
// removes what it made, so no half-made data folder stays behind.
bool CreateDefaultData();
