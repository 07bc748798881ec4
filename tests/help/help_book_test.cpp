// The help book as a reader meets it: every subject has its page and it opens in the help
// window, and every link of every page leads somewhere that exists, inside the window too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/help.h"
#include "help_html.h"
#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;
using namespace helptest;

namespace {

class HelpBook : public ::testing::Test {
 protected:
  void SetUp() override { qvtest::resetRuntime(); }
  // The help window's page, relative to the help folder ("#place" kept); a page of the
  // program's other resources (the equation pages) as "../RTFfiles/...".
  static std::string shownPage() {
    namespace fs = std::filesystem;
    rt::setOutputWindow(kHelpWindow);
    const std::string file = rt::textViewFile(kHelpView);
    const fs::path root = fs::weakly_canonical(helpFolder());
    const fs::path shown = fs::weakly_canonical(file.substr(0, file.find('#')));
    return shown.lexically_relative(root).generic_string() +
           (file.find('#') == std::string::npos ? "" : file.substr(file.find('#')));
  }
};

std::vector<int> subjectsWithPages() {
  std::vector<int> subjects;
  for (int s = 1; s <= 287; ++s)
    if (!HelpPagePath(s).empty()) subjects.push_back(s);
  return subjects;
}

}  // namespace

TEST_F(HelpBook, EverySubjectOpensItsOwnPageInTheHelpWindow) {
  ASSERT_EQ(subjectsWithPages().size(), 119u);
  for (int s : subjectsWithPages()) {
    HelpSubject = int16_t(s);
    OpenHelpBook();
    ASSERT_TRUE(rt::windowExists(kHelpWindow)) << s;
    EXPECT_EQ(shownPage(), HelpPagePath(s)) << "subject " << s;
    rt::setOutputWindow(kHelpWindow);
    const std::string text = rt::textViewPlain(kHelpView);
    EXPECT_EQ(text.find("is missing from this installation"), std::string::npos) << s;
    // A page has a heading and says something.
    const std::string html = readPage(HelpPagePath(s));
    EXPECT_NE(html.find("<h2>"), std::string::npos) << HelpPagePath(s);
    EXPECT_GT(text.size(), 80u) << HelpPagePath(s);
  }
}

TEST_F(HelpBook, EveryPageOfTheBookIsASubjectsPageOrReachedByALink) {
  std::set<std::string> reached;
  for (int s : subjectsWithPages()) reached.insert(HelpPagePath(s));
  for (const std::string& page : bookPages())
    for (const Link& l : linksOf(readPage(page)))
      if (!l.picture) reached.insert(resolvePage(page, splitLink(l.target).path));
  for (const std::string& page : bookPages()) {
    EXPECT_TRUE(reached.count(page)) << page << " is reached from nowhere";
  }
}

TEST_F(HelpBook, EveryLinkAndPictureLeadsToSomethingThatExists) {
  namespace fs = std::filesystem;
  int links = 0;
  for (const std::string& page : bookPages()) {
    const std::string html = readPage(page);
    for (const Link& l : linksOf(html)) {
      ++links;
      // The book is read without a network: nothing but its own pages and pictures.
      EXPECT_EQ(l.target.find(':'), std::string::npos) << page << ": " << l.target << " leaves the book";
      const LinkTarget t = splitLink(l.target);
      const std::string target = resolvePage(page, t.path);
      const fs::path file = fs::path(helpFolder()) / target;
      if (!fs::is_regular_file(file)) {
        ADD_FAILURE() << page << ": " << l.target << " leads to nothing (" << target << ")";
        continue;
      }
      if (!t.place.empty()) {
        const auto places = placesOf(readPage(target));
        EXPECT_NE(std::find(places.begin(), places.end(), t.place), places.end())
            << page << ": " << l.target << " names a place its page lacks";
      }
    }
  }
  EXPECT_GT(links, 0);
}

TEST_F(HelpBook, TheHelpWindowFollowsEveryLinkToAPage) {
  for (const std::string& page : bookPages()) {
    // A help window of its own for each page, as the Help menu opens it.
    rt::closeWindow(kHelpWindow);
    HelpSubject = 1;
    OpenHelpBook();
    for (const Link& l : linksOf(readPage(page))) {
      if (l.picture || l.target.find(':') != std::string::npos) continue;
      // The page is shown from its file; then the link is clicked.
      rt::setOutputWindow(kHelpWindow);
      ASSERT_TRUE(rt::textViewShowFile(kHelpView, rt::resourcePath("help", page))) << page;
      ASSERT_TRUE(rt::textViewFollowLink(kHelpView, l.target)) << page << ": " << l.target;
      const LinkTarget t = splitLink(l.target);
      if (t.path.empty()) continue;  // a place in the same page: the page stays
      const std::string expected = resolvePage(page, t.path) + (t.place.empty() ? "" : "#" + t.place);
      EXPECT_EQ(shownPage(), expected) << page << ": " << l.target;
    }
  }
}

TEST_F(HelpBook, ALinkToNothingLeavesThePageAsItWas) {
  HelpSubject = 1;
  OpenHelpBook();
  rt::setOutputWindow(kHelpWindow);
  const std::string before = shownPage();
  EXPECT_FALSE(rt::textViewFollowLink(kHelpView, "no%20such%20page.html"));
  EXPECT_EQ(shownPage(), before);
}
