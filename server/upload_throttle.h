// The rules that pace profile backups: each user and each client address has a small bucket of
// uploads that refills at a steady rate, so a player can back up whenever they like while one
// device id (or one address cycling through ids) cannot fill the disk. The rules work on the two
// buckets of one upload; the storage keeps the buckets, so every server applies them together.
#pragma once

#include <cstdint>

namespace vexa::server {

struct UploadRate {
  int burst = 5;               // uploads allowed back to back
  int64_t refillSeconds = 60;  // one more upload allowed after each such span
};

class UploadThrottle {
 public:
  struct Bucket {
    double tokens = 0;
    int64_t updated = 0;
  };
  // The bucket of a user or address never seen (or forgotten): full.
  static Bucket Fresh(const UploadRate& rate, int64_t now);

  // 0 when the upload may go ahead (one upload is taken from both buckets); otherwise the seconds
  // until both buckets allow one, and only the refill is recorded.
  static int64_t Take(const UploadRate& userRate, Bucket& user, const UploadRate& addressRate, Bucket& address,
                      int64_t now);
  // Seconds after its last change at which a bucket is full again and may be forgotten.
  static int64_t RefillAll(const UploadRate& rate);

 private:
  static void Refill(const UploadRate& rate, Bucket& b, int64_t now);
  static int64_t WaitFor(const UploadRate& rate, const Bucket& b);
};

}  // namespace vexa::server
