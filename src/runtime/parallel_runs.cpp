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
    offer(job);
    finish(job);
  }

  // The job's runs to the helpers that take a seat; none is done on this thread yet.
  void offer(Job& job) {
    if (job.seats == 0) return;
    {
      std::lock_guard lock(mutex_);
      startHelpers();
      jobs_.push_back(&job);
    }
    wake_.notify_all();
  }

  // The runs no helper took, on this thread; then the wait for the helpers' last runs.
  void finish(Job& job) {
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

struct RunsInFlight::State {
  std::function<void(size_t)> work;
  std::unique_ptr<std::atomic<bool>[]> done;
  std::mutex mutex;
  std::condition_variable ran;
  Job job;
  bool finished = false;

  State(size_t runs, unsigned threads, std::function<void(size_t)> w)
      : work(std::move(w)), done(new std::atomic<bool>[runs]), job{&State::runOne, this, runs, {0}, 0} {
    for (size_t r = 0; r < runs; ++r) done[r] = false;
    job.seats = unsigned(std::min<size_t>(threads, runs));
  }

  static void runOne(const void* context, size_t r) {
    auto* s = static_cast<State*>(const_cast<void*>(context));
    s->work(r);
    s->done[r].store(true, std::memory_order_release);
    // Taken and let go so that a waiter between its look and its sleep cannot miss the news.
    { std::lock_guard lock(s->mutex); }
    s->ran.notify_all();
  }
};

RunsInFlight::RunsInFlight(size_t runs, unsigned threads, std::function<void(size_t run)> work)
    : s_(std::make_unique<State>(runs, threads > 1 ? threads - 1 : 0, std::move(work))) {
  if (runs > 0) pool().offer(s_->job);
}

RunsInFlight::~RunsInFlight() { finish(); }

void RunsInFlight::awaitRun(size_t run) {
  State& s = *s_;
  if (run >= s.job.runs || s.finished) return;
  while (!s.done[run].load(std::memory_order_acquire)) {
    // Runs come in order: while run r is not yet taken, this thread takes the next one.
    if (s.job.next.load() <= run) {
      const size_t r = s.job.next++;
      if (r < s.job.runs) State::runOne(&s, r);
      continue;
    }
    std::unique_lock lock(s.mutex);
    s.ran.wait(lock, [&] { return s.done[run].load(std::memory_order_acquire); });
  }
}

void RunsInFlight::finish() {
  if (!s_ || s_->finished) return;
  if (s_->job.runs > 0) pool().finish(s_->job);
  s_->finished = true;
}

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
