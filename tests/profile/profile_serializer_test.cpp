#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "profile/nrbf_reader.h"
#include "profile/profile_manager.h"
#include "profile/profile_serializer.h"
#include "profile_samples.h"

namespace vexa {
namespace {

using nrbf::FormatError;
using testing::RichProfile;
using testing::SampleStatistics;

const std::string kInt = "[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]";
const std::string kBool = "[System.Boolean, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]";
const std::string kString = "[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]";
const std::string kULong = "[System.UInt64, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]";

std::size_t Find(const std::vector<uint8_t>& bytes, const std::string& text, std::size_t from = 0) {
  auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), text.begin(), text.end());
  return it == bytes.end() ? std::string::npos : static_cast<std::size_t>(it - bytes.begin());
}

void PutInt(std::vector<uint8_t>& bytes, std::size_t at, int32_t v) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
}

TEST(ProfileSerializer, RoundTripKeepsEveryField) {
  Profile unnamed;
  Profile emptyName;
  emptyName.playerName = "";
  Profile oneRecord;
  oneRecord.statisticsQueue.push_back(SampleStatistics(9));
  for (const Profile& p : {RichProfile(), unnamed, emptyName, oneRecord}) {
    const Profile back = ProfileSerializer::Deserialize(ProfileSerializer::Serialize(p));
    EXPECT_EQ(back, p);
    EXPECT_EQ(back.playerName.has_value(), p.playerName.has_value());
  }
  EXPECT_FALSE(emptyName.IsPlayerCreated());
  EXPECT_TRUE(RichProfile().IsPlayerCreated());
}

TEST(ProfileSerializer, CheckedInSaveStillReadsAndIsWrittenTheSame) {
  // The file was written by this writer; any change to the bytes is a change of the save format.
  const auto fixture = testing::ReadBytes(testing::FixturePath("rich_profile.vexa"));
  ASSERT_FALSE(fixture.empty());
  EXPECT_EQ(ProfileSerializer::Deserialize(fixture), RichProfile());
  EXPECT_EQ(ProfileSerializer::Serialize(RichProfile()), fixture);
}

