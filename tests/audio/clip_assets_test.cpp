// The shipped sounds as they ship: the manifest lists every file with its true checksum, and every
// clip decodes to the length the manifest gives, which is also the length the game reads.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "host/audio_clip.h"
#include "host/resources.h"

namespace vexa {
namespace {

namespace fs = std::filesystem;
// The manifest's file names are relative to this folder.
const fs::path kAudio = fs::path(VEXA_SOURCE_DATA_DIR) / "Audio";

// Writes each digest byte as two lowercase digits, high half first: 0x3F becomes "3f". The
// manifest's checksums are compared as text and so must be lowercase too.
std::string Sha256(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

nlohmann::json Manifest() {
  std::ifstream in(kAudio / "manifest.json");
  return nlohmann::json::parse(in);
}

// Checks both directions: each listed file exists with its checksum, and each file on disk is
// listed. The second part catches a sound added without a manifest entry.
TEST(ClipAssetsTest, TheManifestListsEveryFileWithItsChecksum) {
  const nlohmann::json manifest = Manifest();
  std::set<std::string> listed;
  for (const auto& clip : manifest.at("clips")) {
    const std::string file = clip.at("file");
    listed.insert(file);
    std::ifstream in(kAudio / file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(Sha256(bytes), clip.at("sha256").get<std::string>()) << file;
  }
  for (const auto& entry : fs::recursive_directory_iterator(kAudio)) {
    if (!entry.is_regular_file() || entry.path().filename() == "manifest.json") continue;
    // The path is made relative to the audio folder, subfolder included, to match the form the
    // manifest uses.
    EXPECT_TRUE(listed.count(fs::relative(entry.path(), kAudio).string())) << entry.path() << " is not in the manifest";
  }
  // An empty manifest beside an empty folder would pass both loops; this stops it.
  EXPECT_GT(listed.size(), 100u);
}

TEST(ClipAssetsTest, EveryClipDecodesToItsListedLength) {
  host::Resources resources(VEXA_SOURCE_DATA_DIR);
  const nlohmann::json manifest = Manifest();
  int decoded = 0;
  for (const auto& clip : manifest.at("clips")) {
    const std::string file = clip.at("file");
    SCOPED_TRACE(file);
    auto pcm = host::AudioClip::Decode(kAudio / file);
    // Must hold before the lines below look into the decoded clip.
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->frames(), clip.at("frames").get<int>());
    EXPECT_EQ(pcm->frequency, clip.at("rate").get<int>());
    // Resource paths carry no file ending, so the last four characters are cut: Music/menu.ext
    // becomes Audio/Music/menu.
    const std::string path = "Audio/" + file.substr(0, file.size() - 4);
    const host::ClipHandle handle = resources.Clip(path);
    ASSERT_TRUE(handle);
    // The tolerance of 0.0001 s is about 5 samples at 48 kHz.
    EXPECT_NEAR(handle.length, clip.at("seconds").get<double>(), 1e-4);
    ++decoded;
  }
  EXPECT_EQ(decoded, static_cast<int>(manifest.at("clips").size()));
}

}  // namespace
}  // namespace vexa
