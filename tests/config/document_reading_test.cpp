// The shared document conventions and the errors a malformed document gives.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "config/game_data_store.h"
#include "config/number_conversions.h"
#include "tests/config/fixture_store.h"

namespace vexa {
namespace {

using testing::LoadedFixture;
using Kind = JsonIntegerForm::Kind;

// Checks how document text turns into numbers, enumeration members and loaded game data, and what
// is reported when it cannot. The number tests follow written text through the parser to a float
// and a separate integer form. The loading tests take the texts of a LoadedFixture, change them
// where the case needs it, then call Load and inspect the store or the error thrown. Changes have
// to come before Load, because a store accepts one successful load and refuses a second.
struct NumberCase {
  const char* text;
  float value;
  Kind intKind;
  int64_t intValue;
};

TEST(DocumentNumbers, FloatAndIntegerFormFollowTheWrittenText) {
  // The integer form is Exact only for text without a point or an exponent, so 1e3 has none
  // although it is whole. 16777217 is 2^24 + 1, the first whole number a float cannot hold, and
  // its float reads one lower. 9223372036854775807 is the largest int64_t; one more is OutOfRange
  // with the value 0, which keeps it apart from None.
  const NumberCase cases[] = {
      {"3", 3.0f, Kind::Exact, 3},
      {"3.0", 3.0f, Kind::None, 0},  // a stage written 3.0 reads as stage 0
      {"100.0", 100.0f, Kind::None, 0},
      {"3.9", 3.9f, Kind::None, 0},
      {"-7", -7.0f, Kind::Exact, -7},
      {"0.1", 0.1f, Kind::None, 0},
      {"1e3", 1000.0f, Kind::None, 0},
      {"16777217", 16777216.0f, Kind::Exact, 16777217},  // the float is inexact, the integer form is not
      {"9223372036854775807", 9223372036854775807.0f, Kind::Exact, std::numeric_limits<int64_t>::max()},
      {"9223372036854775808", 9223372036854775808.0f, Kind::OutOfRange, 0},
      {"123456789012345678901234", 1.2345679e23f, Kind::OutOfRange, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The number is wrapped in an array and read back as element 0, so it passes through the
    // document parser and not through a number helper alone.
    const JsonValue v = JsonValue::Parse(std::string("[") + c.text + "]");
    const JsonNumber& n = v.array().at(0).number();
    EXPECT_EQ(n.value, c.value);
    EXPECT_EQ(n.integer.kind, c.intKind);
    EXPECT_EQ(n.integer.value, c.intValue);
  }
}

TEST(DocumentNumbers, BeyondTheFloatRangeReadsInfinityOrZero) {
  // A float ends near 3.4e38, so 1e39 overflows to infinity, and 1e-50 lies below its smallest
  // positive value. Neither is a parse error; limits on values are applied later, when the game
  // data is loaded.
  EXPECT_EQ(JsonValue::Parse("[1e39]").array()[0].number().value, std::numeric_limits<float>::infinity());
  EXPECT_EQ(JsonValue::Parse("[-1e39]").array()[0].number().value, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(JsonValue::Parse("[1e-50]").array()[0].number().value, 0.0f);
}

// The JSON lexer writes the C library's decimal point into a number's text, so under a locale with a
// decimal comma "2.5" reached the reader as "2,5" and read as 2 (and a stage "3.0" as a broken integer).
TEST(DocumentNumbers, LexedNumberTextGetsItsDecimalPointBack) {
  // Passing the comma directly tests the repair on any machine, whatever locales it has installed.
  EXPECT_EQ(ParseLexedJsonNumber("2,5").value, 2.5f);
  // The comma still marks a fraction, so the integer form is None and not a 2 cut off before it.
  EXPECT_EQ(ParseLexedJsonNumber("2,5").integer.kind, Kind::None);
  EXPECT_EQ(ParseLexedJsonNumber("-0,25E+1").value, -2.5f);
  EXPECT_EQ(ParseLexedJsonNumber("7").integer.value, 7);
}

TEST(DocumentNumbers, DocumentsReadTheSameUnderALocaleWithADecimalComma) {
  // Puts the numeric locale back on every way out of the test, the skip included. The name is
  // copied into a string because the buffer setlocale returns may be overwritten by the next call.
  struct RestoreLocale {
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ~RestoreLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
  } restore;
  auto useCommaLocale = [] {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
      // A locale that can be set does not have to use a comma, so the decimal point itself is
      // checked. On success the locale stays set, which the parsing below relies on.
      if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') return true;
    }
    return false;
  };
  // A locale built for this test lives in a folder of its own, removed (with LOCPATH) when the test
  // ends; the loaded locale stays usable meanwhile, since the C library maps it.
  struct PrivateLocales {
    std::filesystem::path dir;
    // Declared after the locale guard and therefore destroyed before it. An empty dir means
    // nothing was built, and then LOCPATH is left untouched.
    ~PrivateLocales() {
      if (dir.empty()) return;
      ::unsetenv("LOCPATH");
      std::error_code ec;
      // The overload with an error code reports a failed removal without throwing, which a
      // destructor must not do.
      std::filesystem::remove_all(dir, ec);
    }
  } locales;
  bool switched = useCommaLocale();
  if (!switched) {
    // Machines without compiled locales still have the sources: build one into a private folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "vexa-test-locales-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the writable buffer, and pattern
    // holds the real folder name afterwards. If it fails, dir stays empty and the test ends in the
    // skip below.
    if (::mkdtemp(pattern.data()) != nullptr) {
      locales.dir = pattern;
      const std::string build =
          "localedef -i de_DE -f UTF-8 '" + (locales.dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
      // localedef may report warnings through its status and still write the locale: just try it.
      [[maybe_unused]] const int status = std::system(build.c_str());
      ::setenv("LOCPATH", locales.dir.c_str(), 1);
      // Has to follow the setenv, since the C library finds the new locale only through LOCPATH.
      switched = useCommaLocale();
    }
  }
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma, and none could be built";
  // Parsed while the comma locale is active; the three values cover a fraction, a whole number
  // written with a point and a plain integer.
  const JsonValue v = JsonValue::Parse(R"({"value": 2.5, "minStage": 3.0, "exp": 100})");
  EXPECT_EQ(v.Find("value")->number().value, 2.5f);
  EXPECT_EQ(v.Find("minStage")->number().value, 3.0f);
  EXPECT_EQ(v.Find("minStage")->number().integer.kind, Kind::None);
  EXPECT_EQ(v.Find("exp")->number().integer.value, 100);
}

TEST(DocumentNumbers, FloatToIntegerSaturatesAndNanIsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(SaturatingToInt32(7.9f), 7);
  // Fractions are cut towards zero: -7.9 gives -7, where rounding down would give -8.
  EXPECT_EQ(SaturatingToInt32(-7.9f), -7);
  EXPECT_EQ(SaturatingToInt32(nan), 0);
  // 3e9 is above the int32_t maximum of 2147483647. A plain cast of such a value, or of NaN, is
  // undefined in C++, so these conversions clamp first.
  EXPECT_EQ(SaturatingToInt32(3e9f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(SaturatingToInt32(-inf), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(SaturatingToUInt64(25.9f), 25u);
  EXPECT_EQ(SaturatingToUInt64(-1.0f), 0u);
  EXPECT_EQ(SaturatingToUInt64(nan), 0u);
  EXPECT_EQ(SaturatingToUInt64(inf), std::numeric_limits<uint64_t>::max());
}

TEST(DocumentParsing, RejectsMalformedTextRepeatedKeysAndDeepNesting) {
  EXPECT_THROW(JsonValue::Parse("{\"a\": 1,}"), JsonParseError);
  // A repeated key is an error, so neither of the two values silently wins.
  EXPECT_THROW(JsonValue::Parse("{\"a\": 1, \"a\": 2}"), JsonParseError);
  // 500 nested arrays lie beyond the permitted depth; the test does not fix where exactly the
  // limit is.
  EXPECT_THROW(JsonValue::Parse(std::string(500, '[') + std::string(500, ']')), JsonParseError);
  const JsonValue ok = JsonValue::Parse("{\"b\": [true, null, \"x\"], \"a\": {}}");
  ASSERT_EQ(ok.members().size(), 2u);
  EXPECT_EQ(ok.members()[0].key, "b");  // document order kept
  EXPECT_EQ(ok.Find("b")->array()[2].string(), "x");
}

TEST(EnumNames, NamesRoundTripAndTheCountIsNoMember) {
  EXPECT_EQ(EnumName(UpgradeParameterKeys::AirSupportCooldownRateKey), "AirSupportCooldownRateKey");
  // Fixes the numeric values as well as the names, so a member inserted or moved ahead of these
  // shows up here.
  EXPECT_EQ(static_cast<int>(*EnumFromName<UpgradeParameterKeys>("MiningEquipmentTokensGenerationSpeedKey")), 20);
  // Profiles store perks under this number, as the boss payout test in stage_flow_test.cpp looks
  // them up, so a shifted value would point at another perk.
  EXPECT_EQ(static_cast<int>(*EnumFromName<ProfilePerkKeys>("EnergyRecoveryRateBoostPerkKey")), 21);
  EXPECT_EQ(static_cast<int>(*EnumFromName<ProfileUpgradeObjectType>("JackUpgradeObjectType")), 9);
  EXPECT_EQ(static_cast<int>(*EnumFromName<BonusType>("None")), 7);
  EXPECT_FALSE(EnumFromName<UpgradeParameterKeys>("UpgradeParameterKeysCount"));
  EXPECT_FALSE(EnumFromName<DamageType>("hit"));  // case-sensitive
  // A value outside the enumeration gives an empty name and no exception.
  EXPECT_EQ(EnumName(static_cast<EnemyClass>(12)), "");
}

TEST(GameDataLoading, FixtureLoads) {
  LoadedFixture f;
  // The unchanged fixture has to load, or the refusals in the tests below would say nothing about
  // their edits.
  ASSERT_NO_THROW(f.Load());
  EXPECT_TRUE(f.store->isLoaded());
  EXPECT_EQ(f.store->upgrades().upgradeTypes().size(), 5u);
  EXPECT_EQ(f.store->perks().perks().size(), 24u);
}

// One way to break the fixture: edit changes its texts before the load, and name labels the case
// in a failure.
struct MalformedCase {
  const char* name;
  std::function<void(testing::OverlayTexts&)> edit;
  // Null where the wording is left open and only the document named by the error is compared.
  const char* message;  // the whole message of the DataError
};

// A message is built from the document, the path of the record inside it and the key at fault.
// Array positions in the path count from 0, so BonusesData[1] is the second entry.
TEST(GameDataLoading, MalformedDocumentsNameDocumentRecordAndKey) {
  using J = nlohmann::ordered_json;
  // Some results are less obvious. Level 2.5 is cut to 2 and so repeats level 2. A reloadTime of
  // 1e308 is already infinity as a float and fails as not finite, while 1e5 is finite and fails
  // the range of 0.05 to 60. Raising only minReloadHotZoneLocation to 0.9 is reported under the
  // maximum key, because the pair is checked there.
  const MalformedCase cases[] = {
      {"missing key", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["EnemiesData"]["StrongWalker"].erase("HP"); }); },
       "GameData/GameData: GameData.EnemiesData.StrongWalker: key \"HP\" is missing"},
      {"missing record", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["GameObjectsData"].erase("EMPFieldGameData"); }); },
       "GameData/GameData: GameData.GameObjectsData: key \"EMPFieldGameData\" is missing"},
      {"wrong kind", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["GameObjectsData"]["GunGameData"]["reloadTime"] = "2"; }); },
       "GameData/GameData: GameData.GameObjectsData.GunGameData: key \"reloadTime\" must be a number, not a string"},
      {"list not an array", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["PerksData"] = J::object(); }); },
       "GameData/GameData: GameData: key \"PerksData\" must be an array, not an object"},
      {"element not an object", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["BonusesData"][1] = 5; }); },
       "GameData/GameData: GameData.BonusesData[1]: must be an object, not a number"},
      {"unknown enumeration name", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["GameObjectsData"]["RifleGameData"]["damageType"] = "Hitt"; }); },
       "GameData/GameData: GameData.GameObjectsData.RifleGameData: key \"damageType\" names no DamageType member: \"Hitt\""},
      {"count is no member", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["PerksData"][2]["perkKey"] = "ProfilePerkKeysCount"; }); },
       "GameData/GameData: GameData.PerksData[2]: key \"perkKey\" names no ProfilePerkKeys member: \"ProfilePerkKeysCount\""},
      {"nested parameter path", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["UpgradeData"][2]["upgradeObjects"][1]["upgradeParams"][0].erase("key"); }); },
       "GameData/GameData: GameData.UpgradeData[2].upgradeObjects[1].upgradeParams[0]: key \"key\" is missing"},
      {"parameter listed by no object", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["UpgradeData"][0]["upgradeObjects"][0]["upgradeParams"].erase(1); }); },
       "GameData/GameData: GameData.UpgradeData: lists no parameter GunClipSizeKey"},
      {"duplicate level", [](auto& t) { t.Set("GameData/UpgradeParameters/level_exp", R"({"parameters": [{"level": 1, "exp": 0}, {"level": 2, "exp": 100}, {"level": 2.5, "exp": 50}]})"); },
       "GameData/UpgradeParameters/level_exp: parameters[2]: key \"level\" repeats level 2"},
      {"table entry key missing", [](auto& t) { t.Set("GameData/UpgradeParameters/HalfBoost", R"({"parameters": [{"value": 0.5, "valueStr": "", "deltaValueStr": "", "minStage": 1, "exp": 0, "batt": 0, "deltaPrevValueStr": ""}]})"); },
       "GameData/UpgradeParameters/HalfBoost: parameters[0]: key \"tokens\" is missing"},
      {"negative price", [](auto& t) { t.Set("GameData/UpgradeParameters/HalfBoost", R"({"parameters": [{"value": 0.5, "valueStr": "", "deltaValueStr": "", "minStage": 1, "exp": -5, "tokens": 0, "batt": 0, "deltaPrevValueStr": ""}]})"); },
       "GameData/UpgradeParameters/HalfBoost: parameters[0]: key \"exp\" must not be negative"},
      {"table not JSON", [](auto& t) { t.Set("GameData/UpgradeParameters/ClipSeven", "{\"parameters\": [}"); },
       nullptr},
      // A table the game reads must be there and hold a level: otherwise the first reading fails in a stage.
      {"table missing", [](auto& t) { t.Remove("GameData/UpgradeParameters/HalfBoost"); },
       "GameData/UpgradeParameters/HalfBoost: does not exist"},
      {"table empty", [](auto& t) { t.Set("GameData/UpgradeParameters/HalfBoost", R"({"parameters": []})"); },
       "GameData/UpgradeParameters/HalfBoost: key \"parameters\" has no levels"},
      {"table value out of range", [](auto& t) { t.Set("GameData/UpgradeParameters/HalfBoost", R"({"parameters": [{"value": -3, "valueStr": "", "deltaValueStr": "", "minStage": 1, "exp": 0, "tokens": 0, "batt": 0, "deltaPrevValueStr": ""}]})"); },
       "GameData/UpgradeParameters/HalfBoost: parameters[0]: key \"value\" must be from 0 to 1e+06, not -3"},
      // Balance values the game cannot play are refused with their key.
      {"endless reload", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["GameObjectsData"]["GunGameData"]["reloadTime"] = 1e308; }); },
       "GameData/GameData: GameData.GameObjectsData.GunGameData: key \"reloadTime\" must be a finite number, not inf"},
      {"long reload", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["GameObjectsData"]["GunGameData"]["reloadTime"] = 1e5; }); },
       "GameData/GameData: GameData.GameObjectsData.GunGameData: key \"reloadTime\" must be from 0.05 to 60, not 100000"},
      {"hot zone reversed", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["GameObjectsData"]["GunGameData"]["minReloadHotZoneLocation"] = 0.9; }); },
       "GameData/GameData: GameData.GameObjectsData.GunGameData: key \"maxReloadHotZoneLocation\" must not lie before minReloadHotZoneLocation"},
      {"negative health", [](auto& t) { t.EditGameData([](J& d) { d["GameData"]["EnemiesData"]["StrongWalker"]["HP"] = -1; }); },
       "GameData/GameData: GameData.EnemiesData.StrongWalker: key \"HP\" must be from 0.001 to 1e+09, not -1"},
      {"no document", [](auto& t) { t.Remove("GameData/GameData"); }, "GameData/GameData: does not exist"},
      {"no GameData key", [](auto& t) { t.Set("GameData/GameData", "{\"Data\": {}}"); },
       "GameData/GameData: key \"GameData\" is missing"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps the edits from adding up.
    LoadedFixture f;
    c.edit(f.texts);
    try {
      f.Load();
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      if (c.message) {
        EXPECT_EQ(std::string(e.what()), c.message);
      } else {
        // The parser's own wording is not fixed here, only that the error names the broken table.
        EXPECT_EQ(e.document(), "GameData/UpgradeParameters/ClipSeven");
      }
    }
    // Nothing half-built is left to read.
    EXPECT_FALSE(f.store->isLoaded());
    // After a failed load the accessors throw, so a caller cannot go on with catalogues that were
    // only partly filled.
    EXPECT_THROW(f.store->gameObjects(), std::logic_error);
  }
}

