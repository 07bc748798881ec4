#include "core/typed_number.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/numtext.h"

namespace qv {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool allDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), digit); }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Digits grouped by `mark` in threes after a first group of one to three that does not start
// with 0 (or that is 0 alone): the digits without the marks, or nothing.
std::optional<std::string> ungrouped(std::string_view whole, char mark) {
  std::string out;
  size_t at = 0;
  for (bool first = true;; first = false) {
    const size_t next = whole.find(mark, at);
    const std::string_view group = whole.substr(at, next == std::string_view::npos ? whole.npos : next - at);
    if (!allDigits(group)) return std::nullopt;
    if (first ? group.size() > 3 || (group.size() > 1 && group[0] == '0') : group.size() != 3) return std::nullopt;
    out += group;
    if (next == std::string_view::npos) return out;
    at = next + 1;
  }
}

enum class Marks { Read, NotANumber, Ambiguous };

// The mantissa (sign and exponent apart) with its marks read: a point for the decimal mark and
// no thousands marks.
Marks readMarks(std::string_view m, std::string& out) {
  const size_t commas = size_t(std::count(m.begin(), m.end(), ',')), points = size_t(std::count(m.begin(), m.end(), '.'));
  if (commas + points == 0 || (commas == 0 && points == 1)) {
    out = m;
    return Marks::Read;
  }
  // One mark, once: the decimal mark; a lone comma before three digits could be thousands too.
  if (commas + points == 1) {
    const size_t at = m.find(',');
    const std::string_view whole = m.substr(0, at), fraction = m.substr(at + 1);
    if (fraction.size() == 3 && allDigits(fraction) && ungrouped(whole, ',') && whole != "0") return Marks::Ambiguous;
    out = std::string(whole) + "." + std::string(fraction);
    return Marks::Read;
  }
  // Otherwise the last mark is the decimal mark when the other one comes before it; a mark
  // that repeats with no other marks thousands alone.
  const size_t last = m.find_last_of(",.");
  const char decimal = m[last];
  const char grouping = decimal == ',' ? '.' : ',';
  const bool bothKinds = commas && points;
  if (bothKinds && std::count(m.begin(), m.end(), decimal) != 1) return Marks::NotANumber;
  const std::string_view whole = bothKinds ? m.substr(0, last) : m;
  const std::string_view fraction = bothKinds ? m.substr(last + 1) : std::string_view();
  const auto digits = ungrouped(whole, bothKinds ? grouping : decimal);
  if (!digits || (bothKinds && !fraction.empty() && !allDigits(fraction))) return Marks::NotANumber;
  out = *digits + (bothKinds ? "." + std::string(fraction) : std::string());
  return Marks::Read;
}

TypedReading refused(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

TypedReading readTyped(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  const std::string_view t = text.substr(b, e - b);
  if (t.empty()) return refused("Nothing was typed.");
  std::string plain;
  // The runtime's prefixed whole numbers ("&H1F", "0x1F") have no decimal mark to read.
  const bool prefixed = t[0] == '&' || (t.size() > 1 && t[0] == '0' && (t[1] | 0x20) == 'x');
  if (prefixed) {
    plain = t;
  } else {
    const size_t signEnd = t[0] == '+' || t[0] == '-' ? 1 : 0;
    const size_t exponent = std::min(t.find_first_of("eEdD", signEnd), t.size());
    std::string mantissa;
    const Marks marks = readMarks(t.substr(signEnd, exponent - signEnd), mantissa);
    if (marks == Marks::Ambiguous) {
      std::string whole(t.substr(0, exponent)), point = whole;
      whole.erase(std::remove(whole.begin(), whole.end(), ','), whole.end());
      std::replace(point.begin(), point.end(), ',', '.');
      // Both readings keep the exponent typed: "1,234e3" is 1.234e3 or 1234e3.
      whole += t.substr(exponent), point += t.substr(exponent);
      return refused(quoted(t) + " could be " + point + " or " + whole + ": type " + point + " (decimal point) or " +
                     whole + " (no comma).");
    }
    if (marks == Marks::NotANumber) return refused(quoted(t) + " is not a number.");
    plain = std::string(t.substr(0, signEnd)) + mantissa + std::string(t.substr(exponent));
  }
  double v = 0.0;
  if (!rt::PSvalStrict(plain, v)) return refused(quoted(t) + " is not a number.");
  if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
    return refused(quoted(t) + " lies beyond what a value can hold (3.4E+38 at most).");
  if (v != 0.0 && float(v) == 0.0f) return refused(quoted(t) + " is too close to 0 for a value to hold.");
  // "-0" is 0: a zero kept with its sign would print as "-0" and divide to minus infinity.
  if (v == 0.0) v = 0.0;
  return {v, ""};
}

std::optional<double> typedNumber(std::string_view text) { return readTyped(text).value; }

std::string refusalAbout(std::string_view what, const TypedReading& r) {
  std::string why = r.why;
  if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z') why[0] = char(why[0] - 'A' + 'a');
  return "The " + std::string(what) + ": " + why;
}

}  // namespace qv
