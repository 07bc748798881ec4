#pragma once
// Long, independent work shared between this thread and helper threads, a run at a time. The runs
// must not depend on one another; whatever has to come out in order is the caller's to gather.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace qv::rt {

// The threads (this one included) worth starting for `runs` runs of work: as many as the machine
// has, at most 8, never more than the runs.
unsigned threadsForRuns(size_t runs);

// work(r) for every run r in 0..runs-1, on up to `threads` threads (this one among them); returns
// when every run is done. The helpers are started once and wait for work between calls; where
// none can be started, or all are busy (a call from inside a run), this thread does the rest.
// work must not throw: a helper thread has nobody to hand an exception to.
template <class Work>
void forEachRun(size_t runs, unsigned threads, const Work& work);

// The same through a plain function and its context; what forEachRun calls.
void forEachRunOf(size_t runs, unsigned threads, void (*work)(const void* context, size_t run), const void* context);

template <class Work>
void forEachRun(size_t runs, unsigned threads, const Work& work) {
  forEachRunOf(
      runs, threads, [](const void* context, size_t run) { (*static_cast<const Work*>(context))(run); }, &work);
}

// Runs handed to the helpers alone, so that this thread can go on with other work while they
// are done. awaitRun(r) returns once run r is done, finish() once every run is; either takes
// on this thread the runs no helper has taken yet that it needs, so that the runs end even
// where no helper can take part. Destroying it finishes it. work must not throw.
class RunsInFlight {
 public:
  RunsInFlight(size_t runs, unsigned threads, std::function<void(size_t run)> work);
  ~RunsInFlight();
  RunsInFlight(const RunsInFlight&) = delete;
  RunsInFlight& operator=(const RunsInFlight&) = delete;
  void awaitRun(size_t run);
  void finish();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// Cases first..last in runs of runLength (the last one shorter): work(from, to) for each run, shared
// between threads where the range holds at least threadsFrom cases.
template <class Work>
void forEachRunOfCases(int64_t first, int64_t last, int64_t runLength, int64_t threadsFrom, const Work& work) {
  if (last < first || runLength < 1) return;
  const size_t runs = size_t((last - first) / runLength) + 1;
  const unsigned threads = last - first + 1 < threadsFrom ? 1 : threadsForRuns(runs);
  forEachRun(runs, threads, [&](size_t r) {
    const int64_t from = first + int64_t(r) * runLength;
    work(from, std::min(last, from + (runLength - 1)));
  });
}

}  // namespace qv::rt