TEST(GameDataLoading, ResourceNamesThatLeaveTheirFolderAreRefused) {
  using J = nlohmann::ordered_json;
  // The names come from different kinds of record: a parameter table, a perk, battle gear, a bonus
  // and an icon. Together they cover a step to the parent folder at the start and in the middle, a
  // leading slash and backslashes.
  const std::pair<const char*, std::function<void(J&)>> cases[] = {
      {"..", [](J& d) { d["GameData"]["UpgradeData"][0]["upgradeObjects"][0]["upgradeParams"][0]["upgradeParameterFileName"] = "../../secret"; }},
      {"/", [](J& d) { d["GameData"]["PerksData"][0]["sprite"] = "/etc/passwd"; }},
      {"\\", [](J& d) { d["GameData"]["BattleGearData"][0]["selectedSprite"] = "\\share\\x"; }},
      {"mid ..", [](J& d) { d["GameData"]["BonusesData"][0]["sprite"] = "a/../../b"; }},
      {"icon", [](J& d) { d["GameData"]["UpgradeData"][1]["upgradeObjects"][0]["upgradeParams"][0]["icon"] = "../x"; }},
  };
  for (const auto& [name, edit] : cases) {
    SCOPED_TRACE(name);
    LoadedFixture f;
    f.texts.EditGameData(edit);
    try {
      f.Load();
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      // Searches for the shared phrase only, because the record and key before it differ from case
      // to case.
      EXPECT_NE(std::string(e.what()).find("is not a plain resource name"), std::string::npos) << e.what();
    }
  }
}

TEST(GameDataLoading, SecondLoadIsRefusedAndKeepsTheCatalogues) {
  LoadedFixture f;
  f.Load();
  // Comparing addresses proves more than equal values: the catalogue was not rebuilt, so
  // references taken after the first load stay valid.
  const GunGameData* gun = &f.store->gameObjects().Gun();
  // The texts are the same good ones as before, so the refusal is about the second call. It is a
  // std::logic_error, as for reading a store that is not loaded.
  EXPECT_THROW(f.store->Load(f.texts.loader()), std::logic_error);
  EXPECT_EQ(&f.store->gameObjects().Gun(), gun);
}

}  // namespace
}  // namespace vexa
