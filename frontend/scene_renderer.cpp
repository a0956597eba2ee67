#include "frontend/scene_renderer.h"

#include "frontend/gl_api.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "frontend/sprite_cache.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/line_renderer.h"
#include "host/material.h"
#include "host/material_properties.h"
#include "host/mesh_renderer.h"
#include "host/physics.h"
#include "host/particle_effect.h"
#include "host/post_process_volume.h"
#include "host/sprite_renderer.h"

namespace vexa::frontend {
namespace {

// Light and haze are worked out per vertex: the primitives are small and smooth enough, and a
// software rasteriser then shades each pixel with a handful of operations. The solid variant goes
// further: each vertex works out its lit and hazed colour both below and above the paint line, so
// a pixel only picks one of two interpolated colours by the local height. The rasteriser then sets
// up seven values per triangle instead of a dozen flat ones, and a pixel runs one comparison.
const char* kVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_m0;
layout(location = 3) in vec4 i_m1;
layout(location = 4) in vec4 i_m2;
layout(location = 5) in vec4 i_m3;
layout(location = 6) in vec4 i_base;
layout(location = 7) in vec4 i_mask;
layout(location = 8) in vec4 i_flash;
layout(location = 9) in vec4 i_params;
#ifdef CUT
layout(location = 10) in vec4 i_edge;
#endif
uniform mat4 u_viewProj;
uniform vec3 u_sun;
uniform vec3 u_eye;
#ifdef CUT
out float v_light;
out float v_fog;
out vec3 v_local;
flat out vec4 v_base;
flat out vec4 v_mask;
flat out vec4 v_flash;
flat out vec4 v_params;
flat out vec4 v_edge;
#else
uniform vec3 u_haze;
out vec3 v_below;  // lit and hazed body colour
out vec3 v_above;  // the same with the paint (the body colour where there is none)
out float v_height;
#endif
void main() {
  mat4 model = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 world = model * vec4(a_pos, 1.0);
  // For a rotation times a scale the normal matrix is the model's own 3 x 3 over the squared
  // scale of each axis: no per-vertex inverse.
  vec3 s2 = vec3(dot(i_m0.xyz, i_m0.xyz), dot(i_m1.xyz, i_m1.xyz), dot(i_m2.xyz, i_m2.xyz));
  vec3 n = normalize(mat3(model) * (a_normal / max(s2, vec3(1e-8))));
  // Faces turned away from the camera (a quad's back) are lit as the side the camera sees.
  if (dot(n, u_eye - world.xyz) < 0.0) n = -n;
  float sun = max(dot(n, u_sun), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  float light = i_params.y > 0.5 ? 1.0 : 0.22 + 0.28 * sky + 0.62 * sun;
  float fog = clamp((length(world.xyz - u_eye) - 25.0) / 110.0, 0.0, 0.55);
#ifdef CUT
  v_light = light;
  v_fog = fog;
  v_local = a_pos;
  v_base = i_base;
  v_mask = i_mask;
  v_flash = i_flash;
  v_params = i_params;
  v_edge = i_edge;
#else
  v_below = mix(i_base.rgb * light + i_flash.rgb, u_haze, fog);
  v_above = i_mask.a > 0.0 ? mix(i_mask.rgb * light + i_flash.rgb, u_haze, fog) : v_below;
  v_height = a_pos.y;
#endif
  gl_Position = u_viewProj * world;
}
)";

// The paint covers the body from a little below its middle up, so it shows from a camera high
// above the field as well as from the side; the body colour ("_Color") stays below.
const char* kSolidFragment = R"(
in vec3 v_below;
in vec3 v_above;
in float v_height;
out vec4 o_colour;
void main() { o_colour = vec4(v_height > -0.2 ? v_above : v_below, 1.0); }
)";

const char* kCutFragment = R"(
in float v_light;
in float v_fog;
in vec3 v_local;
flat in vec4 v_base;
flat in vec4 v_mask;
flat in vec4 v_flash;
flat in vec4 v_params;
flat in vec4 v_edge;
uniform vec3 u_haze;
out vec4 o_colour;
float Hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
  // Only this variant may discard: without it the rasteriser can skip hidden pixels early.
  if (v_params.w > 0.5) {
    float r = length(v_local.xy) * 2.0;
    float a = v_base.a * clamp(1.0 - r * r, 0.0, 1.0);
    if (a <= 0.002) discard;
    o_colour = vec4(v_base.rgb, a);
    return;
  }
  float level = v_params.x;
  bool dissolving = v_params.z > 0.5;
  float noise = Hash(floor(v_local * 14.0 + 0.5));
  if (level > 0.0) {
    if (dissolving && noise < level) discard;
    if (!dissolving && noise < level * 0.45) discard;
  }
  vec3 colour = v_base.rgb;
  if (v_mask.a > 0.0 && v_local.y > -0.2) colour = v_mask.rgb;
  vec3 lit = colour * v_light + v_flash.rgb;
  if (level > 0.0) {
    if (dissolving && noise < level + 0.1) lit = v_edge.rgb * 1.4;
    if (!dissolving) lit *= 1.0 - 0.45 * level;
  }
  o_colour = vec4(mix(lit, u_haze, v_fog), v_base.a);
}
)";

