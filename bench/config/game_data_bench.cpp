// How long the shipped documents take to load (once per start-up) and what reading derived
// values costs (many times per frame in battle: each reading recomputes from the profile).
#include <benchmark/benchmark.h>

#include "config/game_data_parameters.h"
#include "config/game_data_store.h"
#include "config/resources_text_loader.h"

namespace vexa {
namespace {

const host::Resources& Shipped() {
  static const host::Resources resources(VEXA_SOURCE_DATA_DIR);
  return resources;
}

void BM_LoadShippedDocuments(benchmark::State& state) {
  const TextLoader texts = ResourcesTextLoader(Shipped());
  for (auto _ : state) {
    GameDataStore store;
    store.Load(texts);
    benchmark::DoNotOptimize(store.isLoaded());
  }
}
BENCHMARK(BM_LoadShippedDocuments)->Unit(benchmark::kMillisecond);

// Parsing alone, to show how much of loading is the JSON reading.
void BM_ParseGameDataDocument(benchmark::State& state) {
  const std::string text = *Shipped().Text(GameDataStore::kDocumentPath);
  for (auto _ : state) benchmark::DoNotOptimize(JsonValue::Parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseGameDataDocument)->Unit(benchmark::kMicrosecond);

struct Loaded {
  Loaded() {
    store.Load(ResourcesTextLoader(Shipped()));
    profile.Select(ProfilePerkKeys::GunDamageBoostPerkKey);
    profile.Select(ProfilePerkKeys::ReloadSpeedBoostPerkKey);
    store.SetProfileSource(&profile);
  }
  FixedProfileSource profile;
  GameDataStore store;
};

void BM_ReadOneDerivedValue(benchmark::State& state) {
  Loaded l;
  const GunGameData& gun = l.store.gameObjects().Gun();
  for (auto _ : state) benchmark::DoNotOptimize(gun.Damage());
}
BENCHMARK(BM_ReadOneDerivedValue);

void BM_ReadEveryDerivedValue(benchmark::State& state) {
  Loaded l;
  for (auto _ : state) benchmark::DoNotOptimize(GameDataParameterLines(l.store));
}
BENCHMARK(BM_ReadEveryDerivedValue)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vexa
