// Large arrays: zeros that leave whole pages to the system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/large_pages.h"

using namespace qv;

TEST(LargePages, ZeroUntouchedZeroesExactlyTheBytesAsked) {
  std::vector<uint8_t> bytes(size_t(5) << 20, 0xEE);
  for (size_t from : {size_t(0), size_t(3), size_t(4096 + 17)})
    for (size_t n : {size_t(0), size_t(100), size_t(4096 * 3 + 5), bytes.size() - from - 7}) {
      std::fill(bytes.begin(), bytes.end(), uint8_t(0xEE));
      rt::zeroUntouched(bytes.data() + from, n);
      for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], i >= from && i < from + n ? 0 : 0xEE) << "byte " << i << " of " << from << " + " << n;
    }
}
