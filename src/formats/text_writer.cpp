// Writing the own text data format, streamed: the text goes to the sink a chunk at a time,
// so a file of hundreds of megabytes never stands whole in memory.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "formats/binary_format.h"
#include "formats/text_data_format.h"
#include "formats/text_items.h"
#include "runtime/macroman.h"
#include "runtime/number_chars.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"
#include "runtime/write_faults.h"

namespace qv {

namespace {

// The file's characters gathered in one buffer of kTextChunkBytes, handed to the sink
// whenever the next piece might not fit.
class ChunkWriter {
 public:
  // A fault switch can make this throw std::bad_alloc like a failed allocation; writeTextDataFile
  // catches it and returns its memory message.
  ChunkWriter(const TextSink& sink, int digits) : sink_(sink), digits_(digits) {
    if (rt::writeFaults().textBufferShort()) throw std::bad_alloc();
    buf_ = std::make_unique<char[]>(kTextChunkBytes);
  }

  // Room for n more characters at end(); n is at most kTextChunkBytes.
  void makeRoom(size_t n) {
    // The whole buffer is flushed rather than a piece split, so text written in place through
    // end() never straddles two chunks.
    if (kTextChunkBytes - used_ < n) flush();
  }
  char* end() { return buf_.get() + used_; }
  void setEnd(char* p) { used_ = size_t(p - buf_.get()); }

  // A string longer than the buffer is copied in pieces across several chunks.
  void text(std::string_view s) {
    while (!s.empty()) {
      makeRoom(1);
      const size_t n = std::min(s.size(), kTextChunkBytes - used_);
      std::memcpy(end(), s.data(), n);
      used_ += n, s.remove_prefix(n);
    }
  }
  void ch(char c) {
    makeRoom(1);
    buf_[used_++] = c;
  }
  void real(double x) {
    // Reserving the longest number text lets numberChars write straight into the buffer.
    makeRoom(rt::kNumberCharsMax);
    setEnd(rt::numberChars(end(), x, digits_));
  }
  void integer(long long n) { text(rt::PSstrLong(n)); }
  void quoted(std::string_view utf8) {
    ch('"');
    text(rt::utf8ToMacRoman(utf8));
    ch('"');
  }
  void endLine() { ch('\r'); }

  void flush() {
    // After a refusal, later chunks are dropped without being offered, but the buffer is still
    // emptied so writing runs on; callers check refused().
    if (used_ > 0 && !refused_) refused_ = !sink_({reinterpret_cast<const uint8_t*>(buf_.get()), used_});
    used_ = 0;
  }
  bool refused() const { return refused_; }
  int digits() const { return digits_; }

