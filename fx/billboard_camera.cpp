/*
 * Looks up the tagged camera once, in Start, and reads its axes in each Update; while that
 * reference is empty the rotation stays as it was.
 */
#include "fx/billboard_camera.h"

#include "host/game_object.h"
#include "host/quaternion.h"
#include "host/transform.h"

namespace vexa {

void BillboardCamera::Start() { mainCamera_ = host::GameObject::FindWithTag("MainCamera"); }

void BillboardCamera::Update() {
  const host::GameObject* camera = mainCamera_.get();
  if (camera == nullptr) return;
  const host::Transform& eye = camera->transform();
  transform().SetRotation(host::Quaternion::LookRotation(eye.forward(), eye.up()));
}

}  // namespace vexa
