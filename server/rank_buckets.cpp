/*
 * Turns statistic totals into bucket numbers and keeps the player counts from which places are
 * read. Moves works out the deltas of a changed total without touching shared state; Apply adds
 * deltas to the counts, and Replace rebuilds them from nothing. Both hold the mutex exclusively,
 * while Above and Players share it.
 */
#include "server/rank_buckets.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace vexa::server {

namespace {
using Stats = LeaderboardStatistics;
}

int64_t RankBuckets::Bucket(double value) {
  // Zero, negatives and NaN become 0; capping before the cast keeps it from overflowing.
  const int64_t v = value > 0 ? static_cast<int64_t>(std::min(value, 9007199254740992.0)) : 0;
  if (v < 128) return v;
  // The shift leaves the top seven bits, 64 to 127, so numbering continues from 127 without a gap:
  // 300 gives shift 2 and bucket 2 * 64 + 75 = 203.
  const int shift = 63 - __builtin_clzll(static_cast<unsigned long long>(v)) - 6;
  return int64_t{shift} * 64 + (v >> shift);
}

double RankBuckets::BucketEnd(double value) {
  const int64_t v = value > 0 ? static_cast<int64_t>(std::min(value, 9007199254740992.0)) : 0;
  if (v < 128) return static_cast<double>(v + 1);
  const int shift = 63 - __builtin_clzll(static_cast<unsigned long long>(v)) - 6;
  // For 300 this is (75 + 1) << 2 = 304.
  return static_cast<double>(((v >> shift) + 1) << shift);
}

std::size_t RankBuckets::StatOf(std::string_view column) {
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    if (column == Stats::Definitions()[i].column) return i;
  }
  return Stats::kCount;
}

std::vector<RankBuckets::Move> RankBuckets::Moves(const Stats::Totals* before, const Stats::Totals& after) {
  std::vector<Move> moves;
  for (std::size_t i = 0; i < Stats::kCount; ++i) {
    const int64_t to = Bucket(after.value[i]);
    if (before) {
      const int64_t from = Bucket(before->value[i]);
      if (from == to) continue;
      moves.push_back({i, from, -1});
    }
    moves.push_back({i, to, 1});
  }
  return moves;
}

RankBuckets::RankBuckets() : tree_(Stats::kCount * (kBuckets + 1), 0), total_(Stats::kCount, 0) {}

// The caller must already hold the mutex exclusively.
void RankBuckets::AddLocked(std::size_t stat, int64_t bucket, int64_t players) {
  if (stat >= Stats::kCount) return;
  int64_t* tree = tree_.data() + stat * (kBuckets + 1);
  // Slots count from 1, since at 0 the step i & -i is 0 and the loop would never end.
  for (int64_t i = std::clamp<int64_t>(bucket, 0, kBuckets - 1) + 1; i <= kBuckets; i += i & -i) tree[i] += players;
  total_[stat] += players;
}

void RankBuckets::Apply(const std::vector<Move>& moves) {
  std::unique_lock lock(mutex_);
  for (const Move& m : moves) AddLocked(m.stat, m.bucket, m.players);
}

void RankBuckets::Replace(const std::vector<Move>& counts) {
  // One lock spans clearing and refilling, so no reader sees partial counts.
  std::unique_lock lock(mutex_);
  std::fill(tree_.begin(), tree_.end(), 0);
  std::fill(total_.begin(), total_.end(), 0);
  for (const Move& m : counts) AddLocked(m.stat, m.bucket, m.players);
}

int64_t RankBuckets::Above(std::size_t stat, int64_t bucket) const {
  std::shared_lock lock(mutex_);
  if (stat >= Stats::kCount) return 0;
  const int64_t* tree = tree_.data() + stat * (kBuckets + 1);
  int64_t upTo = 0;  // players in buckets 0 … bucket
  for (int64_t i = std::clamp<int64_t>(bucket, 0, kBuckets - 1) + 1; i > 0; i -= i & -i) upTo += tree[i];
  return total_[stat] - upTo;
}

int64_t RankBuckets::Players() const {
  std::shared_lock lock(mutex_);
  return total_[0];
}

}  // namespace vexa::server
