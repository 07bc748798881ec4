// Every worked example of the help book recomputed: the page's inputs go through the
// program's own computation, and every result the page shows must be what it gives, at the
// precision the page shows it. A page cannot drift from the code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>

#include "example_registry.h"
#include "help_html.h"
#include "support/qvtest.h"

using namespace helptest;

namespace {

std::vector<Example> allExamples() {
  std::vector<Example> all;
  std::vector<std::string> pages = bookPages();
  for (const std::string& page : equationPages()) pages.push_back(page);
  for (const std::string& page : pages) {
    auto found = examplesOf(page, readPage(page));
    all.insert(all.end(), found.begin(), found.end());
  }
  return all;
}

void compare(const Example& ex, const std::string& name, const std::string& shown, const ExampleResult& got) {
  if (const auto* text = std::get_if<std::string>(&got)) {
    // The page shows the program's text as a reader sees it: blanks at the ends dropped.
    EXPECT_EQ(shown, visibleText(*text)) << ex.where() << ": result \"" << name << "\"";
    return;
  }
  const double value = std::get<double>(got);
  const auto n = parseShownNumber(shown);
  if (!n) {
    ADD_FAILURE() << ex.where() << ": result \"" << name << "\" shows no number: " << shown;
    return;
  }
  // Half a unit of the last shown digit, and a hair more for the float the program keeps.
  const double slack = 0.5 * n->unit * (1 + 1e-9) + 1e-12 * std::fabs(value);
  EXPECT_LE(std::fabs(value - n->value), slack)
      << ex.where() << ": result \"" << name << "\" shows " << shown << ", the program gives " << value;
}

}  // namespace

TEST(HelpExamples, EveryMarkedExampleGivesWhatItsPageShows) {
  qvtest::resetRuntime();
  const std::vector<Example> examples = allExamples();
  for (const Example& ex : examples) {
    SCOPED_TRACE(ex.where());
    const ExampleRunner* run = exampleRunner(ex.kind);
    if (!run) {
      ADD_FAILURE() << ex.where() << ": no computation is registered for this kind of example";
      continue;
    }
    if (ex.out.empty()) ADD_FAILURE() << ex.where() << ": the example shows no result (data-out)";
    if (ex.in.count("file")) {
      EXPECT_EQ(ex.in.at("file"), kExampleFileName) << ex.where();
    }
    try {
      const ExampleResults results = (*run)(ExampleInputs(ex.in));
      // QV_HELP_SHOW=1 prints every result the computation gives, for the writer of a page.
      if (std::getenv("QV_HELP_SHOW")) {
        std::cout << ex.where() << "\n";
        for (const auto& [name, r] : results) {
          std::cout << "  " << name << ": ";
          if (const auto* t = std::get_if<std::string>(&r)) {
            std::cout << "\"" << *t << "\"\n";
          } else {
            std::cout.precision(10);
            std::cout << std::get<double>(r) << "\n";
          }
        }
      }
      for (const auto& [name, shown] : ex.out) {
        auto it = results.find(name);
        if (it == results.end()) {
          ADD_FAILURE() << ex.where() << ": the computation gives no \"" << name << "\"";
        } else {
          compare(ex, name, shown, it->second);
        }
      }
    } catch (const ExampleInputError& e) {
      ADD_FAILURE() << ex.where() << ": " << e.message;
    }
  }
}

TEST(HelpExamples, EveryRegisteredKindIsShownOnSomePage) {
  std::set<std::string> used;
  for (const Example& ex : allExamples()) used.insert(ex.kind);
  for (const std::string& kind : exampleKinds()) {
    EXPECT_TRUE(used.count(kind)) << kind << " is on no page";
  }
}

TEST(HelpExamples, TheMarkupIsReadAsAReaderSeesIt) {
  const std::string html =
      "<table data-example=\"k\"><tr><td>Mean</td><td data-out=\"mean\">&minus;1,234.50</td></tr>"
      "<tr><td data-in=\"channel\"> 2 </td><td><span data-out=\"unit\">ml O<sub>2</sub>/min</span></td></tr></table>";
  const auto ex = examplesOf("p.html", html);
  ASSERT_EQ(ex.size(), 1u);
  EXPECT_EQ(ex[0].kind, "k");
  EXPECT_EQ(ex[0].in.at("channel"), "2");
  EXPECT_EQ(ex[0].out.at("unit"), "ml O2/min");
  const auto n = parseShownNumber(ex[0].out.at("mean"));
  ASSERT_TRUE(n);
  EXPECT_DOUBLE_EQ(n->value, -1234.5);
  EXPECT_DOUBLE_EQ(n->unit, 0.01);
  EXPECT_DOUBLE_EQ(parseShownNumber("1.25E-03")->unit, 1e-5);
  EXPECT_FALSE(parseShownNumber("n/a"));
}
