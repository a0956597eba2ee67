// What the backend client needs of the player's profile: whether the backend user exists, the mark
// that it now does (kept at once), the profile's backup text and the build label sent with every
// request. ProfileManager is the game's account and registers itself in the engine's services while
// it lives; the client is handed it from there, so it never reaches into the profile manager.
#pragma once

#include <string>
#include <string_view>

#ifndef VEXA_VERSION
#define VEXA_VERSION ""
#endif

namespace vexa {

class BackendAccount {
 public:
  // The project's version from the build system: the build label unless a setting says otherwise.
  static constexpr std::string_view kDefaultBuildLabel = VEXA_VERSION;

  virtual ~BackendAccount() = default;

  virtual bool BackendUserCreated() const = 0;
  // The backend has answered a user creation: remember it, so no later request creates it again.
  virtual void MarkBackendUserCreated() = 0;
  virtual std::string BackupText() const = 0;
  virtual std::string BuildLabel() const = 0;

  // The account registered in the engine's services (the profile manager), or null.
  static BackendAccount* Find();
};

}  // namespace vexa
