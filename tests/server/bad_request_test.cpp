// Requests the server must refuse: each gets its 4xx status and a short message, and the
// database is left exactly as it was.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "profile/base64.h"
#include "server/request_guard.h"
#include "tests/server/server_test_support.h"

namespace vexa::server::test {
namespace {

// Every test here starts from the same stored state: one known user, device-1, with a backup, a
// counter and statistics. The header helpers each begin with a complete signed set and spoil one
// part of it, so a refusal can be traced to that part alone.
class BadRequests : public ServerFixture {
 public:
  void SetUp() override {
    ServerFixture::SetUp();
    // The user has to exist before the three posts below, because a save from an unknown user is
    // refused with 403.
    CreateUser("device-1");
    // Something in every table, so that "nothing changed" means something.
    code_ = Json(Post("/api/v1/user/profile/", {{"Profile", BackupText()}}))["SecretCode"];
    // The 3 is read back after the table of refusals has run, so no case may successfully set
    // lifeCounter.
    Json(Post("/api/v1/counter/", {{"Counter", "lifeCounter"}, {"Offset", "3"}}));
    Json(Post("/api/v1/leaderboard/", {{"Leaderboards", StatisticsText()}}));
  }

  // Headers is a multimap, so erase by name drops every entry of that name, and the signed set
  // returned by Signed() is copied rather than changed.
  httplib::Headers Without(const std::string& name) const {
    auto h = Signed();
    h.erase(name);
    return h;
  }
  // Goes through Without first because emplace on a multimap adds a second entry instead of
  // replacing the old one. That doubling is what the "repeated X-Game-ID" case provokes on
  // purpose.
  httplib::Headers With(const std::string& name, const std::string& value) const {
    auto h = Without(name);
    h.emplace(name, value);
    return h;
  }
  // Sets the time header from t and builds the request id from idTime, so a test can make the two
  // disagree. SignedAt(kStart, kStart - 2) sends an id two seconds older than its time header,
  // while equal times with another offset spoil only the id.
  httplib::Headers SignedAt(int64_t t, int64_t idTime, int64_t offset = kOffset) const {
    auto h = With("X-Request-DateTime", std::to_string(t));
    h.erase("X-Request-ID");
    h.emplace("X-Request-ID", RequestGuard::RequestId("vexa", idTime, offset));
    return h;
  }

  // The SecretCode the server returned for the stored backup, kept so that the backup can be
  // fetched and compared once the refusals are over.
  std::string code_;
};

// One refused request. The send function takes the fixture as an argument, so its headers are
// built when the case runs and not when the table is filled.
struct Case {
  const char* what;
  int status;
  std::function<httplib::Result(BadRequests&)> send;
};

TEST_F(BadRequests, AreRefusedWithTheirStatusAndStoreNothing) {
  // Both bodies are well formed, so cases that use them can fail only through their headers, user,
  // path or size. SetUp never posts dailyCounter, so accepting one of these would store something
  // new.
  const std::string stats = FormBody({{"Leaderboards", StatisticsText()}});
  const std::string counter = FormBody({{"Counter", "dailyCounter"}, {"Offset", "5"}});
  // The quote and bracket would end a string and a value list if this text were pasted into a
  // statement. It holds no double quote or backslash, so it can also stand inside a JSON string
  // without breaking the JSON.
  const std::string sql = "x'); DROP TABLE users; --";
  const std::string lb = "Leaderboards/";
  // Builds a sender that owns copies of the path, body and header function. The header function is
  // called with the fixture at send time, which lets it read members such as config_.
  auto post = [](const std::string& path, std::string body, auto headers) {
    return [path, body = std::move(body), headers](BadRequests& t) { return t.Post(path, body, headers(t)); };
  };
  auto signedAs = [](const std::string& device) { return [device](BadRequests& t) { return t.Signed(device); }; };
  // Swaps one zero statistic for other JSON text, so that stat("gunKills", "1.5") turns
  // "gunKills":0 into "gunKills":1.5. The key must occur in StatisticsText() with value 0 and no
  // space after the colon; otherwise find returns npos and replace throws. The new value goes in
  // verbatim, so a string must bring its own quotes.
  auto stat = [&](const std::string& key, const std::string& json) {
    std::string text = StatisticsText();
    const std::string needle = "\"" + key + "\":0";
    text.replace(text.find(needle), needle.size(), "\"" + key + "\":" + json);
    return FormBody({{"Leaderboards", text}});
  };
  // device-1 is the user made in SetUp, so cases sent with these headers are refused for what the
  // request holds and not for who sends it.
  const auto me = signedAs("device-1");
  // A real backup cut at a Base64 boundary, and one whose name bytes are no UTF-8.
  const std::string whole = BackupText(7);
  // Clearing the two low bits rounds half the length down to a multiple of four: a length of 1004
  // gives 502, then 500. Four characters carry three whole bytes, so the cut text still decodes
  // and the refusal has to come from reading the profile.
  const std::string cut = whole.substr(0, (whole.size() / 2) & ~std::size_t{3});
  std::string badText;
  {
    auto bytes = *Base64::Decode(whole);
    const uint8_t star[] = {0xe2, 0x98, 0x85};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(star), std::end(star));
    // Without a match, the fill below would write past the end of the buffer, so the backup must
    // contain these three bytes.
    ASSERT_NE(at, bytes.end());
    // The byte 0xff occurs in no valid UTF-8. Overwriting three bytes with three keeps the length
    // of the data and the position of everything after them.
    std::fill(at, at + 3, uint8_t{0xff});
    badText = Base64::Encode(bytes);
  }

