// Sample arrays between file bytes and host floats, a whole array at a time, sixteen values
// at a time in vector byte shuffles.
#include <bit>
#include <cstring>

#include "datafiles/binary_format.h"

namespace qv {

namespace {

using Bytes16 = uint8_t __attribute__((vector_size(16)));
// Each value's four bytes in reverse order.
constexpr Bytes16 kReverseEach = {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12};

inline Bytes16 load16(const uint8_t* p) {
  Bytes16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store16(uint8_t* p, Bytes16 v) { std::memcpy(p, &v, sizeof v); }

// n values from src to dst (the same place or apart, not overlapping otherwise) with the
// bytes of each reversed, sixteen at a time.
void reverseEach(uint8_t* dst, const uint8_t* src, size_t n) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const uint8_t* s = src + 4 * i;
    const Bytes16 a = load16(s), b = load16(s + 16), c = load16(s + 32), d = load16(s + 48);
    uint8_t* t = dst + 4 * i;
    store16(t, __builtin_shuffle(a, kReverseEach));
    store16(t + 16, __builtin_shuffle(b, kReverseEach));
    store16(t + 32, __builtin_shuffle(c, kReverseEach));
    store16(t + 48, __builtin_shuffle(d, kReverseEach));
  }
  for (; i < n; ++i) {
    uint32_t w;
    std::memcpy(&w, src + 4 * i, 4);
    w = __builtin_bswap32(w);
    std::memcpy(dst + 4 * i, &w, 4);
  }
}

// Host order to or from the other order: a reversal, or a copy when they are the same.
void convert(uint8_t* dst, const uint8_t* src, size_t n, bool otherOrder) {
  if (otherOrder) reverseEach(dst, src, n);
  else if (n && dst != src) std::memmove(dst, src, 4 * n);
}

constexpr bool kLittleHost = std::endian::native == std::endian::little;

}  // namespace

void storeSamplesBigEndian(uint8_t* dst, const float* src, size_t n) {
  convert(dst, reinterpret_cast<const uint8_t*>(src), n, kLittleHost);
}
void storeSamplesLittleEndian(uint8_t* dst, const float* src, size_t n) {
  convert(dst, reinterpret_cast<const uint8_t*>(src), n, !kLittleHost);
}

void samplesToHostInPlace(float* samples, size_t n, bool bigEndianInFile) {
  // Either order is a plain reversal of each value's bytes when it is not the host's.
  auto* p = reinterpret_cast<uint8_t*>(samples);
  if (bigEndianInFile == kLittleHost) reverseEach(p, p, n);
}

float SwapSingleBigToHost(uint32_t bits) { return std::bit_cast<float>(__builtin_bswap32(bits)); }

}  // namespace qv
