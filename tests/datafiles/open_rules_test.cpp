// The open road's rules that need no window.
#include <gtest/gtest.h>

#include <array>

#include "datafiles/load_windows.h"
#include "core/open_rules.h"
#include "formats/open_requests.h"

using namespace qv;

// Types 4 and 5 restrict the open panel to listed extensions. The other types get the generic
// prompt with no list, and type 3 gets no prompt at all.
TEST(OpenRules, ThePanelOffersTheExtensionsOfTheRequest) {
  const std::vector<std::string> own{"KXdata", "kxda", "kxsc", "KXtext"};
  const std::vector<std::string> sableOrOwn{"exp", "sabl", "RIVozar", "KXdata", "kxda", "kxsc"};
  struct Case {
    int16_t type;
    const char* prompt;
    std::vector<std::string> extensions;
  } cases[] = {
      {4, "Sable or Kestrix binary file (with .extension) to open:", sableOrOwn},
      {5, "Kestrix-format file (with .extension) to open:", own},
      // The kinds detection finds are no requests.
      {1, "Sable or Kestrix-format file to open:", {}},
      {6, "Sable or Kestrix-format file to open:", {}},
      {7, "Sable or Kestrix-format file to open:", {}},
      {3, "", {}},  // a text to import: the panel is the desktop's own, with no prompt
      {0, "Sable or Kestrix-format file to open:", {}},
  };
  for (const auto& c : cases) {
    const OpenPanelRequest r = openPanelFor(c.type);
    EXPECT_EQ(r.prompt, c.prompt) << c.type;
    EXPECT_EQ(r.extensions, c.extensions) << c.type;
  }
}

// Slots are searched from 0 upward over 20 flags; -1 means every slot holds a file.
TEST(OpenRules, ANewFileTakesTheLowestFreeSlotAndNoneWhenAllAreTaken) {
  std::array<bool, 20> taken{};
  EXPECT_EQ(lowestFreeSlot(taken), 0);
  taken[0] = taken[2] = true;
  EXPECT_EQ(lowestFreeSlot(taken), 1);
  taken.fill(true);
  taken[19] = false;
  EXPECT_EQ(lowestFreeSlot(taken), 19);
  taken[19] = true;
  EXPECT_EQ(lowestFreeSlot(taken), -1) << "never a slot that holds a file";
}

TEST(OpenRules, PlotSettingsOfANewFile) {
  // The automatic block: Xstep pixels a case when the file fits, else its share of the width.
  EXPECT_EQ(automaticBlockPixels(5, 2, 1000, 400), 10);
  EXPECT_EQ(automaticBlockPixels(5, 1, 1000, 1000), 5);
  EXPECT_EQ(automaticBlockPixels(500, 1, 1000, 10000), 50);
  EXPECT_EQ(automaticBlockPixels(5, 1, 1000, 10000), 0);
  // 3,000,000 × 1800 = 5.4e9, beyond the 32-bit range; divided by 6,100,000 it gives 885.2,
  // truncated to 885.
  EXPECT_EQ(automaticBlockPixels(3000000, 1, 1800, 6100000), 885);
  // Screen segments: pages of a long file closer than 5 pixels.
  EXPECT_FALSE(screenSegmentsOffered(1000, 1000));
  EXPECT_FALSE(screenSegmentsOffered(200000, 1000));  // 1000 / 200 = 5
  EXPECT_TRUE(screenSegmentsOffered(201000, 1000));   // 1000 / 201 = 4
  // Append or Stack: 1 to 6,099,899 cases.
  EXPECT_TRUE(appendAllowed(1));
  // The upper bound is 6,099,899 cases; 6,099,900 and an empty file are both refused.
  EXPECT_TRUE(appendAllowed(6099899));
  EXPECT_FALSE(appendAllowed(6099900));
  EXPECT_FALSE(appendAllowed(0));
  // Room left among the 20 document slots: 20 minus the number open.
  EXPECT_EQ(documentsRoom(19), 1);
  EXPECT_EQ(documentsRoom(20), 0);
  EXPECT_EQ(documentsRoom(0), 20);
}

TEST(OpenRules, LoadingWindowBesideThePlotWindow) {
  // The window is 381 wide either way; the true/30 case sits 70 further left.
  EXPECT_EQ(loadingWindowEdges(false, 0).left, 154);
  EXPECT_EQ(loadingWindowEdges(false, 0).right, 535);
  EXPECT_EQ(loadingWindowEdges(true, 30).left, 84);
  EXPECT_EQ(loadingWindowEdges(true, 30).right, 465);
}

TEST(OpenRules, TextsOfTheLoadWindows) {
  EXPECT_EQ(badFileText(0, 0).first, "This file seems to be damaged.");
  // Code 7 has no text of its own and shares the damaged-file second line.
  EXPECT_EQ(badFileText(7, 0).second, "Please select another file.");
  EXPECT_EQ(badFileText(1, 0).first, "Too many cases to fit!");
  EXPECT_EQ(badFileText(1, 0).second, "Please select a smaller file.");
  EXPECT_EQ(badFileText(2, 0).first, "Too many channels to fit!");
  EXPECT_EQ(badFileText(2, 0).second, "(maximum of 40 channels) ");
  EXPECT_EQ(badFileText(3, 1).first, "File format ( 1 ) seems incorrect.");
  EXPECT_EQ(badFileText(3, 1).second, "Try loading as a text file.");
  // A refusal names its file.
  EXPECT_EQ(namingFile(badFileText(0, 0), "broken.KXdata").first, "\"broken.KXdata\" seems to be damaged.");
  EXPECT_EQ(namingFile(badFileText(1, 0), "big.KXdata").first, "\"big.KXdata\": too many cases to fit!");
  EXPECT_EQ(namingFile({"Not enough memory to load this file.", ""}, "big.KXdata").first,
            "Not enough memory to load \"big.KXdata\".");
  // A name over 40 characters is cut to 40 and followed by an ellipsis inside the quotes; an empty
  // name leaves the text unnamed.
  EXPECT_EQ(namingFile(badFileText(0, 0), std::string(50, 'x')).first,
            "\"" + std::string(40, 'x') + "\u2026\" seems to be damaged.");
  EXPECT_EQ(namingFile(badFileText(0, 0), "").first, "This file seems to be damaged.");
  EXPECT_EQ(tooManyFilesText(1), "One file cannot be loaded");
  // One file gets words; more get a leading space and the number.
  EXPECT_EQ(tooManyFilesText(2), " 2 files cannot be loaded");
  EXPECT_EQ(markersPresentLine(12), "  A total of 12 markers are present.");
  EXPECT_EQ(notesPresentLine(3), "  Contains 3 'real-time' note(s).");
}
