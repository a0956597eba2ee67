/*
 * Resolves the data folder and device identifier lazily and passes pause, focus and address
 * requests on. The identifier is read from the data folder or made and written there, then cached.
 * Pause and focus changes are posted to the engine, so flag and broadcast change together when the
 * posted call runs.
 */
#include "host/application.h"

#include <cstdlib>
#include <random>

#include "host/engine.h"
#include "host/files.h"

namespace vexa::host {

namespace {

constexpr const char* kDeviceIdFile = "device_id";

// Accepts exactly the form NewDeviceId makes: 32 lower-case hex digits. Upper-case digits are
// refused.
bool IsValidDeviceId(std::string_view s) {
  if (s.size() != 32) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewDeviceId() {
  // Unique per device, not reproducible: it must not come from the seeded game generator.
  std::random_device rd;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {  // 128 bits
    uint32_t v = rd();
    // Takes the lowest byte first, high digit before low: 0x12345678 becomes "78563412".
    for (int j = 0; j < 4; ++j) {
      id += kHex[(v >> 4) & 0xF];
      id += kHex[v & 0xF];
      v >>= 8;
    }
  }
  return id;
}

}  // namespace

Application::Application(Engine& engine, std::filesystem::path persistentDir, int systemMemoryMB)
    : engine_(engine),
      persistentDir_(persistentDir.empty() ? DefaultPersistentDir() : std::move(persistentDir)),
      systemMemoryMB_(systemMemoryMB) {}

std::filesystem::path Application::DefaultPersistentDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored and HOME is tried next.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "vexa";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "vexa";
  return std::filesystem::current_path() / ".vexa";
}

// The path is returned even when creation fails; dirReady_ then stays false, so the next call
// tries again.
const std::filesystem::path& Application::persistentDataPath() const {
  if (!dirReady_) {
    std::error_code ec;
    std::filesystem::create_directories(persistentDir_, ec);
    if (ec) engine_.log().Error("Cannot create the data folder " + persistentDir_.string() + ": " + ec.message());
    else dirReady_ = true;
  }
  return persistentDir_;
}

const std::string& Application::deviceUniqueIdentifier() {
  if (deviceId_) return *deviceId_;
  std::filesystem::path file = persistentDataPath() / kDeviceIdFile;
  if (auto text = ReadFile(file)) {
    std::string id = *text;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
    if (IsValidDeviceId(id)) {
      deviceId_ = id;
      return *deviceId_;
    }
    engine_.log().Warning("The device identifier file is damaged; a new identifier replaces it");
  }
  // Cached before the write, so a failed write still leaves one identifier for the whole run.
  deviceId_ = NewDeviceId();
  std::string error;
  if (!WriteFileAtomic(file, *deviceId_ + "\n", &error)) {
    engine_.log().Error("Cannot keep the device identifier: " + error);
  }
  return *deviceId_;
}

void Application::OpenURL(std::string_view url) {
  // Recorded whether or not an opener is installed.
  openedUrls_.emplace_back(url);
  if (opener_) {
    opener_(url);
  } else {
    engine_.log().Info("OpenURL: " + std::string(url));
  }
}

void Application::PostPause(bool paused) {
  engine_.Post([this, paused] {
    paused_ = paused;
    engine_.world().BroadcastPause(paused);
  });
}

void Application::PostFocus(bool focused) {
  engine_.Post([this, focused] {
    focused_ = focused;
    engine_.world().BroadcastFocus(focused);
  });
}

}  // namespace vexa::host
