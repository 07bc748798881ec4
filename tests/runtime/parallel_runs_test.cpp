// Work shared between threads a run at a time, and memory freed behind the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "runtime/background_release.h"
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

// What is handed over is freed, in order, without the caller waiting for it unless it asks to.
TEST(BackgroundRelease, WhatIsHandedOverIsFreedInOrder) {
  // Shared with the deleters, which may outlive a failed wait.
  auto order = std::make_shared<std::vector<int>>();
  auto freed = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < 5; ++i) {
    std::shared_ptr<void> owner(new int(i), [order, freed](void* p) {
      order->push_back(*static_cast<int*>(p));
      delete static_cast<int*>(p);
      ++*freed;
    });
    rt::releaseInBackground(std::move(owner));
  }
  rt::releaseInBackground(nullptr);
  rt::waitForBackgroundRelease();
  ASSERT_EQ(freed->load(), 5);
  EXPECT_EQ(*order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
