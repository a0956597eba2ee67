/*
 * Moves the ram marker to the dragged z and loops its wave sprites.
 */
#include "battle/combat/ram_visualization.h"

#include "host/engine.h"
#include "host/game_object.h"
#include "host/sprite_renderer.h"

namespace vexa {

// Starting from the current position keeps the marker in place until a drag changes the target.
void RamVisualization::OnEnable() { targetDirection = transform().position(); }

void RamVisualization::Update() {
  const host::Vec3 p = transform().position();
  transform().SetPosition({p.x, p.y, targetDirection.z});
  const float dt = host::Engine::Current().time().unscaledDeltaTime();
  const float headY = waveHead ? waveHead->transform().localPosition().y : 0.0f;
  for (const auto& ref : waves) {
    host::GameObject* wave = ref.get();
    if (wave == nullptr) continue;
    host::Transform& t = wave->transform();
    // The step follows the wave's own tilt, at 0.5 units a second.
    t.SetLocalPosition(t.localPosition() + t.localRotation() * host::Vec3::up() * (0.5f * dt));
    auto* sprite = wave->GetComponent<host::SpriteRenderer>();
    if (t.localPosition().y > headY) {
      t.SetLocalPosition({0.0f, -2.5f, 0.01f});
      if (sprite) sprite->SetOpacity(0.25f);
    } else if (sprite) {
      // Opacity grows per frame, not per second: from 0.25 to 1 takes 75 frames.
      sprite->SetOpacity(sprite->opacity() + 0.01f);
    }
  }
}

}  // namespace vexa
