// One writer thread that runs the jobs of many callers in shared transactions: whatever queued
// while the last transaction committed goes into the next one, so one commit's cost is spread over
// all of them. Each job runs under its own savepoint (a failing job undoes only itself), and its
// caller returns only once the transaction holding the job has committed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace vexa::server {

class GroupCommitQueue {
 public:
  // The transaction's steps on the writer's connection; each throws on failure.
  struct Steps {
    std::function<void()> begin, commit, rollback;
    std::function<void()> savepoint, release, rollbackToSavepoint;
    // Runs after the last job of a transaction, before its commit (work the jobs left for the
    // transaction as a whole); a failure fails every job in it.
    std::function<void()> beforeCommit;
    // Background work between transactions, at most once per `interval`; its faults are the
    // caller's to log.
    std::function<void()> maintain;
    std::chrono::milliseconds interval{1000};
  };

  GroupCommitQueue(Steps steps, std::size_t maxBatch);
  // Finishes the jobs already queued, then stops the writer.
  ~GroupCommitQueue();
  GroupCommitQueue(const GroupCommitQueue&) = delete;
  GroupCommitQueue& operator=(const GroupCommitQueue&) = delete;

  // Runs `job` on the writer thread and returns once its transaction committed, after
  // `committed` ran there (in commit order). `kept` runs on the writer as soon as the job's
  // changes are kept in the transaction (its savepoint released), before the next job starts.
  // Rethrows the job's exception (its changes undone), or the transaction's, when the commit failed.
  void Run(const std::function<void()>& job, const std::function<void()>& committed = {},
           const std::function<void()>& kept = {});

  // Runs the background work on the writer thread before the next transaction and waits for it.
  void MaintainNow();

 private:
  struct Pending {
    const std::function<void()>* job = nullptr;
    const std::function<void()>* committed = nullptr;
    const std::function<void()>* kept = nullptr;
    std::exception_ptr error;
    bool done = false;
    std::condition_variable wake;
  };
  void Loop();
  void RunBatch(std::deque<Pending*>& batch);

  Steps steps_;
  std::size_t maxBatch_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::deque<Pending*> queue_;
  bool stop_ = false;
  bool maintainRequested_ = false;
  std::condition_variable maintained_;
  uint64_t maintenanceRuns_ = 0;
  std::thread writer_;
};

}  // namespace vexa::server