  // The cases run in this order against one server. A header or field that is missing or malformed
  // expects 400, while 403 is for well-formed headers with the wrong game, id, time or user.
  const std::vector<Case> cases = {
      {"missing X-Game-ID", 400, post("/api/v1/counter/", counter, [](BadRequests& t) { return t.Without("X-Game-ID"); })},
      {"wrong X-Game-ID", 403, post("/api/v1/counter/", counter, [](BadRequests& t) { return t.With("X-Game-ID", "other"); })},
      {"repeated X-Game-ID", 400,
       post("/api/v1/counter/", counter, [](BadRequests& t) { auto h = t.Signed(); h.emplace("X-Game-ID", "vexa"); return h; })},
      {"missing X-Request-ID", 400, post("/api/v1/counter/", counter, [](BadRequests& t) { return t.Without("X-Request-ID"); })},
      {"missing X-Request-DateTime", 400,
       post("/api/v1/counter/", counter, [](BadRequests& t) { return t.Without("X-Request-DateTime"); })},
      {"upper-case request id", 400,
       post("/api/v1/counter/", counter, [](BadRequests& t) {
         // Only the letter case differs from the id for kStart and kOffset, and the expected
         // answer is 400 for a malformed id, not 403 for a wrong one.
         auto id = RequestGuard::RequestId("vexa", kStart, kOffset);
         for (char& c : id) c = static_cast<char>(std::toupper(c));
         return t.With("X-Request-ID", id);
       })},
      {"request id of another offset", 403,
       post("/api/v1/counter/", counter, [](BadRequests& t) { return t.SignedAt(kStart, kStart, kOffset + 1000); })},
      {"request id two seconds off its time", 403,
       post("/api/v1/counter/", counter, [](BadRequests& t) { return t.SignedAt(kStart, kStart - 2); })},
      {"stale time", 403,
       post("/api/v1/counter/", counter, [](BadRequests& t) {
         // One second past the window: with a window of 300 this would be kStart - 301. The id is
         // built from the same time, so it matches and only the age of the request is wrong.
         const int64_t stale = kStart - t.config_.clockWindowSeconds - 1;
         return t.SignedAt(stale, stale);
       })},
      {"time from the future", 403,
       post("/api/v1/counter/", counter, [](BadRequests& t) {
         // The mirror of the stale case, which shows that the window is limited on both sides.
         const int64_t later = kStart + t.config_.clockWindowSeconds + 1;
         return t.SignedAt(later, later);
       })},
      {"time that is not a number", 400,
       post("/api/v1/counter/", counter, [](BadRequests& t) { return t.With("X-Request-DateTime", "17e8"); })},
      {"missing X-User-ID", 400, post("/api/v1/counter/", counter, [](BadRequests& t) { return t.Without("X-User-ID"); })},
      {"X-User-ID with SQL", 400, post("/api/v1/counter/", counter, [&](BadRequests& t) { return t.With("X-User-ID", sql); })},
      {"unknown user saving a profile", 403, post("/api/v1/user/profile/", FormBody({{"Profile", "QUJD"}}), signedAs("stranger"))},
      {"unknown user setting a counter", 403, post("/api/v1/counter/", counter, signedAs("stranger"))},
      {"unknown user reading a counter", 403,
       [](BadRequests& t) { return t.Get("/api/v1/counter/?Counter=lifeCounter", "stranger"); }},
      {"unknown user posting statistics", 403, post("/api/v1/leaderboard/", stats, signedAs("stranger"))},
      {"UserID not the header's", 400, post("/api/v1/user/", FormBody({{"UserID", "device-2"}}), me)},
      {"UserID with SQL", 400, post("/api/v1/user/", FormBody({{"UserID", sql}}), signedAs(sql.substr(0, 1)))},
      {"missing UserID", 400, post("/api/v1/user/", "", signedAs("device-3"))},
      {"Profile that is not Base64", 400, post("/api/v1/user/profile/", FormBody({{"Profile", sql}}), me)},
      {"empty Profile", 400, post("/api/v1/user/profile/", FormBody({{"Profile", ""}}), me)},
      {"Profile that decodes to no profile", 400, post("/api/v1/user/profile/", FormBody({{"Profile", "QUJD"}}), me)},
      {"Profile cut short", 400, post("/api/v1/user/profile/", FormBody({{"Profile", cut}}), me)},
      {"Profile with a name that is not UTF-8", 400, post("/api/v1/user/profile/", FormBody({{"Profile", badText}}), me)},
      {"Profile padded in the middle", 400, post("/api/v1/user/profile/", FormBody({{"Profile", "QU==QUJD"}}), me)},
      {"repeated field", 400, post("/api/v1/user/profile/", "Profile=QUJD&Profile=QUJE", me)},
      {"bad percent escape", 400, post("/api/v1/user/profile/", "Profile=QU%4", me)},
      {"not a form", 415,
       [](BadRequests& t) { return t.client_->Post("/api/v1/user/profile/", t.Signed(), "Profile=QUJD", "text/plain"); }},
      {"SecretCode missing", 400, [](BadRequests& t) { return t.Get("/api/v1/user/profile/"); }},
      {"SecretCode too long", 400,
       [](BadRequests& t) { return t.Get("/api/v1/user/profile/?SecretCode=" + std::string(65, 'A')); }},
      {"Counter with SQL", 400, post("/api/v1/counter/", FormBody({{"Counter", sql}, {"Offset", "1"}}), me)},
      {"Counter empty", 400, post("/api/v1/counter/", FormBody({{"Counter", ""}, {"Offset", "1"}}), me)},
      {"Counter read with SQL", 400, [&](BadRequests& t) { return t.Get("/api/v1/counter/?Counter=" + Encode(sql)); }},
      {"Offset negative", 400, post("/api/v1/counter/", FormBody({{"Counter", "c"}, {"Offset", "-5"}}), me)},
      {"Offset with letters", 400, post("/api/v1/counter/", FormBody({{"Counter", "c"}, {"Offset", "12abc"}}), me)},
      {"Offset beyond 32 bits", 400, post("/api/v1/counter/", FormBody({{"Counter", "c"}, {"Offset", "4294967296"}}), me)},
      {"Offset missing", 400, post("/api/v1/counter/", FormBody({{"Counter", "c"}}), me)},
      {"Offset with SQL", 400, post("/api/v1/counter/", FormBody({{"Counter", "c"}, {"Offset", sql}}), me)},
      {"statistics not JSON", 400, post("/api/v1/leaderboard/", FormBody({{"Leaderboards", sql}}), me)},
      {"statistics missing", 400, post("/api/v1/leaderboard/", "", me)},
      {"statistics key missing", 400,
       post("/api/v1/leaderboard/", FormBody({{"Leaderboards", R"({"Leaderboards":{},"General Stats":{}})"}}), me)},
      {"statistic fractional", 400, post("/api/v1/leaderboard/", stat("gunKills", "1.5"), me)},
      {"statistic a string", 400, post("/api/v1/leaderboard/", stat("gunKills", "\"" + sql + "\""), me)},
      {"statistic a boolean", 400, post("/api/v1/leaderboard/", stat("currentStage", "true"), me)},
      {"statistics too long", 413,
       post("/api/v1/leaderboard/", FormBody({{"Leaderboards", StatisticsText() + std::string(70000, ' ')}}), me)},
      {"body above the cap", 413,
       post("/api/v1/user/profile/", FormBody({{"Profile", std::string(3u << 20, 'A')}}), me)},
      {"headers above the cap", 431,
       post("/api/v1/counter/", counter, [](BadRequests& t) { auto h = t.Signed(); h.emplace("X-Filler", std::string(8000, 'a')); h.emplace("X-Filler2", std::string(8000, 'a')); h.emplace("X-Filler3", std::string(8000, 'a')); return h; })},
      {"unknown path", 404, post("/api/v1/unknown/", counter, me)},
      {"wrong method", 405, [](BadRequests& t) { return t.Get("/api/v1/leaderboard/"); }},
  };

