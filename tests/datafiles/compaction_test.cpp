// The compaction kernel: groups, their means and deviations, and the time tool's arithmetic.
#include <gtest/gtest.h>

#include <vector>

#include "datafiles/compaction.h"

namespace qv {
namespace {

TEST(Compaction, GroupsMeansAndDeviations) {
  std::vector<float> s(1006);
  for (size_t k = 0; k < s.size(); ++k) s[k] = float(k);
  EXPECT_EQ(compactedGroups(1005, 10), 101);
  EXPECT_EQ(compactedGroups(1001, 10), 100);
  std::vector<float> means(101), sds(101);
  compactChannel(s.data(), 1005, 10, 1, means.data(), sds.data());
  EXPECT_FLOAT_EQ(means[0], 5.5f);
  EXPECT_NEAR(sds[0], 2.8722813, 1e-6);
  EXPECT_FLOAT_EQ(means[100], 1003.0f);
  EXPECT_NEAR(sds[100], 1.4142136, 1e-6);
  const float two[] = {0, 1, 3};
  compactChannel(two, 2, 2, 1, means.data(), sds.data());
  EXPECT_FLOAT_EQ(means[0], 2.0f);
  EXPECT_FLOAT_EQ(sds[0], 1.0f);

  EXPECT_GT(compactedGroups(6100000, 15), kMaxCompactedGroups);  // 406,666 full groups and a part
  EXPECT_EQ(compactedGroups(6100000, 16), 381250);
  EXPECT_EQ(smallestFittingFactor(6100000), 16);
}

TEST(Compaction, TimeInterval) {
  const TimeCompaction five = timeCompaction(5, 3, 10, 3000);
  EXPECT_EQ(five.factor, 30);
  EXPECT_DOUBLE_EQ(five.achieved, 5);
  EXPECT_EQ(five.intervals, 100);
  EXPECT_TRUE(timeCompaction(120, 3, 10, 3000).tooLong);
  EXPECT_TRUE(timeCompaction(0.1, 3, 10, 3000).tooShort);
}

}  // namespace
}  // namespace qv
