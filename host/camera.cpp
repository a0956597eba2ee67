#include "host/camera.h"

#include <algorithm>
#include <cmath>

#include "host/engine.h"
#include "host/game_object.h"
#include "host/mathf.h"

namespace vexa::host {

namespace {

bool QualifiesAsMain(const Camera& c) {
  return !c.destroyed() && c.enabled() && c.gameObject().activeInHierarchy() &&
         c.gameObject().CompareTag(Camera::kMainCameraTag);
}

// The field of view is a public field that a tween or a typo can push out of range: a zero, flat
// (180) or NaN angle would make every ray and screen point infinite, so the nearest sound angle
// is used (NaN: the default).
float TanHalfFov(const Camera& c) {
  float fov = std::isnan(c.fieldOfView) ? 60.0f : std::clamp(c.fieldOfView, 0.01f, 179.0f);
  return std::tan(fov * 0.5f * 3.14159265358979f / 180.0f);
}

}  // namespace

Camera* Camera::main() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  // The cached handle reads absent once its camera is destroyed (its scene unloaded); a camera
  // that is still alive but no longer qualifies (untagged, disabled, inactive) is looked up anew.
  if (Camera* cached = engine->mainCamera_.get(); cached && QualifiesAsMain(*cached)) return cached;
  engine->mainCamera_ = nullptr;
  for (Camera* c : engine->world().ComponentsOf<Camera>()) {
    if (QualifiesAsMain(*c)) {
      engine->mainCamera_ = c;
      return c;
    }
  }
  return nullptr;
}

int Camera::pixelWidth() const { return Engine::Current().display().width(); }
int Camera::pixelHeight() const { return Engine::Current().display().height(); }

float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  float w = static_cast<float>(std::max(pixelWidth(), 1));
  float h = static_cast<float>(std::max(pixelHeight(), 1));
  float t = TanHalfFov(*this);
  Vec3 local{(2.0f * screen.x / w - 1.0f) * t * aspect(), (2.0f * screen.y / h - 1.0f) * t, 1.0f};
  Quaternion r = transform().rotation();
  Vec3 dir = r * local;
  return Ray(transform().position() + dir * nearClipPlane, dir);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
  float t = TanHalfFov(*this);
  // On the camera plane itself there is no projection; a tiny depth keeps the numbers finite.
  float z = std::fabs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
  float ndcX = local.x / (z * t * aspect());
  float ndcY = local.y / (z * t);
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()), (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()),
          local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float w = static_cast<float>(std::max(pixelWidth(), 1));
  float h = static_cast<float>(std::max(pixelHeight(), 1));
  float t = TanHalfFov(*this);
  Vec3 local{(2.0f * screen.x / w - 1.0f) * t * aspect() * screen.z, (2.0f * screen.y / h - 1.0f) * t * screen.z, screen.z};
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::forward() const { return transform().forward(); }
Vec3 Camera::up() const { return transform().up(); }
Vec3 Camera::right() const { return transform().right(); }

}  // namespace vexa::host
