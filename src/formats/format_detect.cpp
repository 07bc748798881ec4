/*
 * Decides which format row reads a file from its first bytes. firstTextItem and firstTextNumber
 * take the leading number of the first line. detectDataFormat asks each row of fileFormats() in
 * order and keeps the first whose detect accepts the head. The handed-over path reuses that
 * detection. It also skips a format whose head announces more cases than its handedOverUpTo, and
 * handedOverRefusal words why.
 */
#include "formats/format_detect.h"

#include <bit>
#include <cmath>
#include <optional>

#include "core/filetable.h"
#include "formats/format_table.h"
#include "runtime/numtext.h"

namespace qv {

bool hasSableSignature(std::span<const uint8_t> head) {
  if (head.size() < 4) return false;
  // The bytes are assembled little-endian whatever the host order, then reinterpreted as a float
  // and compared exactly.
  const uint32_t bits = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
  return std::bit_cast<float>(bits) == kSableSignature;
}

std::string firstTextItem(std::span<const uint8_t> head) {
  size_t i = 0;
  while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
  std::string item;
  for (; i < head.size() && item.size() < 255; ++i) {
    const uint8_t b = head[i];
    if (b == ',' || b == '\t' || b == '\r' || b == '\n') break;
    item.push_back(char(b));
  }
  return item;
}

int64_t firstTextNumber(std::span<const uint8_t> head) {
  const double v = std::trunc(rt::PSval(firstTextItem(head)));
  // Anything beyond every count the program knows is refused alike; clamping keeps the
  // conversion defined.
  constexpr double kLimit = 1e15;
  if (std::isnan(v)) return 0;
  if (v > kLimit) return int64_t(kLimit);
  if (v < -kLimit) return -int64_t(kLimit);
  return int64_t(v);
}

FormatDetection detectDataFormat(std::span<const uint8_t> head, int32_t casesInOriginalFile) {
  FormatDetection d;
  const FileHead h = fileHeadOf(head);
  d.firstNumber = h.firstNumber;
  // The rows' tests are disjoint: a Sable signature starts with a 0 byte, which no first number has.
  for (const FileFormat& format : fileFormats()) {
    if (format.detect && format.detect(h)) {
      d.format = &format;
      return d;
    }
  }
  // With no row accepting, kind 1 means the first number plus the cases already in the merge
  // target exceeds kMaxCases; were kMaxCases 120, a first number of 30 with 100 cases gives 130 >=
  // 121, so kind 1.
  d.badFileKind = h.firstNumber + casesInOriginalFile >= int64_t(kMaxCases) + 1 ? 1 : 0;
  return d;
}

namespace {

// The cases the head of a document announces beyond what its format takes from the desktop;
// none when it is within.
std::optional<int64_t> tooLongToHandOver(const FileFormat& f, std::span<const uint8_t> head) {
  // A row with no limit (handedOverUpTo of 0 or less), or with no way to read a count from its
  // head, is never too long.
  if (f.handedOverUpTo <= 0 || !f.casesInHead) return std::nullopt;
  const int64_t cases = f.casesInHead(fileHeadOf(head));
  return cases > f.handedOverUpTo ? std::optional<int64_t>(cases) : std::nullopt;
}

}  // namespace

const FileFormat* handedOverFormat(std::span<const uint8_t> head) {
  const FileFormat* f = detectDataFormat(head).format;
  return f && !tooLongToHandOver(*f, head) ? f : nullptr;
}

std::vector<std::string> handedOverRefusal(const std::string& name, std::span<const uint8_t> head, bool exists) {
  const std::string quoted = "\"" + name + "\"";
  if (!exists) return {quoted + " was not opened: there is no such file, or it cannot be read."};
  if (const FileFormat* f = detectDataFormat(head).format)
    if (const std::optional<int64_t> cases = tooLongToHandOver(*f, head))
      return {quoted + " was not opened: it is a " + std::string(f->name).substr(std::string(f->name).find(' ') + 1) +
                  " recording of " + std::to_string(*cases) + " cases,",
              "more than a document handed over may hold. File > Open reads it."};
  return {quoted + " was not opened: it is not a recording this program reads."};
}

}  // namespace qv
