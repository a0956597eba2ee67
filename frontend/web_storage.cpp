/*
 * Keeps a folder of the in-memory file system in step with the browser's IndexedDB. Mount parks
 * its callback in a single slot, mounts the folder and starts the load; the browser later calls
 * vexa_storage_loaded, which hands the result to that callback. SaveIfChanged compares the files'
 * times and sizes with the last listing, and Save starts a copy the other way, which runs on after
 * the call returns.
 */
#include "frontend/web_storage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

namespace vexa::frontend {
namespace {

// The one place that hears back from the browser's first load.
std::function<void(bool)>& PendingReady() {
  static std::function<void(bool)> ready;
  return ready;
}

}  // namespace

}  // namespace vexa::frontend

extern "C" EMSCRIPTEN_KEEPALIVE void vexa_storage_loaded(int ok) {
  auto ready = std::move(vexa::frontend::PendingReady());
  if (ready) ready(ok != 0);
}

// A copy asked for while another runs is made after it, so the last change always lands.
EM_JS(void, vexa_storage_sync, (), {
  if (Module.vexaSyncing) {
    // A flag, not a count: three requests during one copy lead to a single further copy, which
    // takes the folder as it is by then.
    Module.vexaSyncAgain = true;
    return;
  }
  Module.vexaSyncing = true;
  FS.syncfs(false, function(err) {
    Module.vexaSyncing = false;
    if (err) console.error("vexa: saving to the browser's storage failed: " + err);
    Module.vexaSyncsDone = (Module.vexaSyncsDone || 0) + 1;
    if (Module.vexaSyncAgain) {
      Module.vexaSyncAgain = false;
      _vexa_storage_sync_again();
    }
  });
});

extern "C" EMSCRIPTEN_KEEPALIVE void vexa_storage_sync_again() { vexa_storage_sync(); }

EM_JS(void, vexa_storage_mount, (const char* folder), {
  var path = UTF8ToString(folder);
  try { FS.mkdir(path); } catch (e) {}
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function(err) {
    if (err) console.error("vexa: the browser's storage cannot be read: " + err);
    _vexa_storage_loaded(err ? 0 : 1);
  });
});

namespace vexa::frontend {

void WebStorage::Mount(const std::string& folder, std::function<void(bool)> ready) {
  PendingReady() = std::move(ready);
  vexa_storage_mount(folder.c_str());
}

bool WebStorage::Changed() {
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> now;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st{};
    if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    now[it->path().string()] = {static_cast<std::int64_t>(st.st_mtime) * 1000000000LL + st.st_mtim.tv_nsec,
                                static_cast<std::int64_t>(st.st_size)};
  }
  if (now == seen_) return false;
  seen_ = std::move(now);
  return true;
}

void WebStorage::SaveIfChanged() {
  if (Changed()) Save();
}

void WebStorage::Save() {
  // Called for its side effect, the fresh listing: without it, a forced save of changed files
  // would be repeated by the next SaveIfChanged.
  Changed();
  ++saves_;
  vexa_storage_sync();
}

}  // namespace vexa::frontend
