#pragma once
// The lines of a delimited text, each without its line end (CR, LF or CR LF; a UTF-8 byte-order
// mark skipped). Finding a line's end costs the line's length: a line feed is looked for again only
// once the cursor has passed the last one found, a carriage return only before it, so a file of line
// feeds is never searched to its end for a carriage return.
//
// A line end inside a quoted field (a quote at the start of a field, closed further on) is part of
// the field, as the csv export writes a label holding one, but only where the field is well formed
// (its closing quote followed by a separator or the line's end, within kQuotedLines lines) and, where
// the table's shape is known, where the shape proves it: the quoted field's line alone is no whole
// row of the table, no line it takes in is one or begins as one (a figure of the table's first
// column first), and they make one record of the table's count of fields. A stray
// quote at a row's start, middle or end therefore never swallows the rows below it. The search for a
// closing quote stops at the next quote of the text, so the whole text is read in time linear in
// its length however many quotes are left open.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/cell_shapes.h"

namespace qv {

// The lines a quoted field may run on over.
constexpr int kQuotedLines = 64;

class LineCursor {
 public:
  // `shape`: the table's shape where it is known (it must outlive the cursor); null where it is not.
  explicit LineCursor(std::span<const uint8_t> bytes, char separator = ',', char quote = '"',
                      const TableShape* shape = nullptr);
  bool next(std::string_view& line);
  size_t position() const { return pos_; }
  // The line last given holds a quote that opened no field, though a quote further on could have
  // closed it: its line is a line of its own.
  bool openQuote() const { return openQuote_; }
  // The line last given is the text's last and has no line end.
  bool unended() const { return unended_; }

 private:
  // The next `c` from `from` before `limit`, or the text's size.
  size_t find(char c, size_t from, size_t limit) const;
  // The end of the line that starts at `from`: its first CR or LF, or the text's end.
  size_t lineEnd(size_t from);
  // The end of the record that starts at `from` and whose own line ends at `end`: past the line
  // ends a well-formed quoted field takes in, where it may take them.
  size_t recordEnd(size_t from, size_t end);
  // Where the quoted field open at `end` closes: its closing quote, or the text's size.
  size_t closingQuote(size_t end) const;
  // The record from `from` runs on over its line ends to the line of the closing quote at
  // `closing`: that line's end, or npos where the field is not well formed or runs on too far.
  size_t runOnEnd(size_t from, size_t closing) const;
  // The shape lets the line `from`..`end` run on into the record `from`..`recordEnd`.
  bool shapeLetsRunOn(size_t from, size_t end, size_t recordEnd) const;

  std::string_view text_;
  char separator_, quoteChar_;
  const TableShape* shape_;
  size_t pos_ = 0;
  // The next line feed (the text's size where none is left), the next carriage return before it,
  // and where none is before.
  size_t nextLF_ = 0, nextCR_ = 0, crClear_ = 0;
  bool lfKnown_ = false, crKnown_ = false;
  bool openQuote_ = false, unended_ = false;
};

}  // namespace qv
