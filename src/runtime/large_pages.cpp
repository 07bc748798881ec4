#include "runtime/large_pages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace qv::rt {

namespace {

constexpr uintptr_t kLargePage = uintptr_t(2) << 20;

#if defined(__linux__)
// The system's page size; 0 when it will not say.
uintptr_t pageBytes() {
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? uintptr_t(page) : 0;
}

// The length a mapping of `bytes` takes: whole pages; 0 when that is more than can be asked.
size_t mappedLength(size_t bytes) {
  const uintptr_t page = pageBytes();
  const size_t p = page ? page : 4096;
  return bytes > SIZE_MAX - p ? 0 : (bytes + p - 1) / p * p;
}
#endif

}  // namespace

void adviseLargePages(void* start, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // The advice covers whole large pages inside the array; the ends stay as they are.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(kLargePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)start;
  (void)bytes;
#endif
}

void zeroUntouched(void* start, size_t bytes) {
  auto* p = static_cast<uint8_t*>(start);
#if defined(__linux__) && defined(MADV_DONTNEED)
  if (const uintptr_t page = pageBytes()) {
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(page - 1);
    if (end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) == 0) {
      std::memset(p, 0, begin - reinterpret_cast<uintptr_t>(p));
      std::memset(reinterpret_cast<void*>(end), 0, reinterpret_cast<uintptr_t>(p) + bytes - end);
      return;
    }
  }
#endif
  std::memset(p, 0, bytes);
}

void* mapZeroed(size_t bytes) {
  if (bytes == 0) return nullptr;
#if defined(__linux__)
  const size_t length = mappedLength(bytes);
  if (length == 0 || length > SIZE_MAX - kLargePage) return nullptr;
  // Mapped one large page longer, then trimmed at both ends to a large-page boundary.
  const size_t mapped = length + kLargePage;
  void* m = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  const uintptr_t raw = reinterpret_cast<uintptr_t>(m);
  const uintptr_t start = (raw + kLargePage - 1) & ~uintptr_t(kLargePage - 1);
  const size_t head = start - raw;
  const size_t tail = mapped - head - length;
  if (head > 0) munmap(m, head);
  if (tail > 0) munmap(reinterpret_cast<void*>(start + length), tail);
  adviseLargePages(reinterpret_cast<void*>(start), length);
  return reinterpret_cast<void*>(start);
#else
  return std::calloc(bytes, 1);
#endif
}

void unmapZeroed(void* start, size_t bytes) {
  if (!start) return;
#if defined(__linux__)
  munmap(start, mappedLength(bytes));
#else
  (void)bytes;
  std::free(start);
#endif
}

}  // namespace qv::rt
