// Saving and loading a profile that holds 100 queued statistics records: the in-memory encoding,
// the decoding with every check, and the full crash-safe save and load through the store.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "profile/profile_serializer.h"
#include "profile/profile_store.h"

namespace {

// Builds a fixed profile and times it at two levels: the serializer alone, in memory, and the
// store, which works on disk. The profile is made before each timed loop, so the figures leave its
// construction out. Both store benchmarks use the same folder and remove it after their loop, so
// neither leaves files for the other.
vexa::Profile ProfileWithQueue(int records) {
  vexa::Profile p;
  p.playerName = "Benchmark";
  for (int i = 0; i < records; ++i) {
    vexa::Statistics s;
    // The numbers follow i so that the records differ: the hundredth holds stage 100, 297 rifle
    // kills and 99000 tokens.
    s.leaderbordStats.generalLeaderbordStats.currentStage = i + 1;
    s.leaderbordStats.weaponsLeaderbordStats.rifleKills = 3 * i;
    s.generalStats.generalGeneralStats.totalTokensEarned = 1000u * static_cast<uint64_t>(i);
    p.statisticsQueue.push_back(s);
  }
  return p;
}

// The process id keeps two runs at the same time out of each other's files.
std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() / ("vexa-bench-profile-" + std::to_string(::getpid()));
}

void BM_Serialize100(benchmark::State& state) {
  const vexa::Profile p = ProfileWithQueue(100);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = vexa::ProfileSerializer::Serialize(p);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  // The profile never changes, so the size from the last pass stands for all of them.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Serialize100);

void BM_Deserialize100(benchmark::State& state) {
  const auto bytes = vexa::ProfileSerializer::Serialize(ProfileWithQueue(100));
  for (auto _ : state) {
    auto p = vexa::ProfileSerializer::Deserialize(bytes);
    benchmark::DoNotOptimize(p.statisticsQueue.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Deserialize100);

// The whole save: encode, write the temporary file, fsync, keep the backup, rename, fsync the folder.
void BM_StoreSave100(benchmark::State& state) {
  const vexa::Profile p = ProfileWithQueue(100);
  vexa::ProfileStore store(Folder());
  for (auto _ : state) {
    if (!store.Save(p)) state.SkipWithError("save failed");
  }
  std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_StoreSave100)->Unit(benchmark::kMicrosecond);

void BM_StoreLoad100(benchmark::State& state) {
  vexa::ProfileStore store(Folder());
  // One untimed save provides the file that the loop reads again and again.
  store.Save(ProfileWithQueue(100));
  for (auto _ : state) {
    auto result = store.Load(vexa::ProfileLimits{});
    if (!result.profile) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(result.profile->statisticsQueue.size());
  }
  std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_StoreLoad100)->Unit(benchmark::kMicrosecond);

}  // namespace
