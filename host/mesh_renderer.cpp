/*
 * Gives each primitive shape a fixed display name, with "?" for a value outside the enumerators,
 * so callers never get null.
 */
#include "host/mesh_renderer.h"

namespace vexa::host {

const char* ToString(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box: return "Box";
    case PrimitiveShape::Sphere: return "Sphere";
    case PrimitiveShape::Capsule: return "Capsule";
    case PrimitiveShape::Cylinder: return "Cylinder";
    case PrimitiveShape::Quad: return "Quad";
  }
  return "?";
}

}  // namespace vexa::host
