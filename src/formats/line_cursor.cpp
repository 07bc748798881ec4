#include "formats/line_cursor.h"

#include <algorithm>
#include <cstring>

#include "formats/text_fields.h"

namespace qv {

using namespace textfields;

namespace {

constexpr size_t npos = std::string_view::npos;

// Walks the bytes [i, end) of a record, a quoted field perhaps open at `i`: whether one is open at
// `end`. A quote opens a field only at the field's start (blanks before it aside), as the fields
// are cut (textfields::forEachField); inside, a doubled quote is a quote and another closes it.
bool openAt(std::string_view t, size_t i, size_t end, char sep, char q, bool quoted, bool fieldStart) {
  for (; i < end; ++i) {
    const char c = t[i];
    if (quoted) {
      if (c != q) continue;
      if (i + 1 < end && t[i + 1] == q) ++i;
      else quoted = false, fieldStart = false;
    } else if (c == q && fieldStart) {
      quoted = true;
    } else {
      fieldStart = c == sep || ((fieldStart || sep == ' ') && blank(c));
    }
  }
  return quoted;
}

}  // namespace

LineCursor::LineCursor(std::span<const uint8_t> bytes, char separator, char quote, const TableShape* shape)
    : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      separator_(separator == kSingleBlank ? ' ' : separator),
      quoteChar_(quote),
      shape_(shape) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

size_t LineCursor::find(char c, size_t from, size_t limit) const {
  limit = std::min(limit, text_.size());
  if (from >= limit) return text_.size();
  const void* at = std::memchr(text_.data() + from, c, limit - from);
  return at ? size_t(static_cast<const char*>(at) - text_.data()) : text_.size();
}

size_t LineCursor::lineEnd(size_t from) {
  // The next line feed, looked for again only once passed (the text's size: none is left). A
  // carriage return is looked for only before it, and no text is searched for one twice: a file of
  // line feeds is never searched to its end for a carriage return, nor is a cursor that reads a
  // single line.
  if (!lfKnown_ || nextLF_ < from) nextLF_ = find('\n', from, text_.size()), lfKnown_ = true;
  if (!crKnown_ || nextCR_ < from) {
    nextCR_ = find('\r', std::max(from, crClear_), nextLF_);
    crKnown_ = nextCR_ < nextLF_;
    if (!crKnown_) crClear_ = nextLF_;
  }
  return crKnown_ ? std::min(nextCR_, nextLF_) : nextLF_;
}

size_t LineCursor::closingQuote(size_t end) const {
  for (size_t at = find(quoteChar_, end, text_.size()); at < text_.size(); at = find(quoteChar_, at + 2, text_.size()))
    if (at + 1 >= text_.size() || text_[at + 1] != quoteChar_) return at;
  return text_.size();
}

size_t LineCursor::runOnEnd(size_t from, size_t closing) const {
  // The line ends between: each kind looked for once more only when passed, and no further than
  // the closing quote.
  size_t lf = find('\n', from, closing), cr = find('\r', from, closing);
  int ends = 0;
  for (size_t at = from; at < closing;) {
    const size_t next = std::min(std::min(lf, cr), closing);
    if (next >= closing) break;
    // A CR LF is one line end.
    const bool pair = text_[next] == '\r' && next + 1 < closing && text_[next + 1] == '\n';
    if (++ends > kQuotedLines) return npos;
    at = next + (pair ? 2 : 1);
    if (lf < at) lf = find('\n', at, closing);
    if (cr < at) cr = find('\r', at, closing);
  }
  // Well formed: the closing quote ends its field.
  size_t after = closing + 1;
  while (after < text_.size() && text_[after] != separator_ && blank(text_[after])) ++after;
  if (after < text_.size()) {
    const char c = text_[after];
    if (c != separator_ && c != '\r' && c != '\n') return npos;
  }
  // Its line's end: a carriage return looked for no further than the next line feed.
  const size_t lineFeed = find('\n', after, text_.size());
  return std::min(lineFeed, find('\r', after, lineFeed));
}

bool LineCursor::shapeLetsRunOn(size_t from, size_t end, size_t recordEnd) const {
  if (!shape_ || shape_->fields < 1) return true;
  const std::string_view alone = text_.substr(from, end - from), record = text_.substr(from, recordEnd - from);
  if (wholeRow(alone, separator_, quoteChar_, *shape_) || !fieldsFit(record, separator_, quoteChar_, *shape_))
    return false;
  // Nor may the field take in a line that is a whole row by itself, or begins as one (a stray
  // quote further down closing it).
  for (size_t at = end; at < recordEnd;) {
    at += text_[at] == '\r' && at + 1 < recordEnd && text_[at + 1] == '\n' ? 2 : 1;
    const size_t next = std::min(find('\n', at, recordEnd), find('\r', at, recordEnd));
    const std::string_view taken = text_.substr(at, std::min(next, recordEnd) - at);
    if (wholeRow(taken, separator_, quoteChar_, *shape_) || startsAsRow(taken, separator_, quoteChar_, *shape_))
      return false;
    at = next;
  }
  return true;
}

size_t LineCursor::recordEnd(size_t from, size_t end) {
  openQuote_ = false;
  if (find(quoteChar_, from, end) >= end) return end;  // no quote on the line: most lines of data
  if (!openAt(text_, from, end, separator_, quoteChar_, false, true)) return end;
  // A quoted field is open at the line's end: it runs on to its closing quote, if a well-formed one
  // closes it and every field opened on the closing line closes too.
  size_t lineEndAt = end, record = npos;
  while (record == npos) {
    const size_t closing = closingQuote(lineEndAt);
    if (closing >= text_.size()) return end;  // never closed: the quote opens nothing
    const size_t closingEnd = runOnEnd(from, closing);
    if (closingEnd == npos) {
      openQuote_ = true;
      return end;
    }
    if (openAt(text_, closing + 1, closingEnd, separator_, quoteChar_, false, false)) lineEndAt = closingEnd;
    else record = closingEnd;
  }
  if (!shapeLetsRunOn(from, end, record)) {
    openQuote_ = true;
    return end;
  }
  return record;
}

bool LineCursor::next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const size_t end = recordEnd(pos_, lineEnd(pos_));
  line = text_.substr(pos_, end - pos_);
  pos_ = end;
  unended_ = end >= text_.size();
  if (pos_ < text_.size()) {
    const bool cr = text_[pos_++] == '\r';
    if (cr && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return true;
}

}  // namespace qv
