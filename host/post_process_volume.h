// A post-processing volume (on the main camera): an enabled switch, a weight and the profile it
// applies. The profile is shared: assigning one and reading it back answers the same object, so
// "is the adrenaline profile on?" is a pointer comparison. Render data only.
#pragma once

#include <memory>

#include "host/component.h"
#include "host/post_process_profile.h"

namespace vexa::host {

class PostProcessVolume : public Component {
 public:
  PostProcessVolume() = default;
  PostProcessVolume(const PostProcessVolume&) = default;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  float weight() const { return weight_; }
  void SetWeight(float w) { weight_ = !(w > 0) ? 0 : (w > 1 ? 1 : w); }  // NaN: off
  bool isGlobal() const { return isGlobal_; }
  void SetGlobal(bool value) { isGlobal_ = value; }

  const std::shared_ptr<PostProcessProfile>& profile() const { return profile_; }
  void SetProfile(std::shared_ptr<PostProcessProfile> profile) { profile_ = std::move(profile); }
  // The profile in use, made (empty) if there is none, for tweening its values.
  PostProcessProfile& EnsureProfile();
  bool HasProfile(const std::shared_ptr<PostProcessProfile>& p) const { return profile_ && profile_ == p; }

 private:
  bool enabled_ = true;
  float weight_ = 1.0f;
  bool isGlobal_ = true;
  std::shared_ptr<PostProcessProfile> profile_;
};

}  // namespace vexa::host
