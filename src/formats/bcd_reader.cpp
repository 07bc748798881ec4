// Reading the older BCD data format into a DataFile.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <optional>
#include <string>

#include "formats/bcd_format.h"
#include "formats/load_fixes.h"
#include "runtime/bytes.h"
#include "runtime/macroman.h"

namespace qv {

namespace {

constexpr size_t kDateBytes = 10, kTimeBytes = 8;
constexpr size_t kLongestFirstLine = 256;
constexpr uint8_t kCR = 13;

struct Reader {
  const ByteSource& source;
  SampleArray (*allocate)(int32_t);
  const std::function<void(int)>& converted;
  BCDLoadResult res;
  uint64_t offset = 0;

  // Drops everything read so far, so a refused result never carries a partly filled DataFile.
  void refuse(int16_t kind) {
    res.failure = LoadFailure::Damaged;
    res.badFileKind = kind;
    res.file = DataFile{};
  }

  bool next(uint64_t n, std::vector<uint8_t>& into) {
    // Checking offset against the size first keeps the subtraction from wrapping; on failure the
    // offset does not move.
    if (offset > source.size() || n > source.size() - offset) return false;
    into.resize(size_t(n));
    if (!source.readAt(offset, into.data(), size_t(n))) return false;
    offset += n;
    return true;
  }
  // The next BCD value; NaN when the file ends first.
  double value() {
    std::vector<uint8_t> b;
    if (!next(4, b)) return std::nan("");
    return Read_BCD(std::span<const uint8_t, 4>(b.data(), 4));
  }
  std::string text(size_t n) {
    std::vector<uint8_t> b;
    if (!next(n, b)) return {};
    return rt::macRomanToUtf8(std::string(b.begin(), b.end()));
  }
  // A count read as the format rounds it; nothing when it is no number.
  static std::optional<int64_t> count(double v) {
    // NaN (the file ended) and huge values are turned away before llround, which rounds halves
    // away from zero: 2.5 gives 3.
    if (!std::isfinite(v) || std::fabs(v) > 1e12) return std::nullopt;
    return std::llround(v);
  }

  bool skipFirstLine() {
    // Reads at most 256 bytes, or the whole file when it is shorter; a file with no carriage
    // return in that stretch is refused as damaged.
    std::vector<uint8_t> head(size_t(std::min<uint64_t>(source.size(), kLongestFirstLine)));
    if (!source.readAt(0, head.data(), head.size())) return false;
    const auto cr = std::find(head.begin(), head.end(), kCR);
    if (cr == head.end()) return false;
    // The offset lands just past the carriage return: for "-99" then CR, the CR is at index 3 and
    // reading resumes at byte 4.
    offset = uint64_t(cr - head.begin()) + 1;
    return true;
  }

  // Every pair is read even after kMaxMarkers are kept, so the offset always ends past the whole
  // marker block.
  void readMarkers(int32_t count, int32_t cases) {
    res.markersInFile = count;
    auto& markers = res.file.meta.markers;
    for (int32_t k = 0; k < count; ++k) {
      const double at = value(), code = value();
      // A case value that is not finite becomes 0 and is dropped; others truncate toward zero, so
      // 12.7 is case 12.
      const int64_t kase = std::isfinite(at) && std::fabs(at) < 1e9 ? int64_t(at) : 0;
      if (kase < 1 || kase > cases) {
        ++res.markersDropped;
        continue;
      }
      if (int(markers.size()) < kMaxMarkers)
        markers.push_back({int32_t(kase), std::isfinite(code) && std::fabs(code) < 1e9 ? int32_t(code) : 0});
    }
  }

  // All arrays, scratch channel 0 included, are allocated before any is decoded; one that cannot
  // be allocated sets OutOfMemory.
  bool readData(int32_t cases, int channels) {
    DataFile& f = res.file;
    const size_t entries = size_t(cases) + 1;
    for (int c = 0; c <= channels; ++c) {
      f.channels[size_t(c)] = allocate(cases);
      if (!f.channels[size_t(c)]) {
        res.failure = LoadFailure::OutOfMemory;
        return false;
      }
    }
    std::fill_n(f.channels[0].get(), entries, 0.0f);
    std::vector<uint8_t> block;
    for (int c = 1; c <= channels; ++c) {
      // Unlike the binary format, entry 0 is stored as BCD too: 1000 cases are 1001 entries, 4004
      // bytes a channel.
      if (!next(entries * 4, block)) return false;
      float* a = f.channels[size_t(c)].get();
      for (size_t k = 0; k < entries; ++k) a[k] = Read_BCD(std::span<const uint8_t, 4>(block.data() + 4 * k, 4));
      if (converted) converted(c);
    }
    return true;
  }

