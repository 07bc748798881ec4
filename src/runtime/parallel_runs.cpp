#include "runtime/parallel_runs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace qv::rt {

namespace {

constexpr unsigned kMostThreads = 8;

unsigned machineThreads() { return std::min(std::max(1u, std::thread::hardware_concurrency()), kMostThreads); }

// One call's runs: whoever takes part takes the next run not yet taken until none is left.
struct Job {
  void (*work)(const void* context, size_t run);
  const void* context;
  size_t runs;
  std::atomic<size_t> next{0};
  unsigned seats;       // helpers wanted besides the caller
  unsigned joined = 0;  // helpers that took a seat (under the pool's lock)
  unsigned inside = 0;  // helpers still working on it (under the pool's lock)

  void take() {
    for (size_t r = next++; r < runs; r = next++) work(context, r);
  }
  bool open() const { return joined < seats && next.load(std::memory_order_relaxed) < runs; }
};

// Helper threads started once and kept waiting for work: starting threads for every call
// costs more than a short piece of work takes. A call's own thread always works too, so a call
// made from inside a run, or while every helper is busy, still ends.
class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    helpers_.clear();
  }

  void run(Job& job) {
    if (job.seats > 0) {
      std::lock_guard lock(mutex_);
      startHelpers();
      jobs_.push_back(&job);
    }
    if (job.seats > 0) wake_.notify_all();
    job.take();
    if (job.seats == 0) return;
    std::unique_lock lock(mutex_);
    std::erase(jobs_, &job);
    done_.wait(lock, [&] { return job.inside == 0; });
  }

 private:
  void startHelpers() {
    if (started_) return;
    started_ = true;
    try {
      for (unsigned t = 1; t < machineThreads(); ++t) helpers_.emplace_back([this] { serve(); });
    } catch (...) {
      // Those started serve; the callers' own threads do the rest.
    }
  }

  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      Job* job = nullptr;
      wake_.wait(lock, [&] {
        for (Job* j : jobs_)
          if (j->open()) job = j;
        return stopping_ || job;
      });
      if (stopping_) return;
      ++job->joined;
      ++job->inside;
      lock.unlock();
      job->take();
      lock.lock();
      if (--job->inside == 0) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<Job*> jobs_;
  bool started_ = false, stopping_ = false;
  std::vector<std::jthread> helpers_;
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

unsigned threadsForRuns(size_t runs) {
  const size_t most = std::min<size_t>(machineThreads(), runs);
  return unsigned(std::max<size_t>(most, 1));
}

void forEachRunOf(size_t runs, unsigned threads, void (*work)(const void* context, size_t run), const void* context) {
  if (runs == 0) return;
  Job job{work, context, runs, {0}, unsigned(std::min<size_t>(threads > 1 ? threads - 1 : 0, runs - 1))};
  pool().run(job);
}

}  // namespace qv::rt
