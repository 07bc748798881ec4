/*
 * Works out save names and ranges with no window involved: a format's ending is swapped in or
 * added, " ReAr" is put before an extension, " compact" is appended, and a block is checked
 * against the file's cases before it becomes a range.
 */
#include "datafiles/save_names.h"

#include <span>

namespace qv {

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The first suffix of `from` that the name ends in is replaced by `to`; then `to` is added
// when the name does not end in it.
std::string renamed(std::string_view name, std::span<const std::string_view> from, std::string_view to) {
  // Only the first matching suffix is swapped, so "run.txt" with ".txt" listed and `to` ".csv"
  // gives "run.csv"; a name matching none, such as "run", becomes "run.csv" through the append
  // below.
  std::string out(name);
  for (std::string_view suffix : from) {
    if (endsWith(out, suffix)) {
      out.resize(out.size() - suffix.size());
      out += to;
      break;
    }
  }
  if (!endsWith(out, to)) out += to;
  return out;
}

}  // namespace

std::string proposedSaveName(std::string_view fileName, int16_t format) {
  const FileFormat* f = formatSavedAs(format);
  // A format code with no row leaves the name unchanged.
  if (!f) return std::string(fileName);
  return renamed(fileName, f->endingsReplaced, f->saveEnding);
}

std::string RearrangedName[kSlots];

std::string withReArSuffix(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  const size_t slash = fileName.rfind('/');
  // A dot at the very start, or one that lies only inside a directory as in "a.b/run", is no
  // extension.
  if (dot == std::string_view::npos || dot == 0 || (slash != std::string_view::npos && dot < slash))
    return std::string(fileName) + " ReAr";
  return std::string(fileName.substr(0, dot)) + " ReAr" + std::string(fileName.substr(dot));
}

std::string compactedSaveName(std::string_view fileName) { return std::string(fileName) + std::string(kCompactEnding); }

SaveRange saveRange(bool blockOnly, bool blockSet, int32_t nCases, int32_t beginBlock, int32_t endBlock) {
  SaveRange whole{0, nCases, true};
  // With nCases 100 and block 10..20 the range is first 9, last 20, count 11.
  if (!blockOnly || !blockSet || beginBlock < 1 || endBlock < beginBlock || endBlock > nCases) return whole;
  if (beginBlock == 1 && endBlock == nCases) return whole;
  return {beginBlock - 1, endBlock, false};
}

}  // namespace qv
