// Work shared between threads a run at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "runtime/parallel_runs.h"

using namespace qv;

namespace {

TEST(ParallelRuns, EveryRunIsDoneOnceWhateverTheThreads) {
  for (const unsigned threads : {1u, 3u, 8u, 64u}) {
    std::vector<std::atomic<int>> seen(1000);
    rt::forEachRun(seen.size(), threads, [&](size_t r) { ++seen[r]; });
    for (size_t r = 0; r < seen.size(); ++r) ASSERT_EQ(seen[r].load(), 1) << threads << " threads, run " << r;
  }
  rt::forEachRun(0, 4, [](size_t) { FAIL() << "no run to do"; });
  // A run may share work of its own while the helpers are busy with the runs around it.
  std::atomic<int> inner{0};
  rt::forEachRun(16, 8, [&](size_t) { rt::forEachRun(100, 8, [&](size_t) { ++inner; }); });
  EXPECT_EQ(inner.load(), 1600);
  EXPECT_GE(rt::threadsForRuns(100), 1u);
  EXPECT_LE(rt::threadsForRuns(100), 8u);
  EXPECT_EQ(rt::threadsForRuns(1), 1u);
  EXPECT_EQ(rt::threadsForRuns(0), 1u);
}

// Runs left to the helpers: each is done once, an awaited run is done when the wait returns,
// and where no helper takes part the waits do the runs themselves, no more than they need.
TEST(ParallelRuns, RunsInFlightAreDoneOnceAndAwaitedOneByOne) {
  for (const unsigned threads : {1u, 2u, 8u}) {
    SCOPED_TRACE(threads);
    std::vector<std::atomic<int>> seen(200);
    {
      rt::RunsInFlight runs(seen.size(), threads, [&](size_t r) { ++seen[r]; });
      for (size_t r : {size_t(150), size_t(3), size_t(199)}) {
        runs.awaitRun(r);
        EXPECT_EQ(seen[r].load(), 1) << r;
      }
      runs.awaitRun(seen.size());  // no such run: returns at once
    }  // destroyed: finished
    for (size_t r = 0; r < seen.size(); ++r) ASSERT_EQ(seen[r].load(), 1) << "run " << r;
  }
  // Nothing runs on this thread before it waits when no helper takes part.
  std::atomic<int> done{0};
  rt::RunsInFlight lazy(10, 1, [&](size_t) { ++done; });
  EXPECT_EQ(done.load(), 0);
  lazy.awaitRun(4);
  EXPECT_EQ(done.load(), 5);
  lazy.finish();
  EXPECT_EQ(done.load(), 10);
  lazy.finish();
  EXPECT_EQ(done.load(), 10);
  // The caller may share other work meanwhile; the helpers come to it as the runs give out.
  std::atomic<int> inner{0};
  rt::RunsInFlight outer(16, 8, [&](size_t) { ++inner; });
  rt::forEachRun(100, 8, [&](size_t) { ++inner; });
  outer.finish();
  EXPECT_EQ(inner.load(), 116);
}

}  // namespace
