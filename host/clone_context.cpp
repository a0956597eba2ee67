#include "host/clone_context.h"

#include <utility>

namespace vexa::host {

void CloneContext::MapPart(const LifeToken* originalLife, const void* original, void* copy, LifePtr copyLife) {
  parts_[originalLife] = Part{static_cast<const char*>(original), static_cast<char*>(copy), std::move(copyLife)};
}

CloneContext::Counterpart CloneContext::Find(const LifeToken* originalLife, const void* originalTarget) const {
  auto it = parts_.find(originalLife);
  if (it == parts_.end() || !originalTarget) return {};
  // The handle may name a base class or a member of the part, so keep its offset into the part:
  // the copy is an object of the same complete type and has that sub-object at the same place.
  const Part& part = it->second;
  auto offset = static_cast<const char*>(originalTarget) - part.original;
  return {part.copy + offset, part.life};
}

void CloneContext::RedirectAll() {
  // Redirecting resets handles, which must not register anything anew.
  auto handles = std::exchange(handles_, {});
  for (auto& [handle, redirect] : handles) redirect(handle, *this);
}

}  // namespace vexa::host