TEST(ProfileSerializer, UsesTheRuntimeShapesForMapsAndQueue) {
  Profile p = RichProfile();
  p.countReplay.clear();
  const auto result = nrbf::NrbfReader::Read(ProfileSerializer::Serialize(p));
  const nrbf::Graph& g = result.graph;
  const nrbf::Object& root = *g.Root();
  EXPECT_EQ(root.metadata->name, "VEXA.Profile");
  ASSERT_EQ(root.metadata->memberNames.size(), 42u);
  EXPECT_EQ(root.metadata->memberNames.front(), "musicMenuPosition");
  EXPECT_EQ(root.metadata->memberNames.back(), "statisticsQueue");

  const nrbf::Object& levels = *g.Find(root.Member("upgradeLevels")->objectId);
  EXPECT_EQ(levels.metadata->name, "System.Collections.Generic.Dictionary`2[" + kInt + "," + kInt + "]");
  EXPECT_EQ(levels.metadata->libraryId, 0);
  EXPECT_EQ(levels.metadata->memberNames, (std::vector<std::string>{"Version", "Comparer", "HashSize", "KeyValuePairs"}));
  EXPECT_EQ(static_cast<int32_t>(levels.Member("HashSize")->primitive.bits), 89);  // 54 entries added one by one
  EXPECT_EQ(g.Find(levels.Member("Comparer")->objectId)->metadata->name,
            "System.Collections.Generic.GenericEqualityComparer`1[" + kInt + "]");
  const nrbf::Object& pairs = *g.Find(levels.Member("KeyValuePairs")->objectId);
  ASSERT_EQ(pairs.values.size(), 54u);
  const nrbf::Object& pair = *g.Find(pairs.values[0].objectId);
  EXPECT_EQ(pair.metadata->name, "System.Collections.Generic.KeyValuePair`2[" + kInt + "," + kInt + "]");
  EXPECT_EQ(pair.metadata->memberNames, (std::vector<std::string>{"key", "value"}));

  EXPECT_EQ(g.Find(root.Member("perksAttention")->objectId)->metadata->name,
            "System.Collections.Generic.Dictionary`2[" + kInt + "," + kBool + "]");
  EXPECT_EQ(g.Find(root.Member("counters")->objectId)->metadata->name,
            "System.Collections.Generic.Dictionary`2[" + kString + "," + kULong + "]");
  // A map that never held an entry has no table: three members, hash size 0.
  const nrbf::Object& replay = *g.Find(root.Member("countReplay")->objectId);
  EXPECT_EQ(replay.metadata->memberNames.size(), 3u);
  EXPECT_EQ(replay.Member("HashSize")->primitive.bits, 0u);

  const nrbf::Object& queue = *g.Find(root.Member("statisticsQueue")->objectId);
  EXPECT_EQ(queue.metadata->name, "System.Collections.Generic.Queue`1[[VEXA.Statistics, VEXA, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]");
  EXPECT_EQ(g.LibraryName(queue.metadata->libraryId), "System, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
  EXPECT_EQ(queue.metadata->memberNames, (std::vector<std::string>{"_array", "_head", "_tail", "_size", "_version"}));
  const nrbf::Object& slots = *g.Find(queue.Member("_array")->objectId);
  ASSERT_EQ(slots.values.size(), 4u);  // three records, capacity 4: the last slot is empty
  EXPECT_TRUE(slots.values[3].IsNull());

  const nrbf::Object& mode = *g.Find(root.Member("gameMode")->objectId);
  EXPECT_EQ(mode.metadata->name, "VEXA.GameMode");
  EXPECT_EQ(mode.metadata->memberNames, (std::vector<std::string>{"value__"}));
  EXPECT_EQ(g.Find(root.Member("equippedGrenadeType")->objectId)->metadata->name, "VEXA.Menu.GrenadeType");
}

TEST(ProfileSerializer, WhatItSavesItCanReadBack) {
  // Texts and a queue the reader's limits would refuse must never reach the file as they are: a
  // profile saved that way would be lost at the next start.
  const std::size_t cap = ProfileSerializer::kMaxQueuedStatistics;
  Profile p;
  p.playerName = std::string("Ann\xff") + std::string(ProfileSerializer::kMaxStringBytes, 'a') + "\xc3\xa9";
  p.counters = {{"hourly\xfe", 1}, {"hourly\xff", 2}, {"dailyCounter", 3}};
  for (std::size_t i = 0; i < cap + 3; ++i) p.statisticsQueue.push_back(SampleStatistics(static_cast<int>(i)));

  const auto bytes = ProfileSerializer::Serialize(p);
  Profile back;
  ASSERT_NO_THROW(back = ProfileSerializer::Deserialize(bytes));
  ASSERT_TRUE(back.playerName.has_value());
  EXPECT_EQ(back.playerName->substr(0, 6), "Ann\xef\xbf\xbd");
  EXPECT_LE(back.playerName->size(), ProfileSerializer::kMaxStringBytes);
  EXPECT_TRUE(nrbf::IsValidUtf8(*back.playerName));
  // Both damaged keys read as the same text; the first entry is kept.
  EXPECT_EQ(back.counters, (std::map<std::string, uint64_t>{{"dailyCounter", 3}, {"hourly\xef\xbf\xbd", 1}}));
  // The newest records stay, oldest first.
  ASSERT_EQ(back.statisticsQueue.size(), cap);
  EXPECT_EQ(back.statisticsQueue.front(), SampleStatistics(3));
  EXPECT_EQ(back.statisticsQueue.back(), SampleStatistics(static_cast<int>(cap + 2)));
  // ... and the backup text of such a profile is still within what a restore accepts.
  EXPECT_LE(bytes.size(), ProfileManager::kMaxBackupBytes);
}

// Offset of the queue's _head value in a serialized profile.
std::size_t QueueHeadOffset(const std::vector<uint8_t>& bytes) {
  const std::size_t names = Find(bytes, "\x08_version");
  EXPECT_NE(names, std::string::npos);
  // 5 type bytes, "VEXA.Statistics[]" with its library id, four Int32 codes, the library id, the array reference.
  return names + 9 + 5 + 18 + 4 + 4 + 4 + 5;
}

TEST(ProfileSerializer, ReadsAQueueWhoseRingHasWrapped) {
  Profile p;
  for (int i = 0; i < 4; ++i) p.statisticsQueue.push_back(SampleStatistics(i));
  auto bytes = ProfileSerializer::Serialize(p);
  const std::size_t head = QueueHeadOffset(bytes);
  struct Ring {
    int32_t head, tail, size;
    std::vector<int> expected;  // seeds in queue order; empty: refused
  };
  const std::vector<Ring> rings = {
      {0, 0, 4, {0, 1, 2, 3}}, {2, 2, 4, {2, 3, 0, 1}}, {1, 3, 2, {1, 2}}, {3, 0, 1, {3}},
      {4, 0, 0, {}},  // head outside the array
      {0, 1, 5, {}},  // more records than slots
      {1, 1, 2, {}},  // tail that does not follow head and size
      {0, 0, -1, {}},
  };
  for (const Ring& r : rings) {
    SCOPED_TRACE(::testing::Message() << "head " << r.head << " tail " << r.tail << " size " << r.size);
    auto patched = bytes;
    PutInt(patched, head, r.head);
    PutInt(patched, head + 4, r.tail);
    PutInt(patched, head + 8, r.size);
    if (r.expected.empty()) {
      EXPECT_THROW(ProfileSerializer::Deserialize(patched), FormatError);
      continue;
    }
    const Profile back = ProfileSerializer::Deserialize(patched);
    ASSERT_EQ(back.statisticsQueue.size(), r.expected.size());
    for (std::size_t k = 0; k < r.expected.size(); ++k) EXPECT_EQ(back.statisticsQueue[k], SampleStatistics(r.expected[k]));
  }
}

TEST(ProfileSerializer, RefusesWellFormedStreamsThatAreNotThisProfile) {
  const auto good = ProfileSerializer::Serialize(RichProfile());
  auto rename = [&](const std::string& from, const std::string& to, bool all) {
    auto bytes = good;
    for (std::size_t at = Find(bytes, from); at != std::string::npos; at = Find(bytes, from, at + 1)) {
      std::copy(to.begin(), to.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
      if (!all) break;
    }
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"root of another class", rename("VEXA.Profile", "VEXA.Profilx", true)},
      {"unknown enumeration class", rename("VEXA.GameMode", "VEXA.GameModx", true)},
      {"unknown map class", rename("Dictionary`2", "Dictionarz`2", true)},
      {"unknown statistics record", rename("VEXA.WeaponsLeaderbordStats", "VEXA.WeaponsLeaderbordStatz", true)},
      {"member of another name", rename("\x0bplayerLevel", "\x0bplayerLevex", false)},
      {"game library under another name", rename("VEXA, Version=1.0.0.0", "VEXB, Version=1.0.0.0", true)},
  };
  // playerLevel declared as UInt32: the same size, so only the member type check can catch it.
  auto wrongType = good;
  const std::size_t infos = Find(wrongType, "\x0fstatisticsQueue") + 16 + 42;
  ASSERT_EQ(wrongType[infos + 5], 8);  // Int32 of playerLevel, after two Int32 and three Boolean codes
  wrongType[infos + 5] = 15;
  cases.push_back({"member of the wrong primitive type", wrongType});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(ProfileSerializer::Deserialize(c.bytes), FormatError);
  }
}

}  // namespace
}  // namespace vexa
