// A TestHost whose NetworkManager talks to a real BackendServer on a free loopback port, with the
// server's clock and the game's clock kept equal, and helpers that run frames until replies arrive.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/game_data.h"
#include "host/test_host.h"
#include "net/network_manager.h"
#include "profile/profile_manager.h"
#include "server/backend_server.h"

namespace vexa::testing {

// One recorded listener call.
struct Reply {
  bool success = false;
  BackendResponse response;
  std::string error;
  long code = -1;
  ResponseType type = ResponseType::CreateUser;
};

class Replies {
 public:
  OnResponseSuccees success() {
    return [this](const BackendResponse& r) { calls.push_back(Reply{true, r, {}, 0, ResponseType::CreateUser}); };
  }
  OnResponseError error() {
    return [this](const std::string& e, long code, ResponseType type) {
      calls.push_back(Reply{false, {}, e, code, type});
    };
  }
  std::vector<Reply> calls;
};

class BackendTest : public ::testing::Test {
 protected:
  static constexpr int64_t kOffset = 987654321;  // distinctive, so the log check can look for it

  void SetUp() override {
    now_ = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    host::TestHostOptions options;
    options.startUnixSeconds = now_;
    host_ = std::make_unique<host::TestHost>(options);
    StartServer();
    // The start-up order of the game: the catalogues load on their first frame, then the profile.
    GameData::Instance();
    host_->Frames(1);
    ProfileManager::Instance();
    host_->Frames(1);
    ApplyBackend(server_->baseUrl());
  }

  void TearDown() override {
    host_.reset();
    if (server_) server_->Stop();
  }

  void StartServer() {
    server::ServerConfig config;
    config.db = host_->tempDir() / "backend.db";
    config.requestOffset = kOffset;
    config.clock = [this] { return now_.load(); };
    config.log = [](const std::string& line) { if (std::getenv("VEXA_SERVER_LOG")) fprintf(stderr, "server: %s\n", line.c_str()); };
    server_ = std::make_unique<server::BackendServer>(config);
    ASSERT_TRUE(server_->Start()) << server_->error();
  }

  void ApplyBackend(const std::string& baseUrl, std::chrono::milliseconds totalTimeout = std::chrono::seconds(10)) {
    net::NetworkSettings settings;
    settings.baseURL = baseUrl;
    settings.requestIdOffset = kOffset;
    settings.buildVersion = "test-build";
    settings.transport.totalTimeout = totalTimeout;
    NetworkManager::Instance().ApplySettings(settings);
  }

  // Moves both clocks together.
  void AdvanceClock(int64_t seconds) {
    now_ += seconds;
    host_->manualClock().Set(now_);
  }

  // Runs frames, sleeping a little between them, until `done` or the time is up.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      host_->Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  NetworkManager& net() { return NetworkManager::Instance(); }
  Profile& profile() { return ProfileManager::Instance().Profile(); }
  host::TestHost& host() { return *host_; }

  std::atomic<int64_t> now_{0};
  std::unique_ptr<host::TestHost> host_;
  std::unique_ptr<server::BackendServer> server_;
};

}  // namespace vexa::testing
