/*
 * Checks the small helpers beneath the network layer without a server, a fixture or frames: URL
 * and form escaping, request ids, base address rules, response parsing, settings and Retry-After.
 * Each test feeds literal input to a helper and compares the result, mostly from a table whose row
 * is streamed into the failure message. No state is shared, so the tests can run in any order.
 * Where a helper can refuse its input, the tests usually check both that no value comes back and
 * that a reason was given.
 */
#include <gtest/gtest.h>

#include "net/base_url.h"
#include "net/network_settings.h"
#include "net/request_id.h"
#include "net/response_parser.h"
#include "net/retry_after.h"
#include "net/url_encoder.h"

namespace vexa::net {
namespace {

// The two encoders part on three characters: a space becomes %20 in a query and + in a form, ~
// stays bare only in a query, and * stays bare only in a form.
TEST(UrlEncoderTest, EscapesEverythingOutsideTheUnreservedSet) {
  struct Case { std::string in, query, form; };
  const Case cases[] = {
      {"abcXYZ019-._", "abcXYZ019-._", "abcXYZ019-._"},
      {"a b", "a%20b", "a+b"},
      {"A+/=", "A%2B%2F%3D", "A%2B%2F%3D"},          // Base64 profile text
      {"k&v=1;#?", "k%26v%3D1%3B%23%3F", "k%26v%3D1%3B%23%3F"},
      {"~*", "~%2A", "%7E*"},
      {"\xC3\xA9\n%", "%C3%A9%0A%25", "%C3%A9%0A%25"},  // UTF-8 and controls byte by byte
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlEncoder::EncodeQueryComponent(c.in), c.query) << c.in;
    // A bare + in a form would be read back as a space and corrupt Base64 text, so "A+/=" has to
    // leave as "A%2B%2F%3D".
    EXPECT_EQ(UrlEncoder::EncodeFormComponent(c.in), c.form) << c.in;
  }
}

// The query encoder supplies the leading ?, so its result can be put straight behind a path, and
// an empty list adds nothing, not even the ?. The & inside "1&2" becomes %26, which keeps it one
// parameter.
TEST(UrlEncoderTest, JoinsParametersInInsertionOrder) {
  const KeyValueList params{{"Counter", "life Counter"}, {"A", "1&2"}};
  EXPECT_EQ(UrlEncoder::EncodeQuery(params), "?Counter=life%20Counter&A=1%262");
  EXPECT_EQ(UrlEncoder::EncodeForm(params), "Counter=life+Counter&A=1%262");
  EXPECT_EQ(UrlEncoder::EncodeQuery({}), "");
  EXPECT_EQ(UrlEncoder::EncodeForm({}), "");
}

TEST(RequestIdTest, Md5MatchesReferenceVectorsAndSubtractsTheOffset) {
  EXPECT_EQ(RequestId::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(RequestId::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(RequestId::Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  // Lengths round the 56-byte mark, where the padding takes a block of its own, and the block's end.
  const std::pair<std::size_t, const char*> lengths[] = {
      {55, "04364420e25c512fd958a70738aa8f72"}, {56, "668a72d5ba17f08e62dabcafad6db14b"},
      {57, "693037871c4a9d3d8685018905cb530a"}, {63, "7dc2ca208106a2f703567bdff99d8981"},
      {64, "c1bb4f81d892b2d57947682aeb252456"}, {65, "1bc932052302d074bdec39795fe00cf6"}};
  // MD5 padding needs one marker byte and eight length bytes. 55 + 1 + 8 = 64 just fills one
  // block, while 56 bytes already spill into a second.
  for (const auto& [n, digest] : lengths) EXPECT_EQ(RequestId::Md5Hex(std::string(n, 'x')), digest) << n;
  // The id is the digest of the game id followed directly by the time less the offset:
  // 1,700,000,000 - 1,000 gives "vexa1699999000".
  EXPECT_EQ(RequestId::Make("vexa", 1'700'000'000, 1'000), RequestId::Md5Hex("vexa1699999000"));
  // An offset above the time must stay a signed number: 5 - 10 is written as "-5". Unsigned
  // arithmetic would wrap and give another digest.
  EXPECT_EQ(RequestId::Make("vexa", 5, 10), RequestId::Md5Hex("vexa-5"));
}

// The loopback rule looks at the whole host, not its beginning, so 127.0.0.1.evil.com is refused
// while anything in 127.x.x.x passes. An accepted address gains a closing slash if it lacks one
// and keeps the case of its host. User info, a query, a fragment, an empty host and an empty or
// oversized port are each refused.
TEST(BaseUrlTest, AllowsHttpsAnywhereAndPlainHttpOnlyOnLoopback) {
  struct Case { const char* url; bool ok; const char* normalised; };
  const Case cases[] = {
      {"https://backend.example.com/game/", true, "https://backend.example.com/game/"},
      {"https://backend.example.com:8443/game", true, "https://backend.example.com:8443/game/"},
      {"https://backend.example.com", true, "https://backend.example.com/"},
      {"http://127.0.0.1:8765/", true, "http://127.0.0.1:8765/"},
      {"http://127.10.0.3/", true, "http://127.10.0.3/"},
      {"http://LOCALHOST:1/", true, "http://LOCALHOST:1/"},
      {"http://[::1]:9000/", true, "http://[::1]:9000/"},
      {"http://backend.example.com/", false, ""},
      {"http://127.0.0.1.evil.com/", false, ""},
      {"http://1127.0.0.1/", false, ""},
      {"http://128.0.0.1/", false, ""},
      {"http://localhost.evil.com/", false, ""},
      {"https://user:pw@backend.example.com/", false, ""},
      {"https://backend.example.com/?x=1", false, ""},
      {"https://backend.example.com/#x", false, ""},
      {"ftp://backend.example.com/", false, ""},
      {"backend.example.com/", false, ""},
      {"https://:443/", false, ""},
      {"https://host:99999/", false, ""},
      {"https://host:/", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string error;
    auto url = BaseUrl::Parse(c.url, &error);
    ASSERT_EQ(url.has_value(), c.ok) << c.url << " " << error;
    if (url) {
      EXPECT_EQ(url->text(), c.normalised);
    } else {
      EXPECT_FALSE(error.empty()) << c.url;
    }
  }
}

// A page's own origin may be reached over plain http even off loopback. Scheme, host and port must
// all match, with the host's case ignored and a missing port read as 80. An https page, unreadable
// text or an empty page grants nothing.
TEST(BaseUrlTest, PlainHttpGoesToThePageOwnOriginOnlyWhenThePageCameOverPlainHttp) {
  struct Case { const char* url; const char* page; bool ok; };
  const Case cases[] = {
      {"http://192.168.1.5:8765/api/v1/user/", "http://192.168.1.5:8765", true},
      {"http://192.168.1.5/api/v1/user/", "http://192.168.1.5:80", true},
      {"http://PHONE.local:8765/a", "http://phone.local:8765", true},
      {"http://192.168.1.5:8766/a", "http://192.168.1.5:8765", false},
      {"http://192.168.1.6:8765/a", "http://192.168.1.5:8765", false},
      {"http://192.168.1.5/a", "https://192.168.1.5", false},
      {"http://192.168.1.5/a", "not a url", false},
      {"http://192.168.1.5/a", "", false},
  };
  for (const auto& c : cases) {
    // CheckTarget returns the reason for a refusal, so empty text means allowed. Parse has to
    // reach the same verdict for the same pair.
    EXPECT_EQ(BaseUrl::CheckTarget(c.url, c.page).empty(), c.ok) << c.url << " from " << c.page;
    EXPECT_EQ(BaseUrl::Parse(c.url, nullptr, c.page).has_value(), c.ok) << c.url << " from " << c.page;
  }
}

// The slash added while parsing matters here: without it, relative resolution would replace "game"
// instead of going below it.
TEST(BaseUrlTest, ResolvesApiPathsBelowTheBasePath) {
  auto url = BaseUrl::Parse("https://backend.example.com/game");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->Resolve("api/v1/user/"), "https://backend.example.com/game/api/v1/user/");
  // A query is refused in a base address but is normal in a finished request target.
  EXPECT_TRUE(BaseUrl::CheckTarget("https://x.example/a?SecretCode=1").empty());
  EXPECT_FALSE(BaseUrl::CheckTarget("http://x.example/a").empty());
}

// Parse returns either a Failure or a BackendResponse, which in turn holds the record for the
// requested type; hence the two nested std::get calls. The unknown key "Extra" is skipped although
// its value is an array.
TEST(ResponseParserTest, FillsKnownKeysAndLeavesMissingOnesEmpty) {
  auto parsed = ResponseParser::Parse(ResponseType::GetCounter,
                                      R"({"Counter":"lifeCounter","Passed":-1,"SetOn":1700000000,"Extra":[1]})");
  ASSERT_TRUE(std::holds_alternative<BackendResponse>(parsed));
  EXPECT_EQ(std::get<ResponseGetCounter>(std::get<BackendResponse>(parsed)),
            (ResponseGetCounter{"lifeCounter", -1, 1'700'000'000}));

  // A null counts like a missing key: the record is still a success, with Data empty.
  auto empty = ResponseParser::Parse(ResponseType::GetProfile, R"({"Data":null})");
  ASSERT_TRUE(std::holds_alternative<BackendResponse>(empty));
  EXPECT_EQ(std::get<ResponseGetProfile>(std::get<BackendResponse>(empty)).Data, "");

  // The statistics answer is never parsed. Even an HTML page comes back as a success, with the
  // body unchanged in data.
  const std::string notJson = "<html>oops</html>";
  auto stats = ResponseParser::Parse(ResponseType::SetStatistics, notJson);
  ASSERT_TRUE(std::holds_alternative<BackendResponse>(stats));
  EXPECT_EQ(std::get<ResponseSetStatistics>(std::get<BackendResponse>(stats)).data, notJson);
}

// These bodies fail as a whole: no JSON, nothing at all, an array instead of an object, and an
// object cut off before its closing brace.
TEST(ResponseParserTest, RefusesBodiesThatDoNotFitTheRecord) {
  struct Case { ResponseType type; const char* body; };
  const Case cases[] = {
      {ResponseType::CreateUser, "not json"},
      {ResponseType::CreateUser, ""},
      {ResponseType::CreateUser, R"(["UserID"])"},
      {ResponseType::GetProfile, R"({"Data":"x")"},
  };
  for (const auto& c : cases) {
    auto parsed = ResponseParser::Parse(c.type, c.body);
    ASSERT_TRUE(std::holds_alternative<ResponseParser::Failure>(parsed)) << c.body;
    // The message has to name the response type, so that a log line shows which call went wrong.
    EXPECT_NE(std::get<ResponseParser::Failure>(parsed).message.find(ResponseTypeName(c.type)), std::string::npos);
  }
}

// One bad field does not spoil the record: it takes the value of a missing one, -1 for Passed and
// 0 for SetOn, while its neighbours are kept. Passed 4294967296 is 2^32, which cut to 32 bits
// would turn into a believable 0, so it becomes -1 instead. 12.0 counts as the whole number 12,
// but 1.5 is dropped.
TEST(ResponseParserTest, AFieldOfTheWrongKindCountsAsMissing) {
  struct Case {
    ResponseType type;
    const char* body;
    BackendResponse expected;
  };
  const Case cases[] = {
      {ResponseType::CreateUser, R"({"UserID":123})", ResponseCreateUser{}},
      {ResponseType::SaveProfile, R"({"SecretCode":{"a":1}})", ResponseSaveProfile{}},
      {ResponseType::GetProfile, R"({"Data":["x"]})", ResponseGetProfile{}},
      {ResponseType::GetCounter, R"({"Counter":"c","Passed":"12","SetOn":5})", ResponseGetCounter{"c", -1, 5}},
      {ResponseType::GetCounter, R"({"Counter":7,"Passed":1.5,"SetOn":true})", ResponseGetCounter{}},
      {ResponseType::GetCounter, R"({"Counter":"c","Passed":4294967296,"SetOn":-3})", ResponseGetCounter{"c", -1, 0}},
      {ResponseType::GetCounter, R"({"Counter":"c","Passed":12.0})", ResponseGetCounter{"c", 12, 0}},
      {ResponseType::SetCounter, R"({"Counter":"c","SetOn":-3})", ResponseSetCounter{"c", 0}},
  };
  for (const auto& c : cases) {
    auto parsed = ResponseParser::Parse(c.type, c.body);
    ASSERT_TRUE(std::holds_alternative<BackendResponse>(parsed)) << c.body;
    EXPECT_EQ(std::get<BackendResponse>(parsed), c.expected) << c.body;
  }
}

TEST(NetworkSettingsTest, ReadsEveryKeyAndRefusesMistakes) {
  auto s = NetworkSettings::FromJson(R"({"baseURL":"https://b.example/","requestIdOffset":-12,"gameId":"g",
      "buildVersion":"1.2","connectTimeoutMs":500,"totalTimeoutMs":900,"maxBodyBytes":1024})");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->configured());
  EXPECT_EQ(s->requestIdOffset, -12);
  EXPECT_EQ(s->gameId, "g");
  EXPECT_EQ(s->buildVersion, "1.2");
  EXPECT_EQ(s->transport.connectTimeout.count(), 500);
  EXPECT_EQ(s->transport.totalTimeout.count(), 900);
  EXPECT_EQ(s->transport.maxBodyBytes, 1024u);

  // Reading and being usable are separate questions: this text parses without error, yet
  // configured() is false.
  auto partial = NetworkSettings::FromJson(R"({"baseURL":"https://b.example/"})");
  ASSERT_TRUE(partial);
  EXPECT_FALSE(partial->configured());  // no offset, no backend

  // Keys are matched by exact case, so "baseUrl" is a mistake and not an alias. A number given as
  // a string, a zero timeout and an empty gameId are refused instead of being replaced by
  // defaults.
  for (const char* bad : {"[]", "{", R"({"baseUrl":"x"})", R"({"requestIdOffset":"5"})",
                          R"({"totalTimeoutMs":0})", R"({"gameId":""})"}) {
    std::string error;
    EXPECT_FALSE(NetworkSettings::FromJson(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

// The fixed now makes dates exact: 08:50:07 less 08:49:37 is 30 seconds. A plain 0 is a valid wait
// of zero, whereas a date equal to now gives none. Header names match in any case but only in
// full, so x-retry-after does not count.
TEST(RetryAfterTest, ReadsSecondsOrADateFromTheHeaderBlock) {
  // 1994-11-06 08:49:37 UTC.
  const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(784111777));
  struct Case {
    const char* headers;
    std::optional<long long> seconds;
  };
  const Case cases[] = {
      {"content-type: text/plain\r\nretry-after: 1\r\ncontent-length: 4\r\n", 1},
      {"Retry-After:   120  \r\n", 120},
      {"RETRY-AFTER: 0\n", 0},
      {"retry-after: Sun, 06 Nov 1994 08:50:07 GMT\r\n", 30},
      {"retry-after: Mon, 07 Nov 1994 08:49:37 GMT\r\n", 86400},
      {"retry-after: Thu, 01 Mar 2001 00:00:00 GMT\r\n", 983404800LL - 784111777LL},  // past a leap day
      {"retry-after: Sun, 06 Nov 1994 08:49:37 GMT\r\n", std::nullopt},  // now: no wait left
      {"retry-after: Sat, 05 Nov 1994 08:49:37 GMT\r\n", std::nullopt},  // passed
      {"retry-after: -5\r\n", std::nullopt},
      {"retry-after: 1.5\r\n", std::nullopt},
      {"retry-after: soon\r\n", std::nullopt},
      {"retry-after: Sun, 06 Foo 1994 08:49:37 GMT\r\n", std::nullopt},
      {"retry-after:\r\n", std::nullopt},
      {"x-retry-after: 5\r\ncontent-length: 4\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = RetryAfter::FromHeaders(c.headers, now);
    // Asserted before the values are compared, because *c.seconds may only be read when it holds
    // one.
    ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.headers;
    if (got) {
      EXPECT_EQ(got->count(), *c.seconds) << c.headers;
    }
  }
}

}  // namespace
}  // namespace vexa::net
