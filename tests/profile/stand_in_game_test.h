// A running game for the counter and statistics tests: the counters' fixture catalogue, a menu
// scene, the store and the profile loaded, and the backend client pointed at a stand-in server.
// A test registers its routes on `backend.server`, then calls Boot(). The user already exists, so
// requests go straight out.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "config/game_data.h"
#include "config/game_scene_type.h"
#include "host/scene_manager.h"
#include "host/test_host.h"
#include "local_http_server.h"
#include "net/network_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"

namespace vexa::testing {

class StandInGameTest : public ::testing::Test {
 protected:
  static host::TestHostOptions Options() {
    host::TestHostOptions options;
    options.dataDir = std::string(VEXA_FIXTURES_DIR) + "/net/counters";
    return options;
  }

  StandInGameTest() : host(Options()) {}

  // Before the fixture goes away, so no request still in the stand-in touches a test's records.
  // The game goes first: closing its connections lets the stand-in stop without waiting them out.
  void TearDown() override {
    host.Shutdown();
    backend.Stop();
  }

  void Boot() {
    backend.Start();
    host.scenes().RegisterScene(kMenuSceneIndex, "Menu", [] {});
    host.scenes().LoadScene(kMenuSceneIndex);
    GameData::Instance();
    ProfileManager::Instance();
    host.Frames(1);
    net::NetworkSettings settings;
    settings.baseURL = backend.Url("/");
    settings.requestIdOffset = 0;
    NetworkManager::Instance().ApplySettings(settings);
    profile().userCreated = true;
  }

  Profile& profile() { return ProfileManager::Instance().Profile(); }

  // Runs frames until the stand-in has answered everything that was sent.
  void Settle() {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (NetworkManager::Instance().pendingRequests() > 0 && std::chrono::steady_clock::now() < end) {
      host.Frames(1);
      std::this_thread::sleep_for(1ms);
    }
    host.Frames(1);
  }

  // Guards what the stand-in's handlers record; they run on its threads.
  std::mutex mutex;
  net::testing::LocalHttpServer backend;
  host::TestHost host;
};

}  // namespace vexa::testing
