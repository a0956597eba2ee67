/*
 * Fills an empty profile slot on demand; a present profile is returned unchanged.
 */
#include "host/post_process_volume.h"

namespace vexa::host {

PostProcessProfile& PostProcessVolume::EnsureProfile() {
  if (!profile_) profile_ = PostProcessProfile::Create();
  return *profile_;
}

}  // namespace vexa::host
