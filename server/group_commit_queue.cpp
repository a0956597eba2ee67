/*
 * Callers queue a Pending that lives on their own stack and sleep on its condition variable, while
 * the writer thread takes up to maxBatch_ of them in arrival order and runs them as one
 * transaction. mutex_ guards the queue, the flags and the run counter, and is released while a
 * batch or the maintenance step runs, so new jobs can queue meanwhile.
 */
#include "server/group_commit_queue.h"

#include <algorithm>

namespace vexa::server {

GroupCommitQueue::GroupCommitQueue(Steps steps, std::size_t maxBatch)
    : steps_(std::move(steps)), maxBatch_(std::max<std::size_t>(1, maxBatch)) {
  writer_ = std::thread([this] { Loop(); });
}

GroupCommitQueue::~GroupCommitQueue() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  writer_.join();
}

void GroupCommitQueue::Run(const std::function<void()>& job, const std::function<void()>& committed,
                           const std::function<void()>& kept) {
  Pending pending;
  pending.job = &job;
  pending.committed = committed ? &committed : nullptr;
  pending.kept = kept ? &kept : nullptr;
  std::unique_lock lock(mutex_);
  queue_.push_back(&pending);
  work_.notify_one();
  pending.wake.wait(lock, [&] { return pending.done; });
  if (pending.error) std::rethrow_exception(pending.error);
}

void GroupCommitQueue::MaintainNow() {
  std::unique_lock lock(mutex_);
  const uint64_t after = maintenanceRuns_ + 1;
  maintainRequested_ = true;
  work_.notify_one();
  maintained_.wait(lock, [&] { return maintenanceRuns_ >= after || stop_; });
}

void GroupCommitQueue::Loop() {
  using Clock = std::chrono::steady_clock;
  const bool periodic = steps_.maintain && steps_.interval > std::chrono::milliseconds::zero();
  auto due = Clock::now() + steps_.interval;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (periodic) {
      work_.wait_until(lock, due, [&] { return !queue_.empty() || stop_ || maintainRequested_; });
    } else {
      work_.wait(lock, [&] { return !queue_.empty() || stop_ || maintainRequested_; });
    }
    if (maintainRequested_ || (periodic && Clock::now() >= due)) {
      // Cleared before unlocking, so a request made while maintenance runs stays set and brings
      // another run.
      maintainRequested_ = false;
      lock.unlock();
      if (steps_.maintain) steps_.maintain();
      // Counted from the end of the run, so a slow one is still followed by a full interval for
      // jobs.
      due = Clock::now() + steps_.interval;
      lock.lock();
      ++maintenanceRuns_;
      maintained_.notify_all();
      continue;
    }
    if (queue_.empty()) {
      // stop_ counts only once the queue is empty, so jobs queued before destruction still run and
      // their callers wake.
      if (stop_) break;
      continue;
    }
    std::deque<Pending*> batch;
    while (!queue_.empty() && batch.size() < maxBatch_) {
      batch.push_back(queue_.front());
      queue_.pop_front();
    }
    lock.unlock();
    RunBatch(batch);
    lock.lock();
    for (Pending* p : batch) {
      // Set and notified under mutex_: the caller cannot return from Run and destroy this Pending
      // until the lock is released.
      p->done = true;
      p->wake.notify_one();
    }
  }
  maintained_.notify_all();
}

void GroupCommitQueue::RunBatch(std::deque<Pending*>& batch) {
  std::exception_ptr failed;  // the transaction's own failure: every job in it shares it
  try {
    steps_.begin();
  } catch (...) {
    failed = std::current_exception();
  }
  for (Pending* p : batch) {
    if (failed) break;
    try {
      steps_.savepoint();
    } catch (...) {
      failed = std::current_exception();
      break;
    }
    try {
      (*p->job)();
      steps_.release();
    } catch (...) {
      // The job keeps its own error and the batch goes on. If undoing the savepoint fails too, the
      // transaction's state is unknown, so `failed` ends the loop.
      p->error = std::current_exception();
      try {
        steps_.rollbackToSavepoint();
        steps_.release();
      } catch (...) {
        failed = std::current_exception();
      }
      continue;
    }
    if (p->kept) (*p->kept)();
  }
  if (!failed) {
    try {
      if (steps_.beforeCommit) steps_.beforeCommit();
      steps_.commit();
    } catch (...) {
      failed = std::current_exception();
    }
  }
  if (failed) {
    try {
      steps_.rollback();
    } catch (...) {
      // Nothing better to do: the transaction is gone either way.
    }
    for (Pending* p : batch) {
      // Jobs that never started get the shared failure as well; one that failed by itself keeps
      // its own exception.
      if (!p->error) p->error = failed;
    }
    return;
  }
  for (Pending* p : batch) {
    if (p->error || !p->committed) continue;
    try {
      (*p->committed)();
    } catch (...) {
      // The transaction is already committed here, so Run rethrows this although the job's changes
      // stay.
      p->error = std::current_exception();
    }
  }
}

}  // namespace vexa::server
