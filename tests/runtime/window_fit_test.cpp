// The fit rules on what a window shows, each on a small window of made-up items: what passes,
// and the one line each fault gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/window_fit.h"

using namespace qv::rt;

namespace {

// The window's right edge is at 300, so text inked from 250 to 310 reaches 10 px past it, as the
// second case expects.
const Rect kWindow{0, 0, 300, 200};

// Box and ink are the same rectangle here, so a label's measured extent is exactly the rectangle
// passed in.
ShownItem text(const std::string& t, Rect ink, int size = 12) {
  ShownItem i;
  i.kind = ShownKind::Text;
  i.text = t;
  i.box = i.ink = ink;
  i.size = size;
  return i;
}

// The room is the box inset 2 px left and right and 1 px top and bottom: box {10,10,98,28} gives
// room {12,11,96,27}, and ink starting at 2 lies 10 px left of it, the amount the cut-text case
// names.
ShownItem field(int id, const std::string& t, Rect box, Rect ink) {
  ShownItem i;
  i.kind = ShownKind::Field;
  i.id = id;
  i.text = t;
  i.box = box;
  i.ink = ink;
  i.room = {box.left + 2, box.top + 1, box.right - 2, box.bottom - 1};
  i.filled = true;
  return i;
}

ShownItem frame(Rect box) {
  ShownItem i;
  i.kind = ShownKind::Frame;
  i.box = i.ink = box;
  return i;
}

// Every case is checked as window 7 titled "Test" within kWindow, which is why each expected line
// begins that way; no pair is meant to overlap unless a test passes `meant`.
std::vector<std::string> faults(const std::vector<ShownItem>& items, const MeantOverlap& meant = {}) {
  return fitFaults(7, "Test", items, kWindow, meant);
}

}  // namespace

// Overlaps are width by height of the shared area: label {10,10,60,22} and field {55,8,120,26}
// share x 55..60 and y 10..22, giving 5 x 12.
TEST(WindowFit, EachFaultIsOneLineNamingTheWindowTheItemsAndThePixels) {
  const struct {
    const char* what;
    std::vector<ShownItem> items;
    std::string fault;  // empty: fits
  } cases[] = {
      {"a label beside its field", {text("minutes:", {10, 10, 60, 22}), field(101, "12", {66, 8, 130, 26}, {70, 10, 84, 22})}, ""},
      {"text past the right edge",
       {text("(NOT corrected to STP)", {250, 10, 310, 22})},
       "window 7 \"Test\": text \"(NOT corrected to STP)\" (250,10)-(310,22) reaches past the right edge by 10 px"},
      {"a field over its label",
       {text("(°C):", {10, 10, 60, 22}), field(101, "20", {55, 8, 120, 26}, {60, 10, 74, 22})},
       "window 7 \"Test\": text \"(°C):\" (10,10)-(60,22) and control 101 \"20\" (55,8)-(120,26) overlap by 5 x 12 px"},
      {"a number wider than its field",
       {field(102, " 4.1851393E-04", {10, 10, 98, 28}, {2, 12, 96, 24})},
       "window 7 \"Test\": control 102 \" 4.1851393E-04\" (10,10)-(98,28): its text is cut at the left edge by 10 px"},
      {"a label touching a field",
       {text("Meters", {10, 10, 60, 22}), field(103, "0", {61, 8, 120, 26}, {64, 10, 70, 22})},
       "window 7 \"Test\": text \"Meters\" (10,10)-(60,22) and control 103 \"0\" (61,8)-(120,26) touch: less than 2 px "
       "apart"},
      {"text across a panel's line",
       {frame({0, 30, 100, 100}), text("Channel 1:", {60, 40, 120, 52})},
       "window 7 \"Test\": text \"Channel 1:\" (60,40)-(120,52) crosses the line of frame (0,30)-(100,100), 1 x 12 px"},
      {"a caption too small to read",
       {text("Channel 36", {10, 10, 40, 15}, 5)},
       "window 7 \"Test\": text \"Channel 36\" (10,10)-(40,15) is drawn at 5 px, too small to read"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> found = faults(c.items);
    if (c.fault.empty()) {
      // Prints the first fault found, so a failing pass case shows what was reported.
      EXPECT_TRUE(found.empty()) << c.what << ": " << (found.empty() ? "" : found[0]);
    } else {
      // Stops this case before `found[0]` is read from an empty list.
      ASSERT_EQ(found.size(), 1u) << c.what;
      EXPECT_EQ(found[0], c.fault) << c.what;
    }
  }
}

// The text starts 1 px left of the frame's left line at 5, giving one fault until `meant` accepts
// every pair.
TEST(WindowFit, PairsMeantToLieOnEachOtherPass) {
  const std::vector<ShownItem> items{frame({5, 5, 140, 40}), text("Oxygen", {4, 10, 50, 22})};
  EXPECT_EQ(faults(items).size(), 1u);
  EXPECT_TRUE(faults(items, [](int, const ShownItem&, const ShownItem&) { return true; }).empty());
}
