// The application's view of its device: the persistent data folder (created on first use), the
// device's unique identifier (random, created once and kept in that folder), memory size, internet
// reachability, opening a web address, and pause/focus notifications, which reach every active
// behaviour in step 2 of the next frame.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::host {

class Engine;

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class Application {
 public:
  // `persistentDir` empty: $XDG_DATA_HOME/vexa, else $HOME/.local/share/vexa.
  Application(Engine& engine, std::filesystem::path persistentDir, int systemMemoryMB);

  static std::filesystem::path DefaultPersistentDir();

  const std::filesystem::path& persistentDataPath() const;
  const std::string& deviceUniqueIdentifier();
  int systemMemorySize() const { return systemMemoryMB_; }
  Reachability internetReachability() const { return reachability_; }
  void SetInternetReachability(Reachability r) { reachability_ = r; }

  // Hands the address to the opener the window installs; headless it is only logged.
  void OpenURL(std::string_view url);
  void SetUrlOpener(std::function<void(std::string_view)> opener) { opener_ = std::move(opener); }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  void PostPause(bool paused);
  void PostFocus(bool focused);
  bool isPaused() const { return paused_; }
  bool isFocused() const { return focused_; }

 private:
  Engine& engine_;
  std::filesystem::path persistentDir_;
  mutable bool dirReady_ = false;
  int systemMemoryMB_;
  Reachability reachability_ = Reachability::ViaLocalArea;
  std::optional<std::string> deviceId_;
  std::function<void(std::string_view)> opener_;
  std::vector<std::string> openedUrls_;
  bool paused_ = false;
  bool focused_ = true;
};

}  // namespace vexa::host