 private:
  const TextSink& sink_;
  const int digits_;
  std::unique_ptr<char[]> buf_;
  size_t used_ = 0;
  bool refused_ = false;
};

// A text as it can stand between double quotes on one line.
std::string quotable(std::string_view utf8, size_t maxChars) {
  std::string s;
  s.reserve(utf8.size());
  size_t n = 0;
  rt::forEachCodePoint(utf8, [&](char32_t cp) {
    // Counts code points, not bytes: with maxChars 4, "a\"b\nc" becomes "a•b ", the quote a bullet
    // and the line end a space.
    if (n >= maxChars) return;
    if (cp == U'"') cp = U'\u2022';
    else if (cp == U'\r' || cp == U'\n') cp = U' ';
    rt::appendUtf8(s, cp);
    ++n;
  });
  return s;
}

std::string checkRequest(const DataFileView& f, int32_t first, int32_t last, std::span<const int16_t> channels) {
  if (!f.meta) return "no file to write";
  // Cases first+1 through last are written, so last - first is the count.
  if (first < 0 || last < first || last > f.nCases) return "the case range lies outside the file";
  if (last - first < kTextMinCases) return "the text format needs at least 5 cases";
  // writeRows gathers channel pointers into a fixed array of kMaxChannels, hence the upper limit.
  if (channels.empty() || channels.size() > size_t(kMaxChannels)) return "no channels to write";
  for (int16_t c : channels)
    if (c < 1 || c > f.nChannels || !f.channels[size_t(c)]) return "a channel to write is not in the file";
  return {};
}

void writeHeader(ChunkWriter& w, const FileMeta& m, int32_t first, int32_t last, std::span<const int16_t> channels) {
  w.integer(last - first), w.ch(','), w.real(m.info.interval), w.ch(','), w.integer(long(channels.size())), w.endLine();
  w.quoted(quotable(m.startDate, TextItemReader::kMaxTextItem)), w.ch(',');
  w.quoted(quotable(m.startTime, TextItemReader::kMaxTextItem)), w.endLine();
  w.quoted(quotable(m.comment, kTextCommentChars)), w.endLine();

  for (int16_t c : channels) {
    for (int k = 2; k <= 6; ++k) w.real(m.variables[c][k]), w.ch(',');
    w.quoted(rt::fitChars(quotable(m.labels[size_t(c)], kLabelWidth), kLabelWidth));
    w.endLine();
  }
  for (float FileInfo::*v : kStoredFileValues) {
    // A comma goes before each value but the first: unlike the data rows, this line has no
    // trailing comma.
    if (v != kStoredFileValues[0]) w.ch(',');
    w.real(m.info.*v);
  }
  w.endLine();

  int64_t kept = 0;
  // Markers are counted in their own pass because the count precedes them. Kept markers are those
  // on written cases, rebased so that a marker at case 105 with first 100 is written as 5.
  for (const Marker& mk : m.markers) kept += mk.kase > first && mk.kase <= last;
  w.integer(kept), w.endLine();
  for (const Marker& mk : m.markers)
    if (mk.kase > first && mk.kase <= last) w.integer(mk.kase - first), w.ch(','), w.real(mk.code), w.endLine();
}

// At most about 256 progress reports and never a step of 0: 1000 cases give a step of 4.
int32_t progressStep(int32_t total) { return total / 256 + 1; }

// One row per case, each value followed by a comma; false when the sink refused.
bool writeRows(ChunkWriter& w, const DataFileView& file, int32_t first, int32_t last,
               std::span<const int16_t> channels, const TextProgress& progress) {
  const float* data[kMaxChannels];
  size_t n = 0;
  for (int16_t c : channels) data[n++] = file.channels[size_t(c)];
  // Room for each value's longest text plus its comma, and the closing '\r': one makeRoom per row
  // lets the values go in place unchecked.
  const size_t rowRoom = n * (rt::kNumberCharsMax + 1) + 1;
  const int digits = w.digits();
  const int32_t count = last - first, step = progressStep(count);
  int32_t untilProgress = step;
  for (int32_t k = first + 1; k <= last; ++k) {
    w.makeRoom(rowRoom);
    char* p = w.end();
    for (size_t i = 0; i < n; ++i) {
      p = rt::numberChars(p, data[i][k], digits);
      *p++ = ',';
    }
    *p++ = '\r';
    w.setEnd(p);
    if (--untilProgress == 0) {
      untilProgress = step;
      // A refusal is noticed only every step rows; rows before that are formatted and dropped.
      if (w.refused()) return false;
      if (progress) progress(k - first, count);
    }
  }
  return !w.refused();
}

}  // namespace

std::string writeTextDataFile(const DataFileView& file, int32_t first, int32_t last,
                              std::span<const int16_t> channels, const TextSink& sink, const TextProgress& progress) {
  std::string error = checkRequest(file, first, last, channels);
  if (!error.empty()) return error;
  try {
    const FileMeta& m = *file.meta;
    ChunkWriter w(sink, std::max(rt::gFBFloatMaxDigits, 5));
    writeHeader(w, m, first, last, channels);
    if (!writeRows(w, file, first, last, channels, progress)) return std::string(kTextSinkRefused);
    // Trailer: the device code, then variable 14 of channels 1 through 6, whichever channels were
    // chosen.
    w.real(m.info.device), w.endLine();
    for (int c = 1; c <= 6; ++c) {
      if (c > 1) w.ch(',');
      w.real(m.variables[c][14]);
    }
    w.endLine();
    // The last partial chunk must be flushed before refused() is read, or a refusal of it would go
    // unnoticed.
    w.flush();
    if (w.refused()) return std::string(kTextSinkRefused);
    // Completion is reported only after the sink took every chunk.
    if (progress) progress(last - first, last - first);
    return {};
  } catch (const std::bad_alloc&) {
    return std::string(kSaveMemoryMessage);
  }
}

TextWriteResult encodeTextDataFile(const DataFileView& file, int32_t first, int32_t last,
                                   std::span<const int16_t> channels, const TextProgress& progress) {
  TextWriteResult result;
  result.error = writeTextDataFile(
      file, first, last, channels,
      [&result](std::span<const uint8_t> chunk) {
        result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.end());
        return true;
      },
      progress);
  // A failed write keeps none of the bytes gathered before it failed.
  if (!result.ok()) result.bytes = {};
  return result;
}

}  // namespace qv
