// The phone game's files served from a folder: only files inside it, with their types, their gzip
// copies for clients that take them, and caching by versioned name; and through the real server
// beside the API, whose paths still win.
#include <unistd.h>

#include <fstream>

#include "server/static_site.h"
#include "tests/server/server_test_support.h"

namespace vexa::server::test {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class StaticSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vexa-site-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    Put(root_ / "site" / "index.html", "<!doctype html>page");
    Put(root_ / "site" / "vexa-web.0123456789ab.wasm", std::string("\0asm", 4) + "wasm-body");
    Put(root_ / "site" / "vexa-web.0123456789ab.wasm.gz", "gzipped-wasm");
    Put(root_ / "site" / "manifest.webmanifest", "{}");
    Put(root_ / "site" / "levels" / "index.html", "levels");
    Put(root_ / "site" / ".hidden", "secret");
    Put(root_ / "outside.txt", "outside");
    fs::create_symlink(root_ / "outside.txt", root_ / "site" / "link-out.txt");
  }
  void TearDown() override { fs::remove_all(root_); }

  StaticReply Get(const std::string& path, const std::string& encoding = "", const std::string& tag = "") {
    return StaticSite(root_ / "site").Answer("GET", path, encoding, tag);
  }
  static std::string Header(const StaticReply& r, const std::string& name) {
    for (const auto& [n, v] : r.headers)
      if (n == name) return v;
    return "";
  }

  fs::path root_;
};

TEST_F(StaticSiteTest, ServesOnlyPlainFilesInsideTheFolder) {
  const std::pair<const char*, int> cases[] = {
      {"/", 200},          {"/index.html", 200},         {"/levels/", 200},     {"/levels", 404},
      {"/missing.js", 404}, {"/../outside.txt", 404},    {"/levels/../index.html", 404},
      {"/.hidden", 404},   {"/link-out.txt", 404},       {"//index.html", 404}, {"/index.html\\", 404},
      {"relative", 404},   {"/./index.html", 404},
  };
  for (const auto& [path, status] : cases) EXPECT_EQ(Get(path).status, status) << path;
  EXPECT_EQ(Get("/").body, "<!doctype html>page");
  EXPECT_EQ(Get("/levels/").body, "levels");
  EXPECT_EQ(StaticSite(root_ / "site").Answer("POST", "/", "", "").status, 405);
  std::string error;
  EXPECT_TRUE(StaticSite(root_ / "site").Check(&error)) << error;
  EXPECT_FALSE(StaticSite(root_ / "levels-missing").Check(&error));
  EXPECT_NE(error.find("does not exist"), std::string::npos);
  EXPECT_FALSE(StaticSite(root_ / "site" / "levels" / "none").Check(&error));
}

TEST_F(StaticSiteTest, TypesCompressionAndCaching) {
  const std::pair<const char*, const char*> types[] = {
      {"a.wasm", "application/wasm"},
      {"a.JS", "text/javascript; charset=utf-8"},
      {"index.html", "text/html; charset=utf-8"},
      {"manifest.webmanifest", "application/manifest+json"},
      {"icon.png", "image/png"},
      {"a.data", "application/octet-stream"},
      {"noextension", "application/octet-stream"},
  };
  for (const auto& [name, type] : types) EXPECT_EQ(StaticSite::ContentType(name), type) << name;

  const std::string wasm = "/vexa-web.0123456789ab.wasm";
  const StaticReply zipped = Get(wasm, "br, gzip;q=0.8");
  EXPECT_EQ(zipped.body, "gzipped-wasm");
  EXPECT_EQ(Header(zipped, "Content-Encoding"), "gzip");
  EXPECT_EQ(zipped.contentType, "application/wasm");
  EXPECT_EQ(Header(zipped, "Vary"), "Accept-Encoding");
  EXPECT_EQ(Header(zipped, "Cache-Control"), "public, max-age=31536000, immutable");
  for (const char* refused : {"", "br", "gzip;q=0", "identity"}) {
    const StaticReply plain = Get(wasm, refused);
    EXPECT_EQ(plain.body, std::string("\0asm", 4) + "wasm-body") << refused;
    EXPECT_EQ(Header(plain, "Content-Encoding"), "") << refused;
  }
  // Names without a content hash are asked for again, and a matching tag answers 304.
  const StaticReply page = Get("/");
  EXPECT_EQ(Header(page, "Cache-Control"), "no-cache");
  const StaticReply again = Get("/", "", Header(page, "ETag"));
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  EXPECT_EQ(Get("/", "", "\"other\"").status, 200);
  for (const char* name : {"vexa.0123456789a.js", "vexa.0123456789aG.js", "vexa0123456789ab.js", "x.js"})
    EXPECT_FALSE(StaticSite::IsVersioned(name)) << name;
}

using ServedSite = ServerFixture;

TEST_F(ServedSite, TheGameIsServedBesideTheApi) {
  Put(dir_ / "site" / "index.html", "<!doctype html>page");
  Put(dir_ / "site" / "vexa-web.0123456789ab.wasm", "wasm");
  config_.webRoot = dir_ / "site";
  Restart();
  auto page = client_->Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<!doctype html>page");
  auto wasm = client_->Get("/vexa-web.0123456789ab.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(client_->Get("/../backend.db")->status, 404);
  // The API's paths are the API's.
  EXPECT_EQ(Json(Post("/api/v1/user/", {{"UserID", "device-1"}}))["UserID"], "device-1");
  EXPECT_EQ(client_->Get("/api/v1/user/")->status, 405);

  // A folder without the game is refused at start, with the reason.
  config_.webRoot = dir_ / "nothing";
  BackendServer refused(config_);
  EXPECT_FALSE(refused.Start());
  EXPECT_NE(refused.error().find("does not exist"), std::string::npos);
}

}  // namespace
}  // namespace vexa::server::test
