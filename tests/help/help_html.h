#pragma once
// Reading the help pages as a test needs them: the files of the book, their links and places,
// and the worked examples they mark (see resources/help/CONVENTIONS.md).
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace helptest {

// Every page of the book: paths relative to the help folder, '/' between folders.
std::vector<std::string> bookPages();
// The program's equation pages (its RTFfiles folder), as paths from the help folder
// ("../RTFfiles/O2m3.html"); they carry worked examples too.
std::vector<std::string> equationPages();
std::string helpFolder();
std::string readPage(const std::string& relativePath);

// href of every <a> and src of every <img>, as written (percent-encoded).
struct Link {
  std::string target;
  bool picture = false;
};
std::vector<Link> linksOf(const std::string& html);
// The places a link can name: <a name="x"> and id="x".
std::vector<std::string> placesOf(const std::string& html);
// "a%20b.html#x" -> path "a b.html", place "x".
struct LinkTarget {
  std::string path, place;
};
LinkTarget splitLink(const std::string& href);
// The page a relative link from `fromPage` leads to (both relative to the help folder).
std::string resolvePage(const std::string& fromPage, const std::string& path);

// The text a reader sees in a piece of HTML: tags dropped, entities decoded, white space
// folded, ends trimmed.
std::string visibleText(const std::string& html);
// The value of attribute `name` in a start tag ("" when absent; nullopt when absent and
// `present` is asked).
std::optional<std::string> attribute(const std::string& tag, const std::string& name);

// A marked worked example: <table data-example="KIND"> ... cells data-in="NAME" and
// data-out="NAME" ... </table>.
struct Example {
  std::string page, kind;
  int index = 0;  // the example's place among the page's examples, from 1
  std::map<std::string, std::string> in, out;
  std::string where() const;  // "page, example N (KIND)"
};
std::vector<Example> examplesOf(const std::string& page, const std::string& html);

// A number as a page shows it: its value and the place of its last digit (0.01 for "20.89",
// 1 for "748", 0.001 for "1.234E-03"'s mantissa times its power). nullopt for no number.
struct ShownNumber {
  double value = 0, unit = 1;
};
std::optional<ShownNumber> parseShownNumber(const std::string& text);

}  // namespace helptest
