// The count of players per value bucket of every statistic, held in memory so that a rank costs
// no database reading for the players outside the player's own bucket. Buckets are exact below
// 128, then 64 per doubling; a place is the players in the buckets above plus an index count
// inside the player's own bucket, which spans at most a sixty-fourth of its doubling. The
// database keeps the record; this is its copy, safe to read and change from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <shared_mutex>
#include <string_view>
#include <vector>

#include "server/leaderboard_statistics.h"

namespace vexa::server {

class RankBuckets {
 public:
  // Totals saturate at 2^53, so no value has a bucket beyond this.
  static constexpr int64_t kBuckets = 48 * 64 + 128;

  static int64_t Bucket(double value);
  // The first value of the next bucket: the exclusive end of `value`'s bucket.
  static double BucketEnd(double value);
  // The statistic whose column is `column`, or kCount when none is.
  static std::size_t StatOf(std::string_view column);

  struct Move {
    std::size_t stat;
    int64_t bucket;
    int64_t players;  // +1 entering, -1 leaving; more when folded together
  };
  // The bucket changes that a player's move from `before` (nothing: a new player) to `after` makes.
  static std::vector<Move> Moves(const LeaderboardStatistics::Totals* before, const LeaderboardStatistics::Totals& after);

  RankBuckets();
  void Apply(const std::vector<Move>& moves);
  // Replaces everything with the given counts (a fresh reading of the database's table).
  void Replace(const std::vector<Move>& counts);

  // Players in the buckets strictly above `bucket` of the statistic.
  int64_t Above(std::size_t stat, int64_t bucket) const;
  // Ranked players: everyone ranked is in exactly one bucket of every statistic.
  int64_t Players() const;

 private:
  void AddLocked(std::size_t stat, int64_t bucket, int64_t players);

  mutable std::shared_mutex mutex_;
  // One Fenwick tree per statistic over the bucket index, so a sum above is a few steps.
  std::vector<int64_t> tree_;
  std::vector<int64_t> total_;
};

}  // namespace vexa::server
