// Sample arrays between file bytes and host floats, a whole array at a time, sixteen values
// at a time in vector byte shuffles.
#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "formats/binary_format.h"
#include "runtime/float_lanes.h"

namespace qv {

namespace {

using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Bytes32 = uint8_t __attribute__((vector_size(32)));

template <class Bytes>
[[gnu::always_inline]] inline Bytes reversedEach(Bytes v) {
  if constexpr (sizeof(Bytes) == 32)
    return __builtin_shufflevector(v, v, 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 19, 18, 17, 16, 23, 22,
                                   21, 20, 27, 26, 25, 24, 31, 30, 29, 28);
  else
    return __builtin_shufflevector(v, v, 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
}

uint32_t reversedWordAt(const uint8_t* src) {
  uint32_t w;
  std::memcpy(&w, src, 4);
  return __builtin_bswap32(w);
}

// n values from src to dst (the same place or apart, not overlapping otherwise) with the
// bytes of each reversed, sixteen at a time in vectors of Bytes (a shuffle both compilers take).
template <class Bytes>
[[gnu::always_inline]] inline void reverseIn(uint8_t* dst, const uint8_t* src, size_t n) {
  constexpr size_t kPerGroup = 64 / sizeof(Bytes);
  size_t i = 0;
  for (; i + 16 <= n; i += 16)
    for (size_t k = 0; k < kPerGroup; ++k) {
      Bytes v;
      std::memcpy(&v, src + 4 * i + k * sizeof v, sizeof v);
      v = reversedEach(v);
      std::memcpy(dst + 4 * i + k * sizeof v, &v, sizeof v);
    }
  for (; i < n; ++i) {
    const uint32_t w = reversedWordAt(src + 4 * i);
    std::memcpy(dst + 4 * i, &w, 4);
  }
}

// The same in place, keeping the lowest and highest of the host floats on the way in two pairs
// of lane vectors, so that no comparison waits for the one before it. A NaN is left out: the
// comparisons that keep a lane's lowest and highest are false for it.
template <class Bytes>
[[gnu::always_inline]] inline SampleRange reverseMeasuringIn(uint8_t* p, size_t n) {
  using Floats = std::conditional_t<sizeof(Bytes) == 32, lanes::F8, lanes::F4>;
  constexpr size_t kPerGroup = 64 / sizeof(Bytes);
  SampleRange r;
  Floats lo[2], hi[2];
  for (int k = 0; k < 2; ++k) {
    lo[k] = Floats{} + r.low;
    hi[k] = Floats{} + r.high;
  }
  size_t i = 0;
  for (; i + 16 <= n; i += 16)
    for (size_t k = 0; k < kPerGroup; ++k) {
      Bytes v;
      std::memcpy(&v, p + 4 * i + k * sizeof v, sizeof v);
      v = reversedEach(v);
      std::memcpy(p + 4 * i + k * sizeof v, &v, sizeof v);
      Floats f;
      std::memcpy(&f, &v, sizeof f);
      lo[k % 2] = f < lo[k % 2] ? f : lo[k % 2];
      hi[k % 2] = f > hi[k % 2] ? f : hi[k % 2];
    }
  for (int k = 0; k < 2; ++k)
    for (size_t j = 0; j < sizeof(Floats) / 4; ++j) {
      r.low = std::min(r.low, float(lo[k][j]));
      r.high = std::max(r.high, float(hi[k][j]));
    }
  for (; i < n; ++i) {
    const uint32_t w = reversedWordAt(p + 4 * i);
    std::memcpy(p + 4 * i, &w, 4);
    const float f = std::bit_cast<float>(w);
    if (f < r.low) r.low = f;
    if (f > r.high) r.high = f;
  }
  return r;
}

// Where the processor has AVX2, its byte shuffle takes 32 bytes at once; elsewhere 16 do.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void reverseEachWide(uint8_t* dst, const uint8_t* src, size_t n) {
  reverseIn<Bytes32>(dst, src, n);
}
void reverseEach(uint8_t* dst, const uint8_t* src, size_t n) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) reverseEachWide(dst, src, n);
  else reverseIn<Bytes16>(dst, src, n);
}
__attribute__((target("avx2"))) SampleRange reverseMeasuringWide(uint8_t* p, size_t n) {
  return reverseMeasuringIn<Bytes32>(p, n);
}
SampleRange reverseMeasuring(uint8_t* p, size_t n) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? reverseMeasuringWide(p, n) : reverseMeasuringIn<Bytes16>(p, n);
}
#else
void reverseEach(uint8_t* dst, const uint8_t* src, size_t n) { reverseIn<Bytes16>(dst, src, n); }
SampleRange reverseMeasuring(uint8_t* p, size_t n) { return reverseMeasuringIn<Bytes16>(p, n); }
#endif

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

SampleRange samplesToHostMeasured(float* samples, size_t n, bool bigEndianInFile) {
  if (bigEndianInFile != kLittleHost) return rangeOfSamples(samples, n);
  return reverseMeasuring(reinterpret_cast<uint8_t*>(samples), n);
}

float SwapSingleBigToHost(uint32_t bits) { return std::bit_cast<float>(__builtin_bswap32(bits)); }

}  // namespace qv