  // Taken after SetUp and before the first case. Comparing after each case ties an unexpected row
  // to the request that caused it.
  const TableCounts before = CountRows(config_.db);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const httplib::Result r = c.send(*this);
    // The result is false when no response arrived, and reading the status through it would then
    // dereference null.
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, c.status) << r->body;
    EXPECT_FALSE(r->body.empty());
    // The limit also keeps a refusal from echoing its input, such as the 70000 spaces of one case.
    EXPECT_LT(r->body.size(), 200u);
    // Counts reveal added or removed rows but not one rewritten in place, which is why the stored
    // values are read back after the loop.
    EXPECT_EQ(CountRows(config_.db), before);
  }
  // The refusals changed nothing that was there before them.
  EXPECT_EQ(Json(Get("/api/v1/user/profile/?SecretCode=" + code_))["Data"], BackupText());
  EXPECT_EQ(Json(Get("/api/v1/counter/?Counter=lifeCounter"))["Passed"], 3);
  // Several Offset cases name the counter c. An answer of -1 means that none of them created it.
  EXPECT_EQ(Json(Get("/api/v1/counter/?Counter=c"))["Passed"], -1);
}

// A body length that is no number must not hold a worker until the read time-out waiting for a
// body that never comes: the answer comes from the headers alone.
TEST_F(BadRequests, AMalformedContentLengthIsRefusedWithoutWaitingForABody) {
  // Covers a negative number, one beyond 64 bits, digits followed by letters, and hexadecimal.
  for (const std::string length : {"-5", "99999999999999999999999", "12abc", "0x10"}) {
    SCOPED_TRACE(length);
    // The request is written by hand on a plain socket, since a client library would normally work
    // out the length from the body.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    timeval wait{5, 0};  // well below the server's 10 s read time-out
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server_->port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::string request = "POST /api/v1/user/profile/ HTTP/1.1\r\nHost: x\r\n";
    for (const auto& [name, value] : Signed()) request += name + ": " + value + "\r\n";
    // Only the 8 bytes of "Profile=" follow and the connection stays open. A server that read
    // "12abc" as 12 would wait for 4 more bytes.
    request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + length + "\r\n\r\nProfile=";
    ASSERT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    char buffer[256] = {};
    // Reading one byte less than the buffer holds keeps a final zero, so it can be used as a C
    // string below.
    const ssize_t got = ::recv(fd, buffer, sizeof buffer - 1, 0);
    ::close(fd);
    // A silent server makes recv return -1 after five seconds, and a connection closed without an
    // answer gives 0. Both fail here.
    ASSERT_GT(got, 0) << "no answer";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(buffer).rfind("HTTP/1.1 400", 0), 0u) << buffer;
  }
  EXPECT_EQ(CountRows(config_.db).backups, 1);
}

TEST_F(BadRequests, TheRequestIdMayLagItsTimeByOneSecond) {
  // The game reads the clock twice; a second may tick between the two headers.
  for (int64_t d : {-1, 0, 1}) {
    // The time header stays at kStart while the id moves from one second before it to one second
    // after. Two seconds apart is refused with 403 in the table above.
    auto r = Post("/api/v1/counter/", FormBody({{"Counter", "dailyCounter"}, {"Offset", "0"}}), SignedAt(kStart, kStart + d));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << d << " " << r->body;
  }
}

// Unlike a counter name or user id with such characters, a strange SecretCode is looked up like
// any other and gives empty Data. Encode keeps its quotes, spaces and percent signs intact in the
// query.
TEST_F(BadRequests, SqlInTheSecretCodeIsJustAnUnknownCode) {
  for (const std::string code : {"'; DROP TABLE backups; --", "\" OR 1=1 --", "%' OR '%'='"}) {
    EXPECT_EQ(Json(Get("/api/v1/user/profile/?SecretCode=" + Encode(code)))["Data"], "") << code;
  }
  EXPECT_EQ(CountRows(config_.db).backups, 1);
}

}  // namespace
}  // namespace vexa::server::test
