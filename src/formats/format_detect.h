#pragma once
// Which reader a data file needs, told from its first bytes by the formats' rows (a Sable file
// by its first four bytes, the program's own files by the first number of their first line):
// one detection for every road, the open panel, the merges and the documents handed over by the
// desktop or named on the command line.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/open_rules.h"
#include "formats/format_table.h"

namespace qv {

// The Sable signature: the first four bytes hold this value as a little-endian single.
constexpr float kSableSignature = 1003.0f;
struct FormatDetection {
  const FileFormat* format = nullptr;  // the row that reads the file; none: refused
  int64_t firstNumber = 0;             // the first text item as a whole number (0 for Sable)
  // When refused: the refusal window's kind, 1 "Too many cases to fit!", 0 damaged.
  int16_t badFileKind = 0;
  FileKind kind() const { return format ? format->detectedAs : FileKind::None; }
};

// The file starts with the Sable signature.
bool hasSableSignature(std::span<const uint8_t> head);

// The first item of the first line: leading blanks and tabs skipped, then up to a comma,
// tab, carriage return or line feed (at most 255 characters).
std::string firstTextItem(std::span<const uint8_t> head);

// The first item read as a whole number (its leading number, truncated toward zero; 0 when
// it is not a number).
int64_t firstTextNumber(std::span<const uint8_t> head);

// Detection on the open road, by the formats' rows (format_table.h) in turn; a file that none
// of them takes is refused. `head` is the start of the file (the first line is enough);
// `casesInOriginalFile` is the case count of the file being merged into (0 for a new slot),
// which decides whether a refused count is "too many cases".
FormatDetection detectDataFormat(std::span<const uint8_t> head, int32_t casesInOriginalFile = 0);

// The format a document handed over is read with: the detection of every road, and no more
// cases than its row takes from the desktop; none when it is skipped.
const FileFormat* handedOverFormat(std::span<const uint8_t> head);

// Why a handed-over document that handedOverFormat skips was not opened, in words that name it:
// missing, a recording longer than the desktop road takes of its format, or no recording.
std::vector<std::string> handedOverRefusal(const std::string& name, std::span<const uint8_t> head, bool exists);

}  // namespace qv
