// The results window (window 4) and the furniture the block analyses share in it, the second
// results window (window 6) and the data-filter notice (window 90).
#include <string>

#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "plot/label_strip.h"
#include "core/prefs.h"
#include "output/output.h"
#include "core/output_state.h"
#include "output/results_layout.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"
#include "core/case_filters.h"
#include "core/stats_state.h"
#include "core/script_state.h"
#include "output/subset.h"

namespace qv {


namespace {

constexpr int kResultsWindow = 4;
constexpr int kSecondResultsWindow = 6;
constexpr int kNoticeWindow = 90;
constexpr int kSubsetBox = 99;
constexpr int kHelpButton = 200;
constexpr int kChannelCaption = 998;
constexpr int kChannelRowY = 260;
constexpr int kBevel = 1;  // our push button stands in for the small bevel button

rt::Rect R(const Box& b) { return {b.left, b.top, b.right, b.bottom}; }
Box boxOf(const rt::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool slotInUse(int f) { return f >= 0 && f < kMaxOpenFiles; }

// L and T of the plot window of the file in use, and its plot area's bottom.
PlotPlace plotPlace() {
  PlotPlace p{10, 40, BottomOfPlotArea};
  const int f = TheFileInUse;
  if (slotInUse(f) && rt::windowExists(1000 + f)) {
    const rt::Rect r = rt::windowContentRect(1000 + f);
    p.left = r.left;
    p.top = r.top;
  }
  return p;
}

int channelsOfFileInUse() { return slotInUse(TheFileInUse) ? nChannels[TheFileInUse] : 0; }

void unitButton(int id, std::string_view title, int left, int right) {
  rt::FBButton(id, 1, title, {left, 183, right, 200}, kBevel);
}

}  // namespace

void OpenResultsWindow(int16_t extraHeight, int16_t subsetBox, std::string_view title, int16_t wider) {
  const std::string kept(title);
  // Every analysis and tool window opens here: the file in front has been worked on.
  FileWorkedOn();
  rt::closeWindow(kResultsWindow);
  rt::closeWindow(kSecondResultsWindow);
  const Box b = resultsWindowBounds(plotPlace(), extraHeight, subsetBox != 0, wider != 0, rt::screenRect().bottom);
  BuildWINDOW(kResultsWindow, kept, int16_t(b.left), int16_t(b.top), int16_t(b.right), int16_t(b.bottom), 6);
  if (subsetBox) {
    const int32_t count = SubsetCountOfFileInUse();
    const bool on = UseCrossChanIndex != 0;
    // A subset of fewer than 3 cases cannot be switched on; one that is on can always be
    // switched off, or every analysis would be stuck with it.
    const int state = on ? 2 : count < kMinSubsetCases ? 0 : 1;
    rt::FBButton(kSubsetBox, state, "Use Cross-Channel Subsampling", {10, 349, 279, 369}, 2);
    if (on) {
      DataFilterNotice("cross-channel selection in use");
      rt::setOutputWindow(kResultsWindow);
    }
  }
  rt::setCursor(rt::Cursor::Arrow);
}

void OPENWINDOW6(std::string_view title, int16_t height) {
  const std::string kept(title);
  rt::closeWindow(kSecondResultsWindow);
  rt::setCursor(rt::Cursor::Arrow);
  const Box b = secondResultsWindowBounds(plotPlace(), height, prefsArray[kPrefToolBarPosition] != 0);
  BuildWINDOW(kSecondResultsWindow, kept, int16_t(b.left), int16_t(b.top), int16_t(b.right), int16_t(b.bottom), 6);
}

void DrawChannelButtons(int16_t y) {
  SetTextStyle(KestrixFont, 12, 0);
  rt::FBEditField(kChannelCaption, "Channel:", {1, 260, 55, 276}, 7);
  // In 11 points the caption keeps clear of the first channel's button.
  rt::setEditFont(kChannelCaption, KestrixFont, 11, 0);
  const int n = std::min<int>(channelsOfFileInUse(), kMaxChannels);
  for (int k = 1; k <= n; ++k) rt::FBButton(k, 1, channelButtonTitle(k), R(channelButtonBox(k, y)), kBevel);
  // The strip under the window names the channel of the button under the pointer.
  const int window = rt::outputWindow();
  MakeButtonChannelLabelWindow(int16_t(window));
}

void CHANNELSELECT() {
  DrawChannelButtons(kChannelRowY);
  rt::FBButton(kHelpButton, 1, "?", {280, 349, 310, 369}, kBevel);
  if (showsHistogramButtons(AnalysisCode)) {
    rt::FBButton(232, 1, "Distribution", {149, 229, 225, 249}, kBevel);
    rt::FBButton(332, 1, "(big) ", {225, 229, 263, 249}, kBevel);
    rt::FBButton(231, 1, "Scale", {270, 229, 310, 249}, kBevel);
  }
  DoubleLINE(0, 320, 30);
  WriteHEADER();
}

void WriteHEADER() {
  const int f = TheFileInUse;
  const double interval = slotInUse(f) ? recording(f).info.interval : 0.0;
  const ResultsHeader h = resultsHeader(ch, RetrieveLabel(ch), BeginBlock.inUse(), EndBlock.inUse(), interval);
  minutes = h.inMinutes ? 1 : 0;
  rt::gFBFloatMaxDigits = SignificantFigures;

  rt::eraseRect({0, 0, 320, 29});
  // The channel's line in 11 points: with a label of 30 characters it ends before the Store
  // button beside it.
  SetTextStyle(KestrixFont, 11, 0);
  rt::foreColor(RGBblack);
  PrintAt(0, 11, h.channelLine);
  // The cases line ends before the Store button too: a long block in minutes takes a smaller type.
  constexpr int kStoreLeft = 256;
  int size = 12;
  SetTextStyle(KestrixFont, size, 0);
  while (size > 8 && 2 + rt::stringWidth(rt::trimRight(h.casesLine)) > kStoreLeft - 3) SetTextStyle(KestrixFont, --size, 0);
  PrintAt(2, 26, h.casesLine);
  SetTextStyle(KestrixFont, 12, 0);

  if (!headerMarksChannel(AnalysisCode)) return;
  const int n = std::min<int>(channelsOfFileInUse(), kMaxChannels);
  for (int k = 1; k <= n; ++k)
    if (rt::controlExists(k)) rt::setButtonState(k, k == ch ? 2 : 1);
}

void IntBUTTON() {
  if (AnalysisCode < 0 || IntegrationUnit == 0) return;
  SetTextStyle(KestrixFont, 12, 0);
  unitButton(kUnitSeconds, "/sec", 75, 115);
  unitButton(kUnitMinutes, "/min", 118, 163);
  unitButton(kUnitHours, "/hr", 166, 205);
  unitButton(kUnitDays, "/day", 208, 253);
  unitButton(kUnitNone, "None", 257, 309);
  if (rt::controlExists(IntegrationUnit)) rt::setButtonState(IntegrationUnit, 2);
}

bool isAnalysisWindowKey(int key) {
  return key == '/' || key == '?' || key == 'P' || key == 'p' || key == 133 || analysisKeyChannel(key, kMaxChannels) != 0;
}

void AnalysisWindowKeys() {
  const int key = rt::editKeyCode();
  if (key != 13 && key != 3) return;
  action = 16;
  eventID = 13;
  rt::rejectEditKey();
}

void DataFilterNotice(std::string_view message) {
  if (!prefsArray[kPrefExcludeBelow] && !prefsArray[kPrefExcludeAbove] && !UseCrossChanIndex) return;
  const std::string text(message);
  const int remembered = rt::outputWindow();
  rt::closeWindow(kNoticeWindow);
  const PlotPlace plot = plotPlace();
  const rt::Rect s = rt::screenRect();
  const Box screen{s.left, s.top, s.right, s.bottom};
  const Box results = rt::windowExists(kResultsWindow) ? boxOf(rt::windowContentRect(kResultsWindow))
                                                      : resultsWindowBounds(plot, 0, true, false, s.bottom);
  const Box b = dataFilterNoticeBounds(plot, results, screen);
  BuildWINDOW(kNoticeWindow, "Data Filter In Use:", int16_t(b.left), int16_t(b.top), int16_t(b.right),
              int16_t(b.bottom), 261);
  WARNINGSTRIPES(1, 10, 33, 6);
  SetTextStyle(KestrixFont, 14, 0);
  rt::foreColor(RGBblack);
  rt::FBEditField(1, text, {7, 7, 309, 25}, 7);
  rt::FBEditField(2, upperLimitLine(prefsArray[kPrefExcludeAbove] != 0, UpperScanLimit), {7, 28, 309, 46}, 7);
  rt::FBEditField(3, lowerLimitLine(prefsArray[kPrefExcludeBelow] != 0, LowerScanLimit), {7, 49, 309, 67}, 7);
  for (int id = 1; id <= 3; ++id) rt::setEditFont(id, KestrixFont, 14, 0);
  rt::setCursor(rt::Cursor::Arrow);
  if (remembered && rt::windowExists(remembered)) rt::setOutputWindow(remembered);
}

}  // namespace qv
