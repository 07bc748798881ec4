// Large arrays: zeros that leave whole pages to the system.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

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

// A mapped array is zero, starts on a large page, and leaves nothing mapped past its last page
// once trimmed or returned, whatever its length.
TEST(LargePages, MappedArraysAreZeroAlignedAndGiveBackAllTheyMapped) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const auto mapped = [page](const uint8_t* p) {
    return msync(const_cast<uint8_t*>(p) - reinterpret_cast<uintptr_t>(p) % page, page, MS_ASYNC) == 0;
  };
  for (size_t n : {size_t(1), page + 1, size_t(3) << 20, size_t(146400024)}) {
    auto* p = static_cast<uint8_t*>(rt::mapZeroed(n));
    ASSERT_NE(p, nullptr) << n;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (uintptr_t(2) << 20), 0u) << n;
    EXPECT_EQ(p[0], 0) << n;
    EXPECT_EQ(p[n - 1], 0) << n;
    p[0] = p[n - 1] = 7;
    const size_t length = (n + page - 1) / page * page;
    EXPECT_FALSE(mapped(p + length)) << "the page past " << n << " bytes is still mapped";
    rt::unmapZeroed(p, n);
    EXPECT_FALSE(mapped(p)) << n;
    EXPECT_FALSE(mapped(p + length - 1)) << n;
  }
  EXPECT_EQ(rt::mapZeroed(0), nullptr);
}
