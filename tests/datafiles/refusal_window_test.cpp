// The refusal of a file: its heading clear of the caution icon, its lines inside the window.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "datafiles/load_windows.h"
#include "runtime/windows.h"
#include "support/qvtest.h"

using namespace qv;

TEST(RefusalWindow, TheHeadingClearsTheIconAndEveryLineFits) {
  // Starts from a reset runtime so globals such as ThisFileName and the text style start from
  // defaults.
  qvtest::resetRuntime();
  // The refusal names the file being read.
  ThisFileName = "a recording with a rather long name.KXdata";
  const RefusalText text =
      namingFile({"Not enough memory to load this file.", "Please select a smaller file."}, ThisFileName);
  BuildWINDOW(20, "measure", 10, 40, 400, 200, 6);
  const RefusalPlaces p = refusalPlaces(text);
  SetTextStyle(1, 36, rt::kBold | rt::kItalic);
  // The heading's width is measured in its own bold italic style, and the body line in the
  // program's font, before comparing each with the window edges.
  EXPECT_GE(p.cautionX, 92 + rt::stringWidth(kRefusalHeading) + 3) << "the heading runs into the icon";
  SetTextStyle(KestrixFont, 18, rt::kItalic);
  EXPECT_LE(text.firstX + rt::stringWidth(text.first), p.width - kRefusalMargin);
  EXPECT_LE(p.cautionX + 29, p.width - kRefusalMargin);

  const char* dir = std::getenv("QV_SHOTS");
  // Shots go to QV_SHOTS when it is set and non-empty, otherwise to a temporary folder.
  const std::string shot = (dir && *dir ? std::string(dir) : qvtest::tempDir("refusal")) + "/refusal.png";
  // The queued script captures window 1166 to the PNG and then answers its dialog with item 3, so
  // RefuseFile returns without a person.
  qvtest::script({("shot 1166 " + shot).c_str(), "dialog 3 1166"});
  RefuseFile({"Not enough memory to load this file.", "Please select a smaller file."});
  QImage img(QString::fromStdString(shot));
  ASSERT_FALSE(img.isNull());
  // The saved shot's width must match the width refusalPlaces computed.
  EXPECT_EQ(img.width(), p.width);
}
