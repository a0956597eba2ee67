/*
 * Builds a fixed battle scene out of plain primitives, giving a renderer a battle-like load
 * without any game logic. One call creates the camera with its post-processing, the ground and
 * barrier, 60 enemies with heads, guns and health bars, looping explosions, mesh links and a
 * screen HUD. Nearly all variation comes from loop indices, with no random draw in the code here,
 * so two calls with the same argument set the same values. The argument only changes the
 * post-processing.
 */
#include "bench/frontend/battle_field.h"

#include <string>

#include "host/camera.h"
#include "host/canvas.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/line_renderer.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"
#include "host/particle_effect.h"
#include "host/post_process_volume.h"
#include "host/rect_transform.h"
#include "host/text.h"

namespace vexa::bench {
namespace {

using host::Color;
using host::Vec3;

// Anchors and pivot all sit at the parent's zero corner, so pos is the offset from that corner and
// the size delta is the widget's actual size. The z of pos is ignored.
host::RectTransform& Widget(host::RectTransform& parent, Vec3 pos, host::Vec2 size) {
  host::RectTransform& rt = host::RectTransform::Create("w", &parent);
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition({pos.x, pos.y});
  return rt;
}

}  // namespace

void BuildBattleField(int post) {
  host::GameObject& cam = host::GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 6, -12});
  cam.transform().SetEulerAngles({22, 0, 0});
  cam.AddComponent<host::Camera>().fieldOfView = 55;
  auto& volume = cam.AddComponent<host::PostProcessVolume>();
  // Zero switches the volume off, 2 selects the strong look and any other value the mild one. The
  // profile is filled in every case, so only this flag separates off from mild.
  volume.SetEnabled(post != 0);
  auto& profile = volume.EnsureProfile();
  profile.vignette = {true, post == 2 ? 0.7f : 0.4f, Color::black()};
  profile.grain = {true, post == 2 ? 0.7f : 0.3f};
  profile.colorGrading.enabled = true;
  profile.colorGrading.lift = post == 2 ? host::Vec4{0.0f, 0.0f, 0.0f, 0.6f} : host::Vec4{1.1f, 1.0f, 1.0f, 0.0f};
  host::GameObject& ground = host::GameObject::Create("Ground");
  ground.AddComponent<host::MeshRenderer>(host::PrimitiveShape::Box, Vec3{40, 0.2f, 80}).material().SetColor(host::MaterialProperty::kColor, Color(0.4f, 0.42f, 0.38f));
  // The box is 0.2 thick, so lowering its centre by 0.1 puts the top face at y = 0, where the
  // enemies stand.
  ground.transform().SetPosition({0, -0.1f, 30});
  host::GameObject& fence = host::GameObject::Create("Barrier");
  fence.AddComponent<host::MeshRenderer>(host::PrimitiveShape::Box, Vec3{14, 1.4f, 0.5f}).material().SetFloat(host::MaterialProperty::kLevel, 0.3f);
  for (int i = 0; i < 60; ++i) {
    host::GameObject& enemy = host::GameObject::Create("Enemy");
    // Ten columns by six rows, with the integer division picking the row: enemy 59 stands at x =
    // -6 + 9 * 1.3 = 5.7 and z = 4 + 5 * 3 = 19.
    enemy.transform().SetPosition({-6.0f + (i % 10) * 1.3f, 0, 4.0f + (i / 10) * 3.0f});
    auto& body = enemy.AddComponent<host::SkinnedMeshRenderer>(host::PrimitiveShape::Capsule, Vec3{0.8f, 1.8f, 0.8f});
    // Half the capsule's height of 1.8, so the feet rest on the enemy's origin.
    body.SetCenter({0, 0.9f, 0});
    // The comparisons convert to 1 or 0, so exactly one channel is set: enemy 4 gets green. The
    // steps of 3, 7 and 11 share no factor, which mixes the material values across the crowd.
    body.material().SetColor(host::MaterialProperty::kMaskColor, Color((i % 3) == 0, (i % 3) == 1, (i % 3) == 2));
    body.material().SetColor(host::MaterialProperty::kLuminanceColor, i % 7 == 0 ? Color(0.5f, 0.5f, 0.5f) : Color::black());
    body.material().SetFloat(host::MaterialProperty::kLevel, i % 11 == 0 ? 0.4f : 0.0f);
    host::GameObject& head = host::GameObject::Create("Head");
    head.transform().SetParent(&enemy.transform(), false);
    head.transform().SetLocalPosition({0, 2.0f, 0});
    head.AddComponent<host::MeshRenderer>(host::PrimitiveShape::Sphere, Vec3{0.5f, 0.5f, 0.5f});
    host::GameObject& gun = host::GameObject::Create("Gun");
    gun.transform().SetParent(&enemy.transform(), false);
    gun.transform().SetLocalPosition({0.4f, 1.1f, -0.3f});
    gun.AddComponent<host::MeshRenderer>(host::PrimitiveShape::Box, Vec3{0.12f, 0.15f, 0.8f}).material().SetColor(host::MaterialProperty::kColor, Color(0.2f, 0.2f, 0.22f));
    host::RectTransform& bar = host::RectTransform::Create("Bar");
    // Each bar has a canvas of its own in world space, so its size of 1.0 by 0.12 is in scene
    // units and it follows the enemy it is parented to.
    bar.gameObject().AddComponent<host::Canvas>().SetRenderMode(host::Canvas::RenderMode::WorldSpace);
    bar.gameObject().transform().SetParent(&enemy.transform(), false);
    bar.SetSizeDelta({1.0f, 0.12f});
    bar.gameObject().transform().SetLocalPosition({0, 2.5f, 0});
    host::RectTransform& fill = host::RectTransform::Create("Fill", &bar);
    // Anchors stretched over the whole parent with a zero size delta make the fill cover the bar
    // exactly.
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({0, 0});
    auto& image = fill.gameObject().AddComponent<host::Image>();
    image.SetColor(Color(0.9f, 0.2f, 0.2f));
    image.SetType(host::Image::Type::Filled);
    // Runs from 0.30 to 0.89, so no two bars show the same amount.
    image.SetFillAmount(0.3f + 0.01f * i);
  }
  for (int i = 0; i < 4; ++i) {
    host::GameObject& fx = host::GameObject::Create("Explosion");
    fx.transform().SetPosition({-4.0f + i * 2.5f, 1, 8});
    auto& e = fx.AddComponent<host::ParticleEffect>();
    e.SetBurstCount(50);
    // Without looping, the particles would be gone after their one-second lifetime and later
    // frames would draw less.
    e.SetLoop(true);
    e.SetLifetime(1.0f);
    e.SetStartColor(Color(1, 0.6f, 0.2f));
    e.Play();
  }
  host::GameObject& links = host::GameObject::Create("Mesh links");
  auto& line = links.AddComponent<host::LineRenderer>();
  for (int i = 0; i < 10; ++i) line.SetPositions({{-6.0f + i, 1, 4}, {-6.0f + i, 1, 7}, {-5.0f + i, 1, 10}});
  host::RectTransform& hud = host::RectTransform::Create("HUD");
  hud.gameObject().AddComponent<host::Canvas>();
  // Four columns and ten rows; the 170 by 40 pitch leaves gaps of 10 and 4 around each 160 by 36
  // label.
  for (int i = 0; i < 40; ++i) {
    auto& t = Widget(hud, {20.0f + (i % 4) * 170, 20.0f + (i / 4) * 40, 0}, {160, 36}).gameObject().AddComponent<host::Text>();
    // The colour tag covers only the number, so each label mixes two colours in one text.
    t.SetText("<color=#FFD040>" + std::to_string(i * 137) + "</color> label");
    t.SetFontSize(24);
  }
  // A single row of eight icons, 85 apart and 80 wide, ending at x = 695. The partial radial fill
  // draws each as a sector, not a full quad.
  for (int i = 0; i < 8; ++i) {
    auto& img = Widget(hud, {20.0f + i * 85, 1180, 0}, {80, 80}).gameObject().AddComponent<host::Image>();
    img.SetSprite("UI/Abilities/Ability" + std::to_string(i));
    img.SetType(host::Image::Type::Filled);
    img.SetFillMethod(host::Image::FillMethod::Radial360);
    img.SetFillAmount(0.6f);
  }
}

}  // namespace vexa::bench
