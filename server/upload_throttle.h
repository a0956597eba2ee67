// Paces profile backups: each user and each client address has a small bucket of uploads that
// refills at a steady rate, so a player can back up whenever they like while one device id (or
// one address cycling through ids) cannot fill the disk. The table of buckets stays bounded.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vexa::server {

struct UploadRate {
  int burst = 5;               // uploads allowed back to back
  int64_t refillSeconds = 60;  // one more upload allowed after each such span
};

class UploadThrottle {
 public:
  UploadThrottle(UploadRate perUser, UploadRate perAddress);

  // 0 when the upload may go ahead (one upload is taken from both buckets); otherwise the seconds
  // until both buckets allow one, and nothing is taken.
  int64_t Take(const std::string& user, const std::string& address, int64_t now);

 private:
  struct Bucket {
    double tokens = 0;
    int64_t updated = 0;
  };
  Bucket& Refilled(std::unordered_map<std::string, Bucket>& table, const std::string& key, const UploadRate& rate,
                   int64_t now);
  static int64_t WaitFor(const Bucket& b, const UploadRate& rate);
  static void Prune(std::unordered_map<std::string, Bucket>& table, const UploadRate& rate, int64_t now);

  UploadRate perUser_;
  UploadRate perAddress_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> users_;
  std::unordered_map<std::string, Bucket> addresses_;
};

}  // namespace vexa::server
