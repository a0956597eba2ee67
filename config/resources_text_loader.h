// Reads the store's documents through the host's shipped resources, so tools, tests and benchmarks
// can load the catalogues from any data folder without a scene.
#pragma once

#include "config/record_reader.h"
#include "host/resources.h"

namespace vexa {

// The loader keeps a reference: `resources` must outlive it.
inline TextLoader ResourcesTextLoader(const host::Resources& resources) {
  return [&resources](std::string_view path) { return resources.Text(path); };
}

}  // namespace vexa
