#pragma once
// Float lanes in the compiler's vector extension (GCC and Clang), four (the width every x86-64
// and ARM64 processor has) or eight (two of those, or one AVX register): scans over millions of
// samples keep one running result per lane and merge the lanes at the end. A comparison of two
// lane vectors gives a mask lane of all ones where it holds.
#include <cstdint>
#include <cstring>

namespace qv::lanes {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using F8 = float __attribute__((vector_size(32)));
using I8 = int32_t __attribute__((vector_size(32)));

inline F4 load(const float* p) {
  F4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline F8 load8(const float* p) {
  F8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline F4 splat(float v) { return F4{v, v, v, v}; }
inline I4 splat(int32_t v) { return I4{v, v, v, v}; }
inline F8 splat8(float v) { return F8{v, v, v, v, v, v, v, v}; }

// True when any lane of the mask is set.
inline bool any(I8 m) {
  uint64_t w[4];
  std::memcpy(w, &m, sizeof w);
  return (w[0] | w[1] | w[2] | w[3]) != 0;
}

// Lanes of a where m is set, of b elsewhere, bit for bit.
inline F4 select(I4 m, F4 a, F4 b) { return F4((I4(a) & m) | (I4(b) & ~m)); }
inline I4 select(I4 m, I4 a, I4 b) { return (a & m) | (b & ~m); }
inline F8 select(I8 m, F8 a, F8 b) { return F8((I8(a) & m) | (I8(b) & ~m)); }

}  // namespace qv::lanes
