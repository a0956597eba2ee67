/*
 * Builds the unit shapes as vertex and index lists, turns their triangles to agree with their
 * normals, and copies them into GL buffers at construction. Drawing code then gets a finished mesh
 * by shape and level, with LevelFor choosing the level from the size on screen. The vertex arrays
 * all take their per-instance attributes from one shared buffer, whose name has to exist before
 * the first upload. Construction and destruction both need the GL context to be current.
 */
#include "frontend/mesh_library.h"

#include "frontend/gl_api.h"

#include <cmath>
#include <utility>
#include <vector>

#include "frontend/scene_instance.h"

namespace vexa::frontend {
namespace {

// Upload's attribute pointers rely on this order and tight packing: position at byte 0, normal at
// byte 12, 24 bytes a vertex.
struct Vertex {
  float px, py, pz, nx, ny, nz;
};

struct Geometry {
  std::vector<Vertex> vertices;
  std::vector<unsigned> indices;
};

constexpr float kPi = 3.14159265358979f;

// Each face has four vertices of its own, 24 in all, because corners shared between faces could
// not carry each face's flat normal.
Geometry Box() {
  Geometry g;
  // Normal, then two axes spanning the face.
  const float faces[6][9] = {{1, 0, 0, 0, 1, 0, 0, 0, 1},  {-1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 0, 1, 0, 0, 0, 0, 1},
                             {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, 1, 0, 0, 0, 1, 0}};
  for (const auto& f : faces) {
    const unsigned base = static_cast<unsigned>(g.vertices.size());
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
      // For the first face and k = 0 this gives 0.5 * (1, -1, -1), the corner (0.5, -0.5, -0.5).
      g.vertices.push_back({0.5f * (f[0] + su[k] * f[3] + sv[k] * f[6]), 0.5f * (f[1] + su[k] * f[4] + sv[k] * f[7]),
                            0.5f * (f[2] + su[k] * f[5] + sv[k] * f[8]), f[0], f[1], f[2]});
    }
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return g;
}

// A sphere of radius 0.5 whose middle is stretched by `middle` (0 for a sphere): a capsule of
// total height 1 when the caps are scaled into it.
Geometry Rounded(float middle, int rings, int segments) {
  Geometry g;
  // With middle 0.5 the caps shrink to half height and move out by 0.25, so the top pole lands at
  // 0.5 * 1 * 0.5 + 0.25 = 0.5.
  const float capScale = middle > 0 ? (1.0f - middle) : 1.0f;
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * r / rings;  // 0 at the top
    const float y = std::cos(phi), s = std::sin(phi);
    // The equator ring counts as upper half. The band between it and the next ring is pulled apart
    // by `middle` and becomes the capsule's side.
    const float offset = middle > 0 ? (r <= rings / 2 ? middle * 0.5f : -middle * 0.5f) : 0.0f;
    // The last column repeats the first one's place, so the index arithmetic below needs no
    // wrap-around; a ring therefore holds segments + 1 vertices.
    for (int k = 0; k <= segments; ++k) {
      const float theta = 2 * kPi * k / segments;
      const float x = s * std::cos(theta), z = s * std::sin(theta);
      g.vertices.push_back({0.5f * x, 0.5f * y * capScale + offset, 0.5f * z, x, y, z});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < segments; ++k) {
      // b lies straight below a on the next ring. On the top ring all vertices coincide, so the
      // first triangle of each pair there has no area.
      const unsigned a = r * (segments + 1) + k, b = a + segments + 1;
      g.indices.insert(g.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return g;
}

// The wall and the caps have separate vertices on the same circles: horizontal normals for the
// wall, vertical ones for the caps, which keeps the rim sharp in the lighting.
Geometry Cylinder(int segments) {
  Geometry g;
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k <= segments; ++k) {
      const float t = 2 * kPi * k / segments;
      const float x = std::cos(t), z = std::sin(t);
      g.vertices.push_back({0.5f * x, side ? 0.5f : -0.5f, 0.5f * z, x, 0, z});
    }
  for (int k = 0; k < segments; ++k) {
    const unsigned a = k, b = k + segments + 1;
    g.indices.insert(g.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
  }
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? 0.5f : -0.5f, ny = cap ? 1.0f : -1.0f;
    const unsigned centre = static_cast<unsigned>(g.vertices.size());
    g.vertices.push_back({0, y, 0, 0, ny, 0});
    for (int k = 0; k <= segments; ++k) {
      const float t = 2 * kPi * k / segments;
      g.vertices.push_back({0.5f * std::cos(t), y, 0.5f * std::sin(t), 0, ny, 0});
    }
    // The fan ends at centre + 1 + segments, the repeated first rim vertex. Both caps use the same
    // order, so one of them is left for Outward to turn.
    for (int k = 0; k < segments; ++k) g.indices.insert(g.indices.end(), {centre, centre + 1 + k, centre + 2 + k});
  }
  return g;
}

// The normal points to -z, towards a view that looks down +z. Build does not pass the quad through
// Outward, so it keeps this corner order.
Geometry Quad() {
  Geometry g;
  g.vertices = {{-0.5f, -0.5f, 0, 0, 0, -1}, {0.5f, -0.5f, 0, 0, 0, -1}, {0.5f, 0.5f, 0, 0, 0, -1}, {-0.5f, 0.5f, 0, 0, 0, -1}};
  g.indices = {0, 1, 2, 0, 2, 3};
  return g;
}

// Turns every triangle counter-clockwise seen from outside (its vertex normals' side), so closed
// shapes can be drawn with back faces culled. The set of triangles stays the same.
Geometry Outward(Geometry g) {
  for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
    const Vertex& a = g.vertices[g.indices[t]];
    const Vertex& b = g.vertices[g.indices[t + 1]];
    const Vertex& c = g.vertices[g.indices[t + 2]];
    const float ux = b.px - a.px, uy = b.py - a.py, uz = b.pz - a.pz;
    const float vx = c.px - a.px, vy = c.py - a.py, vz = c.pz - a.pz;
    const float cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    // The cross product of two edges is compared with the summed normals. The box's +x face gives
    // 1 * 3 = 3 and stays; its -x face has the same edges but opposite normals, gives -3 and has
    // two corners swapped. Triangles without area give 0 and stay.
    const float facing = cx * (a.nx + b.nx + c.nx) + cy * (a.ny + b.ny + c.ny) + cz * (a.nz + b.nz + c.nz);
    if (facing < 0) std::swap(g.indices[t + 1], g.indices[t + 2]);
  }
  return g;
}

// Segments around and rings from pole to pole of each level. A polygon of n sides drawn over a
// circle of radius r strays from it by r (1 - cos(pi / n)) at most: 0.75 pixels at r = 9.9 for 8
// sides and at r = 22 for 12.
constexpr int kSegments[MeshLibrary::kLevels] = {16, 12, 8};
// Keep these even: only then does a ring lie on the equator, where a sphere or capsule is widest.
constexpr int kRings[MeshLibrary::kLevels] = {10, 8, 6};
// Entry 0 is not compared, since LevelFor falls back to level 0 for whatever exceeds the other
// limits.
constexpr float kLevelUpTo[MeshLibrary::kLevels] = {1e30f, 22.0f, 9.9f};

bool IsRound(host::PrimitiveShape shape) {
  return shape == host::PrimitiveShape::Sphere || shape == host::PrimitiveShape::Capsule ||
         shape == host::PrimitiveShape::Cylinder;
}

Geometry Build(host::PrimitiveShape shape, int level) {
  switch (shape) {
    case host::PrimitiveShape::Box: return Outward(Box());
    case host::PrimitiveShape::Sphere: return Outward(Rounded(0, kRings[level], kSegments[level]));
    case host::PrimitiveShape::Capsule: return Outward(Rounded(0.5f, kRings[level], kSegments[level]));
    case host::PrimitiveShape::Cylinder: return Outward(Cylinder(kSegments[level]));
    case host::PrimitiveShape::Quad: break;
  }
  return Quad();
}

MeshLibrary::Mesh Upload(const Geometry& g, unsigned instances) {
  MeshLibrary::Mesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(Vertex)), g.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
  // The index buffer binding is stored in the vertex array, so it has to be made while m.vao is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(unsigned)), g.indices.data(),
               GL_STATIC_DRAW);
  m.indexCount = static_cast<int>(g.indices.size());
  // An attribute pointer captures the array buffer bound at the time of the call, so this
  // rebinding leaves attributes 0 and 1 on m.vbo and sends those below to the shared buffer.
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  for (int a = 0; a < SceneInstance::kVec4Count; ++a) {
    glEnableVertexAttribArray(2 + a);
    glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(SceneInstance),
                          reinterpret_cast<void*>(static_cast<size_t>(a) * 4 * sizeof(float)));
    // Advances once per instance rather than per vertex, so a whole body shares one set of values.
    glVertexAttribDivisor(2 + a, 1);
  }
  glBindVertexArray(0);
  return m;
}

}  // namespace