  // Whole values only: a file that ends inside one keeps what it held.
  void readTrailer() {
    FileMeta& m = res.file.meta;
    std::vector<uint8_t> b;
    // With fewer than 4 bytes left there is no trailer and hasTrailer stays false.
    if (!next(4, b)) return;
    res.hasTrailer = true;
    rt::ByteReader r(b);
    m.info.device = r.f32be();
    for (int c = 1; c <= 6 && source.size() - offset >= 4; ++c) {
      const float v = float(value());
      if (c <= 5) m.variables[c][14] = v;
    }
  }

  void run() {
    if (!skipFirstLine()) return refuse(0);
    const auto cases = count(value());
    const double interval = value();
    const auto channels = count(value());
    if (!cases || !channels) return refuse(0);
    // A count that is no number is damage (kind 0); a count out of range is kind 3, for example
    // 40000 cases against kBCDMostCases.
    if (*cases < 1 || *cases > kBCDMostCases || *channels < 1 || *channels > kMaxChannels) return refuse(3);
    FileMeta& m = res.file.meta;
    m.startDate = text(kDateBytes);
    m.startTime = text(kTimeBytes);
    const auto commentLength = count(value());
    if (!commentLength) return refuse(0);
    // A zero or negative length gives the fixed no-comments text and reads no bytes.
    if (*commentLength > 0) {
      if (uint64_t(*commentLength) > source.size() - offset) return refuse(0);
      m.comment = text(size_t(*commentLength));
    } else {
      m.comment = std::string(kNoComments);
    }
    const int n = int(*channels);
    // The channel records, file values and marker count must all be there.
    if (uint64_t(n) * (20 + kLabelWidth) + 24 > source.size() - offset) return refuse(0);
    for (int c = 1; c <= n; ++c) {
      for (int w = 2; w <= 6; ++w) m.variables[c][w] = float(value());
      m.labels[size_t(c)] = text(kLabelWidth);
    }
    for (float FileInfo::*v : kStoredFileValues) m.info.*v = float(value());
    const auto markers = count(value());
    if (!markers) return refuse(0);
    // A negative marker count is taken as no markers; each pair is two 4-byte values, hence the 8.
    const int32_t markerCount = int32_t(std::max<int64_t>(0, *markers));
    if (uint64_t(markerCount) * 8 > source.size() - offset) return refuse(0);
    readMarkers(markerCount, int32_t(*cases));
    // For example, 4 channels of 999 cases need 4 × 1000 × 4 = 16000 bytes, checked before
    // anything is allocated.
    const uint64_t dataBytes = uint64_t(n) * (uint64_t(*cases) + 1) * 4;
    if (dataBytes > source.size() - offset) return refuse(0);
    if (!readData(int32_t(*cases), n)) {
      // A short read is damage; running out of memory keeps the OutOfMemory failure but still
      // gives up the file.
      if (res.failure != LoadFailure::OutOfMemory) return refuse(0);
      res.file = DataFile{};
      return;
    }
    readTrailer();

    // Counts and interval are set only once everything is read, after the trailer.
    res.file.nCases = int32_t(*cases);
    res.file.nChannels = int16_t(n);
    const SampleIntervalCheck check = sampleIntervalCheck(float(interval));
    res.zeroInterval = check.needsWarning;
    m.info.interval = check.interval;
  }
};

}  // namespace

float Read_BCD(std::span<const uint8_t, 4> b) {
  const bool negative = b[0] & 0x80;
  const int magnitude = b[0] & 0x3F;
  // Bits 6-0 act as a 7-bit signed exponent: a byte 0 of 0x7E has magnitude 62 and exponent -2.
  const int exponent = (b[0] & 0x40) ? magnitude - 64 : magnitude;
  std::string digits;
  for (int i = 1; i <= 3; ++i) {
    const int hi = b[size_t(i)] >> 4, lo = b[size_t(i)] & 0x0F;
    // A nibble above 9 ends the digits: bytes 0x12 0x3F give "123".
    if (hi > 9) break;
    digits.push_back(char('0' + hi));
    if (lo > 9) break;
    digits.push_back(char('0' + lo));
  }
  double v = 0;
  if (!digits.empty()) {
    // The digits as the text d1.d2d3..e<exponent>, so the decimal is converted exactly once.
    const std::string t =
        digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "e" + std::to_string(exponent);
    // Digits "123456" with exponent 2 become "1.23456e2", that is 123.456; with no digits the
    // value stays 0.
    std::from_chars(t.data(), t.data() + t.size(), v);
  }
  const float f = float(v);
  return negative ? -f : f;
}

BCDLoadResult decodeBCDFile(const ByteSource& source, SampleArray (*allocate)(int32_t),
                            const std::function<void(int)>& converted) {
  // A null allocator falls back to allocateSamples.
  Reader reader{source, allocate ? allocate : allocateSamples, converted, {}};
  try {
    reader.run();
  } catch (const std::bad_alloc&) {
    reader.res.failure = LoadFailure::OutOfMemory;
    reader.res.file = DataFile{};
  }
  return std::move(reader.res);
}

}  // namespace qv
