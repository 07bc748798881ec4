/*
 * Reads the help pages with regular expressions and a small character scanner, giving the tests
 * plain values. The page lists give paths relative to the help folder, readPage turns such a path
 * back into text, and every other function works on that text: startTags and attribute pick values
 * out of start tags, which linksOf, placesOf and examplesOf build on. visibleText decodes entities
 * through decodeEntity and utf8, and splitLink then resolvePage turn an href into a path that
 * readPage can open.
 */
#include "help_html.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "runtime/app.h"
#include "runtime/files.h"

namespace helptest {

namespace fs = std::filesystem;

std::string helpFolder() { return qv::rt::resourcePath("help", ""); }

std::vector<std::string> bookPages() {
  std::vector<std::string> pages;
  const fs::path root(helpFolder());
  // Subfolders are searched too; sorting gives the pages a fixed order, since directory iteration
  // order is unspecified.
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file() && e.path().extension() == ".html")
      pages.push_back(fs::relative(e.path(), root).generic_string());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

std::vector<std::string> equationPages() {
  std::vector<std::string> pages;
  // Only the top of the RTFfiles folder is read, and the "../RTFfiles/" prefix makes each name
  // relative to the help folder, so readPage and resolvePage take these pages like book pages.
  for (const auto& e : fs::directory_iterator(fs::path(qv::rt::resourcePath("RTFfiles", "")))) {
    if (e.is_regular_file() && e.path().extension() == ".html")
      pages.push_back("../RTFfiles/" + e.path().filename().generic_string());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

std::string readPage(const std::string& relativePath) {
  // Binary mode keeps the bytes as stored, so UTF-8 text and line ends reach the parsers
  // unchanged; a file that does not open gives an empty string.
  std::ifstream in(fs::path(helpFolder()) / relativePath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
  // The name must follow white space, so "href" is not found inside "data-href"; groups 2, 3 and 4
  // hold a double-quoted, single-quoted or bare value, and the first match in the tag wins.
  const std::regex re("\\s" + name + "\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))", std::regex::icase);
  std::smatch m;
  if (!std::regex_search(tag, m, re)) return std::nullopt;
  if (m[2].matched) return m[2].str();
  if (m[3].matched) return m[3].str();
  return m[4].str();
}

namespace {

std::vector<std::string> startTags(const std::string& html, const std::string& element) {
  std::vector<std::string> tags;
  // The optional group needs white space after the element name, so "<a>" and "<a href=...>" match
  // but "<abbr>" does not.
  const std::regex re("<" + element + "(\\s[^>]*)?>", std::regex::icase);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
    tags.push_back(it->str());
  return tags;
}

// Any character that is not a hex digit gives -1, which splitLink checks to leave a bad %-escape
// as written.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Encodes a code point as UTF-8 in one to four bytes; 0x2212 becomes E2 88 92, the bytes
// parseShownNumber reads as the minus sign.
std::string utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | (cp >> 18));
    s += char(0x80 | ((cp >> 12) & 0x3F));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string decodeEntity(const std::string& name) {
  // nbsp and the narrow spaces map to a plain blank, so visibleText folds them like other white
  // space; an unknown name comes back as the whole entity, unchanged.
  static const std::map<std::string, uint32_t> named = {
      {"amp", '&'},     {"lt", '<'},        {"gt", '>'},        {"quot", '"'},     {"apos", '\''},
      {"nbsp", ' '},    {"minus", 0x2212},  {"hellip", 0x2026}, {"deg", 0xB0},     {"micro", 0xB5},
      {"times", 0xD7},  {"middot", 0xB7},   {"plusmn", 0xB1},   {"ndash", 0x2013}, {"mdash", 0x2014},
      {"rarr", 0x2192}, {"larr", 0x2190},   {"laquo", 0xAB},    {"raquo", 0xBB},   {"Oslash", 0xD8},
      {"sum", 0x2211},  {"int", 0x222B},    {"part", 0x2202},   {"Delta", 0x394},  {"sigma", 0x3C3},
      {"radic", 0x221A}, {"le", 0x2264},    {"ge", 0x2265},     {"asymp", 0x2248}, {"divide", 0xF7},
      {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"lsquo", 0x2018},  {"rsquo", 0x2019}, {"bull", 0x2022},
      {"sup2", 0xB2},   {"sup3", 0xB3},     {"copy", 0xA9},     {"pi", 0x3C0},     {"Sigma", 0x3A3},
      {"thinsp", ' '},  {"ensp", ' '},      {"emsp", ' '},
  };
  if (!name.empty() && name[0] == '#') {
    uint32_t cp = 0;
    if (name.size() > 1 && (name[1] == 'x' || name[1] == 'X')) {
      for (size_t i = 2; i < name.size(); ++i) cp = cp * 16 + uint32_t(std::max(0, hexValue(name[i])));
    } else {
      for (size_t i = 1; i < name.size(); ++i) cp = cp * 10 + uint32_t(name[i] - '0');
    }
    return utf8(cp);
  }
  auto it = named.find(name);
  return it == named.end() ? "&" + name + ";" : utf8(it->second);
}

}  // namespace

std::string visibleText(const std::string& html) {
  std::string out;
  // space records white space seen after some text; a blank is written only when more text
  // follows, which folds each run to one blank and drops blanks at both ends.
  bool inTag = false, space = false;
  for (size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (inTag) {
      if (c == '>') inTag = false;
      continue;
    }
    if (c == '<') {
      inTag = true;
      continue;
    }
    std::string piece(1, c);
    if (c == '&') {
      const size_t end = html.find(';', i);
      // An '&' with no ';' within the next 11 characters stays a plain '&'; otherwise the entity
      // is decoded and i jumps to its ';'.
      if (end != std::string::npos && end - i < 12) {
        piece = decodeEntity(html.substr(i + 1, end - i - 1));
        i = end;
      }
    }
    if (piece == " " || piece == "\n" || piece == "\r" || piece == "\t") {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += piece;
  }
  return out;
}

std::vector<Link> linksOf(const std::string& html) {
  std::vector<Link> links;
  // Links of <a> tags come first and pictures of <img> tags after them, not in page order; a tag
  // without the attribute gives nothing.
  for (const std::string& tag : startTags(html, "a"))
    if (auto href = attribute(tag, "href")) links.push_back({*href, false});
  for (const std::string& tag : startTags(html, "img"))
    if (auto src = attribute(tag, "src")) links.push_back({*src, true});
  return links;
}

std::vector<std::string> placesOf(const std::string& html) {
  std::vector<std::string> places;
  for (const std::string& tag : startTags(html, "a"))
    if (auto name = attribute(tag, "name")) places.push_back(*name);
  // An id is found on any element, but only with a double-quoted value.
  const std::regex re("\\sid\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
    places.push_back((*it)[1].str());
  return places;
}

LinkTarget splitLink(const std::string& href) {
  LinkTarget t;
  const size_t hash = href.find('#');
  const std::string path = href.substr(0, hash);
  if (hash != std::string::npos) t.place = href.substr(hash + 1);
  for (size_t i = 0; i < path.size(); ++i) {
    // A '%' is decoded only when two hex digits follow it, so "a%2" keeps its '%'; the place after
    // '#' is never decoded.
    if (path[i] == '%' && i + 2 < path.size() && hexValue(path[i + 1]) >= 0 && hexValue(path[i + 2]) >= 0) {
      t.path += char(hexValue(path[i + 1]) * 16 + hexValue(path[i + 2]));
      i += 2;
    } else {
      t.path += path[i];
    }
  }
  return t;
}

std::string resolvePage(const std::string& fromPage, const std::string& path) {
  // An empty path links to a place in the same page; otherwise the path is taken from the page's
  // folder and normalized, so "sub/a.html" with "../b.html" gives "b.html".
  if (path.empty()) return fromPage;
  return (fs::path(fromPage).parent_path() / path).lexically_normal().generic_string();
}

std::string Example::where() const {
  return page + ", example " + std::to_string(index) + " (" + kind + ")";
}

std::vector<Example> examplesOf(const std::string& page, const std::string& html) {
  std::vector<Example> found;
  const std::regex table("<table(\\s[^>]*)?>", std::regex::icase);
  // The cell pattern needs at least one attribute, so a bare <td> is passed over and a marked
  // <span> inside it is found instead; each body ends at the first closing tag of its own element.
  const std::regex cell("<(td|th|span)(\\s[^>]*)>([\\s\\S]*?)</\\1>", std::regex::icase);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), table); it != std::sregex_iterator(); ++it) {
    auto kind = attribute(it->str(), "data-example");
    if (!kind) continue;
    Example ex;
    ex.page = page;
    ex.kind = *kind;
    ex.index = int(found.size()) + 1;
    const size_t start = size_t(it->position() + it->length());
    const size_t end = html.find("</table>", start);
    // The body runs from the end of the start tag to the first "</table>" after it, or to the end
    // of the page when there is none.
    const std::string body = html.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (auto c = std::sregex_iterator(body.begin(), body.end(), cell); c != std::sregex_iterator(); ++c) {
      // The start tag is rebuilt so attribute() can search it; one cell may carry both data-in and
      // data-out.
      const std::string tag = "<" + (*c)[1].str() + (*c)[2].str() + ">";
      if (auto name = attribute(tag, "data-in")) ex.in[*name] = visibleText((*c)[3].str());
      if (auto name = attribute(tag, "data-out")) ex.out[*name] = visibleText((*c)[3].str());
    }
    found.push_back(std::move(ex));
  }
  return found;
}

std::optional<ShownNumber> parseShownNumber(const std::string& text) {
  std::string s;
  for (size_t i = 0; i < text.size(); ++i) {
    // U+2212 becomes '-' and commas and blanks are dropped, so "−1,234.50" reads as "-1234.50".
    if (text.compare(i, 3, "\xE2\x88\x92") == 0) {  // the minus sign
      s += '-';
      i += 2;
    } else if (text[i] != ',' && text[i] != ' ') {
      s += text[i];
    }
  }
  const std::regex re("([-+]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([-+]?\\d+))?");
  std::smatch m;
  // A digit before or after the point is required, so "-", "." and "n/a" give nullopt.
  if (s.empty() || !std::regex_match(s, m, re) || (m[2].length() == 0 && m[3].length() == 0)) return std::nullopt;
  ShownNumber n;
  n.value = std::stod(s);
  const int exponent = m[4].matched ? std::stoi(m[4].str()) : 0;
  // The unit is 10 to the exponent less the count of fraction digits: "-1234.50" gives 10^-2 =
  // 0.01, and "1.25E-03" gives 10^(-3-2) = 1e-5.
  n.unit = std::pow(10.0, exponent - int(m[3].length()));
  return n;
}

}  // namespace helptest
