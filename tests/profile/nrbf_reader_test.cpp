/*
 * Checks NrbfReader from both sides: streams made by NrbfWriter have to come back as the same
 * object graph, and malformed ones have to end in a FormatError. Stream builds the common frame of
 * header, library and end record; a test either writes the body through the writer or leaves the
 * end off and appends raw bytes for records it shapes by hand. A string or array member holds an
 * object id rather than the content, so checks follow it with Find.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "profile/nrbf_reader.h"
#include "profile/nrbf_writer.h"
#include "profile/profile_serializer.h"
#include "profile_samples.h"

namespace vexa::nrbf {
namespace {

// A stream with one game class "T.Root" { String name; Int32 n } and whatever `body` adds before
// the end record. Library 2 is declared; the root has id 1.
std::vector<uint8_t> Stream(const std::function<void(NrbfWriter&)>& body, bool end = true) {
  NrbfWriter w;
  w.Header(1);
  w.Library(2, "L");
  body(w);
  // Without the end record the stream stays open, so a caller can append hand-made records and
  // then its own end record, byte 11.
  if (end) w.MessageEnd();
  return w.Take();
}

ClassMetadata RootShape() {
  return ClassMetadata{"T.Root", 2, {"name", "n"}, {MemberType::String(), MemberType::Of(PrimitiveType::Int32)}};
}

// Supplies the members in the order RootShape declares them. The values carry no names, so another
// order would be read into the wrong members.
void GoodRoot(NrbfWriter& w) {
  w.ClassRecord(1, RootShape());
  w.String(3, "ok");
  w.Int32(7);
}

void Append(std::vector<uint8_t>& bytes, std::initializer_list<int> raw) {
  for (int b : raw) bytes.push_back(static_cast<uint8_t>(b));
}

std::vector<uint8_t> Raw(std::initializer_list<int> raw) {
  std::vector<uint8_t> bytes;
  Append(bytes, raw);
  return bytes;
}

TEST(NrbfReader, ReadsWhatTheWriterWritesAndIgnoresBytesAfterTheEnd) {
  auto bytes = Stream(GoodRoot);
  const std::size_t length = bytes.size();
  Append(bytes, {0xde, 0xad, 0xbe, 0xef, 0x05});  // the tail of an older, longer save
  const auto result = NrbfReader::Read(bytes);
  // The count stops at the end record, so the five stray bytes are neither parsed nor included.
  EXPECT_EQ(result.consumed, length);
  const Object* root = result.graph.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->metadata->name, "T.Root");
  EXPECT_EQ(result.graph.Find(root->Member("name")->objectId)->text, "ok");
  EXPECT_EQ(static_cast<int32_t>(root->Member("n")->primitive.bits), 7);
}

TEST(NrbfReader, ReadsTheRecordKindsStandardStreamsUse) {
  // An object array holding a typed primitive, a run of nulls, a string array and a value-type
  // record written in place with a negative id; a later instance shares the first one's shape.
  const ClassMetadata holder{"T.Holder", 2, {"items", "pair", "pair2"},
                             {{BinaryType::ObjectArray, PrimitiveType::Int32, {}, 0}, MemberType::Game("T.Pair", 2), MemberType::Game("T.Pair", 2)}};
  const ClassMetadata pair{"T.Pair", 2, {"a"}, {MemberType::Of(PrimitiveType::Boolean)}};
  auto bytes = Stream([&](NrbfWriter& w) {
    w.ClassRecord(1, holder);
    // The array with id 5 is written further on, so the reader has to accept a reference that
    // comes before its target.
    w.Reference(5);
    w.ClassRecord(-6, pair);
    w.Boolean(true);
    w.ClassRecord(-7, pair);
    w.Boolean(false);
  }, false);
  // object[5] { 3.5 (Double), null x3, string[] }
  Append(bytes, {16, 5, 0, 0, 0, 5, 0, 0, 0});                     // ArraySingleObject id 5, length 5
  Append(bytes, {8, 6, 0, 0, 0, 0, 0, 0, 0x0c, 0x40});           // MemberPrimitiveTyped Double 3.5
  Append(bytes, {13, 3});                                           // three nulls
  Append(bytes, {9, 8, 0, 0, 0});                                   // reference to the string array
  Append(bytes, {17, 8, 0, 0, 0, 2, 0, 0, 0, 6, 9, 0, 0, 0, 1, 'x', 10});  // string[] {"x", null}
  Append(bytes, {11});
  const auto graph = NrbfReader::Read(bytes).graph;
  const Object& items = *graph.Find(5);
  ASSERT_EQ(items.values.size(), 5u);
  EXPECT_EQ(items.values[0].primitive.type, PrimitiveType::Double);
  double d = 0;
  // A primitive is kept as raw bits, so the double is recovered by copying its bytes; a numeric
  // cast of the bits would give another value.
  std::memcpy(&d, &items.values[0].primitive.bits, sizeof d);
  EXPECT_EQ(d, 3.5);
  EXPECT_TRUE(items.values[1].IsNull() && items.values[2].IsNull() && items.values[3].IsNull());
  const Object& strings = *graph.Find(items.values[4].objectId);
  EXPECT_EQ(graph.Find(strings.values[0].objectId)->text, "x");
  EXPECT_TRUE(strings.values[1].IsNull());
  EXPECT_EQ(graph.Find(-7)->metadata->name, "T.Pair");
  EXPECT_EQ(graph.Find(-7)->values[0].primitive.bits, 0u);
}

struct Hostile {
  const char* name;
  std::vector<uint8_t> bytes;
};

std::vector<Hostile> HostileStreams() {
  std::vector<Hostile> cases;
  // Stops right after the root's class record, so a tail starts at the name member; where it goes
  // on with 7, 0, 0, 0, that is n. Keeping the rest well formed leaves the named fault as the
  // reason for the refusal.
  auto withRoot = [](std::initializer_list<int> tail) {
    auto bytes = Stream([](NrbfWriter& w) { w.ClassRecord(1, RootShape()); }, false);
    Append(bytes, tail);
    return bytes;
  };
  cases.push_back({"empty", {}});
  cases.push_back({"no header", Raw({12, 2, 0, 0, 0, 1, 'L', 11})});
  // Has version number 2 where the other hand-made headers have 1.
  cases.push_back({"unsupported version", Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 2, 0, 0, 0, 0, 0, 0, 0, 11})});
  cases.push_back({"no end record", Stream(GoodRoot, false)});
  // The header names object 1 as the root, but the one object written has id 3.
  cases.push_back({"root never written", Stream([](NrbfWriter& w) { w.String(3, "x"); })});
  // String lengths take seven bits from each byte, low bits first: 0xe8, 0x07 is 104 + 7 * 128 =
  // 1000, with only a few bytes left in the stream.
  cases.push_back({"string length far beyond the stream", withRoot({6, 3, 0, 0, 0, 0xe8, 0x07, 'a', 7, 0, 0, 0, 11})});
  // Five groups of seven bits already cover a 32-bit length, so a length that runs on into a sixth
  // byte is refused.
  cases.push_back({"string length of six bytes", withRoot({6, 3, 0, 0, 0, 0x81, 0x80, 0x80, 0x80, 0x80, 0x00, 11})});
  cases.push_back({"primitive array longer than the stream",
                   Stream([](NrbfWriter& w) { GoodRoot(w); }, false)});
  // Claims 65536 elements, yet four bytes of data follow.
  Append(cases.back().bytes, {15, 9, 0, 0, 0, 0x00, 0x00, 0x01, 0x00, 8, 0, 0, 0, 0, 11});
  cases.push_back({"member count far beyond the stream", Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,
                                                             4, 1, 0, 0, 0, 1, 'X', 0xe8, 0x03, 0, 0, 11})});
  cases.push_back({"negative array length", Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,
                                                 16, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 11})});
  // The array has two places and the run claims three.
  cases.push_back({"run of nulls past the array end", Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,
                                                           16, 1, 0, 0, 0, 2, 0, 0, 0, 13, 3, 11})});
  cases.push_back({"run of nulls as a class member", withRoot({14, 2, 0, 0, 0, 7, 0, 0, 0, 11})});
  cases.push_back({"dangling reference", withRoot({9, 99, 0, 0, 0, 7, 0, 0, 0, 11})});
  // Object 1 exists, but it is the root itself, where a string is declared.
  cases.push_back({"reference to an object of another type", withRoot({9, 1, 0, 0, 0, 7, 0, 0, 0, 11})});
  cases.push_back({"duplicate object id", withRoot({6, 1, 0, 0, 0, 1, 'a', 7, 0, 0, 0, 11})});
  cases.push_back({"object id zero", withRoot({6, 0, 0, 0, 0, 1, 'a', 7, 0, 0, 0, 11})});
  // Negative ids belong to value records written in place, like -6 and -7 in the test above; a
  // string cannot use one.
  cases.push_back({"negative id on a referenced object", Stream([](NrbfWriter& w) { GoodRoot(w); w.String(-4, "x"); })});
  // These two bytes spell '/', which UTF-8 must write in one.
  cases.push_back({"overlong UTF-8", withRoot({6, 3, 0, 0, 0, 2, 0xc0, 0xaf, 7, 0, 0, 0, 11})});
  cases.push_back({"UTF-8 surrogate", withRoot({6, 3, 0, 0, 0, 3, 0xed, 0xa0, 0x80, 7, 0, 0, 0, 11})});
  cases.push_back({"boolean that is neither 0 nor 1", Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,
                                                            4, 1, 0, 0, 0, 1, 'B', 1, 0, 0, 0, 1, 'b', 0, 1, 2, 11})});
  cases.push_back({"method call record", Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 0, 0, 11})});
  cases.push_back({"class without member types", Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,
                                                      2, 1, 0, 0, 0, 1, 'X', 0, 0, 0, 0, 11})});
  cases.push_back({"class of an undeclared library", Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,
                                                          5, 1, 0, 0, 0, 1, 'X', 0, 0, 0, 0, 9, 0, 0, 0, 11})});
  cases.push_back({"shape taken from an unknown object", Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,
                                                              1, 1, 0, 0, 0, 5, 0, 0, 0, 11})});
  cases.push_back({"two-dimensional array", Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,
                                                 7, 1, 0, 0, 0, 2, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 11})});
  cases.push_back({"unknown primitive type", Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,
                                                  15, 1, 0, 0, 0, 1, 0, 0, 0, 4, 0, 11})});
  cases.push_back({"duplicate library id", Stream([](NrbfWriter& w) { w.Library(2, "again"); GoodRoot(w); })});
  return cases;
}

TEST(NrbfReader, RefusesHostileStreamsWithAReason) {
  for (const Hostile& c : HostileStreams()) {
    SCOPED_TRACE(c.name);
    try {
      // An exception of another type, such as std::bad_alloc, is not caught below and fails the
      // test, so it cannot pass for a refusal.
      NrbfReader::Read(c.bytes);
      ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
      EXPECT_GT(std::strlen(e.what()), 10u);
    }
  }
}

TEST(NrbfReader, EveryTruncationOfARealProfileIsRefused) {
  const auto bytes = vexa::ProfileSerializer::Serialize(vexa::testing::RichProfile());
  const std::size_t end = NrbfReader::Read(bytes).consumed;
  // The end record has to finish the data. If bytes followed it, a prefix that lost only those
  // would still be complete and rightly accepted, and the loop would fail.
  ASSERT_EQ(end, bytes.size());
  for (std::size_t n = 0; n < end; ++n) {
    EXPECT_THROW(NrbfReader::Read(std::span(bytes.data(), n)), FormatError) << "prefix of " << n << " bytes";
  }
}

TEST(NrbfReader, LimitsBoundWhatAStreamCanAllocate) {
  // Five bytes of nulls must not turn into millions of elements.
  auto bytes = Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0,
                    16, 1, 0, 0, 0, 0x00, 0x00, 0x00, 0x10, 14, 0x00, 0x00, 0x00, 0x10, 11});
  // The array length and the run of nulls both say 0x10000000, or 268435456 elements, so the two
  // agree and the default limits have to stop them.
  EXPECT_THROW(NrbfReader::Read(bytes), FormatError);
  ReaderLimits small;
  small.maxTotalValues = 4;
  auto six = Raw({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0, 16, 1, 0, 0, 0, 6, 0, 0, 0, 13, 6, 11});
  // The same six values pass under the default limits and fail under a limit of four, which shows
  // that the limit, not the form of the stream, causes the refusal.
  EXPECT_NO_THROW(NrbfReader::Read(six));
  EXPECT_THROW(NrbfReader::Read(six, small), FormatError);
}

}  // namespace
}  // namespace vexa::nrbf