// Tries the coarsest level first: a radius of 15 fails 9.9, passes 22 and gets level 1; a radius
// of 30 passes neither and gets level 0.
int MeshLibrary::LevelFor(host::PrimitiveShape shape, float radiusPixels) {
  if (!IsRound(shape)) return 0;
  for (int level = kLevels - 1; level > 0; --level)
    if (radiusPixels <= kLevelUpTo[level]) return level;
  return 0;
}

MeshLibrary::MeshLibrary() {
  glGenBuffers(1, &instances_);
  for (int i = 0; i < kShapes; ++i)
    for (int level = 0; level < kLevels; ++level) {
      // Get indexes the table with the same cast, so the enumerators have to run from 0 to kShapes
      // - 1.
      const auto shape = static_cast<host::PrimitiveShape>(i);
      // Boxes and quads have one level; the others share its arrays.
      if (level > 0 && !IsRound(shape)) {
        meshes_[i][static_cast<size_t>(level)] = meshes_[i][0];
        continue;
      }
      meshes_[i][static_cast<size_t>(level)] = Upload(Build(shape, level), instances_);
    }
}

MeshLibrary::~MeshLibrary() {
  for (auto& levels : meshes_)
    for (int level = 0; level < kLevels; ++level) {
      Mesh& m = levels[static_cast<size_t>(level)];
      if (level > 0 && m.vao == levels[0].vao) continue;  // shared with level 0
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
      glDeleteVertexArrays(1, &m.vao);
    }
  glDeleteBuffers(1, &instances_);
}

}  // namespace vexa::frontend