bool Contains(const std::string& text, const char* word) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find(word) != std::string::npos;
}

void Put(float out[4], host::Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// A deterministic spread for particle i of one play: the same frame always scatters the same way.
float Hash01(unsigned a, unsigned b) {
  unsigned h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

const host::Vec3 kSun = host::Vec3{0.35f, 0.85f, -0.4f}.normalized();
const host::Color kHaze{0.55f, 0.63f, 0.72f, 1};

// An animated body whose object tree carries its own shadow quad needs no second one.
bool HasOwnShadow(const host::MeshRenderer& body) {
  const host::GameObject& root = body.gameObject().transform().root().gameObject();
  for (const host::MeshRenderer* m : root.GetComponentsInChildren<host::MeshRenderer>())
    if (m->shape() == host::PrimitiveShape::Quad && Contains(m->meshName(), "shadow")) return true;
  return false;
}

// The top of the ground under a point: the nearest "Environment" box straight below, else y = 0.
float GroundBelow(host::Engine& engine, host::Vec3 p) {
  static const host::LayerMask kEnvironment = host::LayerMask::Of(host::LayerMask::kEnvironment);
  if (auto hit = engine.physics().Raycast(host::Ray(p + host::Vec3{0, 0.5f, 0}, host::Vec3::down()), 50.0f, kEnvironment))
    return hit->point.y;
  return 0.0f;
}

// The level of detail of a round shape drawn with `model` (the unit shape's frame): from the
// on-screen radius of its widest circle about the local y axis, seen at its nearest point.
int DetailFor(const CameraView& view, host::PrimitiveShape shape, const Mat4& model) {
  if (shape == host::PrimitiveShape::Box || shape == host::PrimitiveShape::Quad) return 0;
  auto column = [&](int c) {
    return std::sqrt(model.m[c * 4] * model.m[c * 4] + model.m[c * 4 + 1] * model.m[c * 4 + 1] +
                     model.m[c * 4 + 2] * model.m[c * 4 + 2]);
  };
  float radius = 0.5f * std::max(column(0), column(2));
  if (shape == host::PrimitiveShape::Sphere) radius = std::max(radius, 0.5f * column(1));
  const auto centre = view.Project({model.m[12], model.m[13], model.m[14]});
  if (!centre) return 0;
  const float nearest = centre->w - radius;
  if (nearest <= 1e-3f) return 0;
  return MeshLibrary::LevelFor(shape, radius * view.PixelsPerUnitAt(nearest));
}

}  // namespace

SceneRenderer::SceneRenderer()
    : program_("scene", kVertex, kSolidFragment),
      cutProgram_("scene (cut)", std::string("#define CUT 1\n") + kVertex, kCutFragment) {}

void SceneRenderer::Draw(host::Engine& engine, const CameraView& view, QuadBatch& batch, SpriteCache& sprites) {
  stats_ = {};
  for (auto& bin : bins_)
    for (auto& shape : bin)
      for (auto& list : shape) list.clear();
  for (auto& bin : mirrored_)
    for (auto& shape : bin)
      for (bool& m : shape) m = false;
  static const int kColor = host::MaterialProperty::kColorId;
  static const int kBase = host::MaterialProperty::kBaseColorId;
  static const int kMask = host::MaterialProperty::kMaskColorId;
  static const int kFlash = host::MaterialProperty::kLuminanceColorId;
  static const int kLevel = host::MaterialProperty::kLevelId;
  static const int kEdge = host::MaterialProperty::kEdgeColour2Id;
  std::unordered_map<const host::GameObject*, bool> ownShadows;
  for (host::MeshRenderer* r : engine.world().ComponentsOf<host::MeshRenderer>()) {
    if (!r->isVisible() || !view.Draws(r->gameObject().layer())) continue;
    const host::Transform& t = r->gameObject().transform();
    const host::Vec3 size = r->size();
    host::Vec3 shapeSize = size;
    if (r->shape() == host::PrimitiveShape::Sphere) shapeSize = {size.x, size.x, size.x};
    const Mat4 model = Mat4::TRS(t.position(), t.rotation(), t.lossyScale()) *
                       Mat4::TRS(r->center(), host::Quaternion::identity(), shapeSize);
    SceneInstance inst{};
    std::memcpy(inst.model, model.m.data(), sizeof inst.model);
    host::Color base = host::Color::white(), mask = host::Color::clear(), flash = host::Color::black();
    host::Color edge{1.0f, 0.55f, 0.1f, 1};
    float level = 0;
    bool unlit = false, first = true;
    for (const auto& m : r->materials()) {
      if (first) {
        if (m->HasProperty(kColor)) base = m->GetColor(kColor);
        // "_BaseColor" is the material's own tone (an enemy's armour grey), tinted by "_Color".
        if (m->HasProperty(kBase)) {
          const host::Color b = m->GetColor(kBase);
          base = {base.r * b.r, base.g * b.g, base.b * b.b, base.a * b.a};
        }
        if (m->HasProperty(kMask)) mask = m->GetColor(kMask);
        if (m->HasProperty(kEdge)) edge = m->GetColor(kEdge);
        unlit = m->kind() == host::MaterialKind::Unlit;
        first = false;
      }
      if (m->HasProperty(kFlash)) {
        const host::Color f = m->GetColor(kFlash);
        flash = {std::max(flash.r, f.r), std::max(flash.g, f.g), std::max(flash.b, f.b), 1};
      }
      if (m->HasProperty(kLevel)) level = std::max(level, m->GetFloat(kLevel));
    }
    const bool skinned = dynamic_cast<host::SkinnedMeshRenderer*>(r) != nullptr;
    if (skinned && level >= 0.999f) continue;
    // Flat quads (bars, decals) keep their colour under any light; a quad named as a shadow is a
    // soft disc, not a dark square.
    const bool quad = r->shape() == host::PrimitiveShape::Quad;
    const bool shadow = quad && Contains(r->meshName(), "shadow");
    // A quad named as a glow (a lamp's halo, the pool of light it casts) is a soft disc of light:
    // it adds to what is behind it, so the ground under a lamp brightens and goes dark with it.
    const bool glow = quad && Contains(r->meshName(), "glow");
    if (quad) unlit = true;
    Put(inst.base, base);
    if (mask.a > 0) mask.a = 1;
    Put(inst.mask, mask);
    Put(inst.flash, flash);
    inst.params[0] = std::clamp(level, 0.0f, 1.0f);
    inst.params[1] = unlit ? 1.0f : 0.0f;
    inst.params[2] = skinned ? 1.0f : 0.0f;
    Put(inst.edge, edge);
    const int shape = static_cast<int>(r->shape());
    const float distance = (t.position() - view.eye).sqrMagnitude();
    if (shadow || glow) inst.params[3] = 1;
    const Bin bin = glow ? kGlow : (base.a < 0.999f || shadow) ? kSeeThrough : level > 0 ? kCut : kSolid;
    // Only solid bodies change their mesh with their size on screen: the crack and dissolve
    // patterns follow the mesh's interpolated local position, and must not jump when a body
    // crosses from one level to the next.
    const int detail = bin == kSolid ? DetailFor(view, r->shape(), model) : 0;
    bins_[bin][shape][detail].emplace_back(distance, inst);
    if (model.Determinant3() < 0) mirrored_[bin][shape][detail] = true;
    ++stats_.meshes;
    // A figure of many skinned parts asks once a frame whether it carries its own shadow.
    bool ownShadow = false;
    if (skinned) {
      const host::GameObject* root = &r->gameObject().transform().root().gameObject();
      auto known = ownShadows.find(root);
      if (known == ownShadows.end()) known = ownShadows.emplace(root, HasOwnShadow(*r)).first;
      ownShadow = known->second;
    }
    if (skinned && !ownShadow) {
      // A soft disc on the ground under every animated body anchors it to the field.
      const host::Vec3 ls = t.lossyScale();
      const float radius = std::max(shapeSize.x * std::fabs(ls.x), shapeSize.z * std::fabs(ls.z)) * 0.75f *
                           (1.0f - std::clamp(level, 0.0f, 1.0f));
      host::Vec3 p = t.TransformPoint(r->center());
      p.y = GroundBelow(engine, p) + 0.02f;
      const Mat4 disc = Mat4::TRS(p, host::Quaternion::Euler(90, 0, 0), {radius * 2, radius * 2, 1});
      SceneInstance s{};
      std::memcpy(s.model, disc.m.data(), sizeof s.model);
      Put(s.base, host::Color(0.05f, 0.06f, 0.08f, 0.45f));
      s.params[3] = 1;
      bins_[kSeeThrough][static_cast<int>(host::PrimitiveShape::Quad)][0].emplace_back((p - view.eye).sqrMagnitude(), s);
    }
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawInstances(view, kSolid);
  DrawInstances(view, kCut);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawInstances(view, kSeeThrough);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  DrawInstances(view, kGlow);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
  DrawBillboards(engine, view, batch, sprites);
}

void SceneRenderer::DrawInstances(const CameraView& view, Bin bin) {
  auto& lists = bins_[bin];
  bool any = false;
  for (const auto& shape : lists)
    for (const auto& list : shape) any = any || !list.empty();
  if (!any) return;
  const ShaderProgram& program = bin == kSolid ? program_ : cutProgram_;
  program.Use();
  glUniformMatrix4fv(program.Uniform("u_viewProj"), 1, GL_FALSE, view.viewProjection.m.data());
  glUniform3f(program.Uniform("u_sun"), kSun.x, kSun.y, kSun.z);
  glUniform3f(program.Uniform("u_eye"), view.eye.x, view.eye.y, view.eye.z);
  glUniform3f(program.Uniform("u_haze"), kHaze.r, kHaze.g, kHaze.b);
  // Shapes of small bodies first, the ground's box last, so most of the ground hidden behind
  // them is never shaded.
  static const host::PrimitiveShape kOrder[] = {host::PrimitiveShape::Capsule, host::PrimitiveShape::Sphere,
                                                host::PrimitiveShape::Cylinder, host::PrimitiveShape::Box,
                                                host::PrimitiveShape::Quad};
  for (host::PrimitiveShape shape : kOrder)
    for (int detail = 0; detail < MeshLibrary::kLevels; ++detail) {
      auto& list = lists[static_cast<int>(shape)][detail];
      if (list.empty()) continue;
      if (bin == kSeeThrough || bin == kGlow) {
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      } else {
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      }
      upload_.clear();
      for (const auto& [d, inst] : list) upload_.push_back(inst);
      const auto& mesh = meshes_.Get(shape, detail);
      // An opaque closed shape hides its own far side, so those triangles need no setup or shading
      // (half of each body's). Shapes turned inside out by a negative scale, cut or see-through
      // ones (their inside shows) and flat quads keep both sides. The meshes wind counter-clockwise
      // seen from outside in a right-handed frame; the world is left-handed, so on screen they turn
      // clockwise.
      if (bin == kSolid && shape != host::PrimitiveShape::Quad && !mirrored_[bin][static_cast<int>(shape)][detail]) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
      } else {
        glDisable(GL_CULL_FACE);
      }
      glBindVertexArray(mesh.vao);
      glBindBuffer(GL_ARRAY_BUFFER, meshes_.instanceBuffer());
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(SceneInstance)), upload_.data(),
                   GL_STREAM_DRAW);
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(upload_.size()));
      ++stats_.drawCalls;
    }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void SceneRenderer::DrawBillboards(host::Engine& engine, const CameraView& view, QuadBatch& batch,
                                   SpriteCache& sprites) {
  batch.Begin(view.size);
  batch.SetDepthTest(true);
  // World sprites (the ram's waves): a flat picture in the object's x-y plane, lowest sort order first.
  std::vector<host::SpriteRenderer*> worldSprites;
  for (host::SpriteRenderer* s : engine.world().ComponentsOf<host::SpriteRenderer>())
    if (s->isVisible() && s->color().a > 0 && view.Draws(s->gameObject().layer())) worldSprites.push_back(s);
  std::stable_sort(worldSprites.begin(), worldSprites.end(),
                   [](auto* a, auto* b) { return a->sortingOrder() < b->sortingOrder(); });
  for (host::SpriteRenderer* s : worldSprites) {
    const host::Transform& t = s->gameObject().transform();
    const host::Vec2 half = s->size() * 0.5f;
    const host::Vec3 local[4] = {{-half.x, -half.y, 0}, {half.x, -half.y, 0}, {half.x, half.y, 0}, {-half.x, half.y, 0}};
    host::Vec2 corners[4];
    float depth = 0;
    bool visible = true;
    for (int k = 0; k < 4 && visible; ++k) {
      auto p = view.Project(t.TransformPoint(local[k]));
      if (!p) visible = false; else { corners[k] = {p->x, p->y}; depth += p->depth * 0.25f; }
    }
    if (!visible) continue;
    const SpriteCache::Entry& picture = sprites.Get(engine, s->sprite().path);
    if (picture.texture) {
      batch.SetTexture(picture.texture);
      batch.Quad(corners, depth, s->color(), QuadStyle::Picture, 0, 1, 1);
    } else {
      // No picture: a soft ring in the sprite's colour still shows the wave's place and size.
      batch.Quad(corners, depth, s->color(), QuadStyle::Ring, 0.35f, 1, 1);
    }
  }
  // Particle bursts: each particle flies out from the effect's place on a fixed spread and fades.
  batch.SetAdditive(false);
  for (host::ParticleEffect* e : engine.world().ComponentsOf<host::ParticleEffect>()) {
    if (!e->gameObject().activeInHierarchy() || !e->isPlaying() || !view.Draws(e->gameObject().layer())) continue;
    const float life = std::max(e->lifetime(), 0.05f);
    const float now = e->time();
    const host::Vec3 origin = e->gameObject().transform().position();
    const host::Color colour = e->startColor();
    const int count = std::min(e->burstCount(), 400);
    const unsigned seed = static_cast<unsigned>(e->gameObject().id() * 131 + e->playCount());
    for (int i = 0; i < count; ++i) {
      float age = now;
      if (e->loop()) {
        age = std::fmod(now + life * static_cast<float>(i) / std::max(count, 1), life);
      } else if (e->duration() > 0) {
        age = now - e->duration() * 0.5f * Hash01(seed, i * 7 + 5);  // emitted over the first half
      }
      if (age < 0 || age > life) continue;
      const float u = Hash01(seed, i * 7), v = Hash01(seed, i * 7 + 1), w = Hash01(seed, i * 7 + 2);
      const float theta = u * 6.2831853f, cy = 0.1f + 0.9f * v, r = std::sqrt(std::max(0.0f, 1 - cy * cy));
      const host::Vec3 dir{r * std::cos(theta), cy, r * std::sin(theta)};
      const float speed = e->startSpeed() * (0.4f + 0.6f * w);
      const float k = age / life;
      const host::Vec3 p = origin + dir * (speed * age * (1.0f - 0.4f * k));
      auto sp = view.Project(p);
      if (!sp) continue;
      const float px = std::max(2.0f, e->startSize() * (1.0f - 0.5f * k) * view.PixelsPerUnitAt(sp->w));
      host::Color c = colour;
      c.a *= 1.0f - k * k;
      const host::Vec2 q[4] = {{sp->x - px, sp->y - px}, {sp->x + px, sp->y - px}, {sp->x + px, sp->y + px},
                               {sp->x - px, sp->y + px}};
      batch.Quad(q, sp->depth, c, QuadStyle::SoftDisc, 0, px * 2, px * 2);
      ++stats_.particles;
    }
  }
  // Lines (mesh-mode links, tracers): width in world units at each end, colour blended along.
  for (host::LineRenderer* l : engine.world().ComponentsOf<host::LineRenderer>()) {
    if (!l->isVisible() || l->positionCount() < 2 || !view.Draws(l->gameObject().layer())) continue;
    const host::Transform& t = l->gameObject().transform();
    std::vector<host::Vec3> pts = l->points();
    if (!l->useWorldSpace())
      for (auto& p : pts) p = t.TransformPoint(p);
    if (l->loop()) pts.push_back(pts.front());
    const size_t segments = pts.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
      auto a = view.Project(pts[i]), b = view.Project(pts[i + 1]);
      if (!a || !b) continue;
      const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
      const float width = l->startWidth() + (l->endWidth() - l->startWidth()) * f;
      const float px = std::max(1.5f, width * view.PixelsPerUnitAt((a->w + b->w) * 0.5f));
      batch.Line({a->x, a->y}, {b->x, b->y}, px, host::Color::LerpUnclamped(l->startColor(), l->endColor(), f),
                 std::min(a->depth, b->depth));
    }
  }
  batch.End();
  stats_.drawCalls += batch.drawCalls();
}

}  // namespace vexa::frontend
