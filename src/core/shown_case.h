#pragma once
// The one numbering of cases a person sees. The data bar, the block window's title, the
// markers and every field, report, spreadsheet row and exported table count a sample as its
// stored entry + 1 (entry 1, the file's first sample, is case 2; a block from entry 0 starts
// at case 1). Whatever prints a case number, or reads one typed, goes through here, so that a
// number copied from one window or file finds the same sample in every other.
#include <cstdint>

namespace qv {

constexpr int64_t shownCase(int64_t entry) { return entry + 1; }
constexpr int64_t storedCase(int64_t shown) { return shown - 1; }

}  // namespace qv
