// The content checksum: four lanes of 64-bit words mixed by multiplication, then folded.
#include "runtime/content_sum.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace qv::rt {

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full, kPrime3 = 0x165667B19E3779F9ull;

uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

uint64_t word(const uint8_t* p) {
  uint64_t w = 0;
  for (int k = 7; k >= 0; --k) w = (w << 8) | p[k];  // little-endian, on any machine
  return w;
}

uint64_t mix(uint64_t lane, uint64_t w) { return rotl(lane + w * kPrime2, 31) * kPrime1; }

uint64_t fold(uint64_t h) {
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  return h ^ (h >> 32);
}

}  // namespace

void ContentSum::mixBlock(const uint8_t* block) {
  // Each 32-byte block feeds one little-endian word to each lane in turn, so lane k takes bytes 8k
  // to 8k+7 of every block.
  for (int k = 0; k < 4; ++k) lanes_[k] = mix(lanes_[k], word(block + 8 * k));
}

void ContentSum::add(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  total_ += size;
  // Bytes held back from an earlier call are topped up to a full block first, so a handover split
  // anywhere gives the same sum: 20 held and 50 added fill the block with 12, mix it, run one more
  // block, and keep the last 6.
  if (pendingSize_ > 0) {
    const size_t take = std::min(size, sizeof pending_ - pendingSize_);
    std::memcpy(pending_ + pendingSize_, p, take);
    pendingSize_ += take;
    p += take;
    size -= take;
    if (pendingSize_ < sizeof pending_) return;
    mixBlock(pending_);
    pendingSize_ = 0;
  }
  for (; size >= sizeof pending_; p += sizeof pending_, size -= sizeof pending_) mixBlock(p);
  // A tail shorter than a block waits for the next add() or is folded in by value().
  std::memcpy(pending_, p, size);
  pendingSize_ = size;
}

uint64_t ContentSum::value() const {
  // value() works on copies and leaves the lanes and the tail as they are, so adding may go on
  // after.
  uint64_t h = rotl(lanes_[0], 1) + rotl(lanes_[1], 7) + rotl(lanes_[2], 12) + rotl(lanes_[3], 18);
  h = (h ^ total_) * kPrime1;
  for (size_t k = 0; k < pendingSize_; ++k) h = rotl(h ^ (uint64_t(pending_[k]) * kPrime3), 11) * kPrime1;
  return fold(h);
}

std::optional<SizedSum> contentSumOf(int fd) {
  std::vector<uint8_t> buf(size_t(1) << 20);
  ContentSum sum;
  uint64_t size = 0;
  for (;;) {
    // pread at the running offset reads from the start whatever the descriptor's position, and
    // leaves that position alone.
    const ssize_t n = ::pread(fd, buf.data(), buf.size(), off_t(size));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    sum.add(buf.data(), size_t(n));
    size += uint64_t(n);
  }
  return SizedSum{size, sum.value()};
}

std::optional<SizedSum> contentSumOfFile(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting on a pipe with no writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  const auto sum = contentSumOf(fd);
  // errno is kept across close() so a caller given nothing still sees the read's reason.
  const int error = errno;
  ::close(fd);
  errno = error;
  return sum;
}

}  // namespace qv::rt
