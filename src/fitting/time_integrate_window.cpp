// "Time Integration", "Selective Integration" and "Event Counting": one window over the block
// of a channel, between two limits typed, taken from the block's range or picked as lines in
// the block window.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/colors.h"
#include "core/command_table.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/menus.h"
#include "core/output_state.h"
#include "core/prefs.h"
#include "core/results_scaling.h"
#include "core/saved_handlers.h"
#include "core/script_state.h"
#include "core/script_recorder.h"
#include "core/shown_number.h"
#include "core/sounds.h"
#include "core/stats_state.h"
#include "core/text_format.h"
#include "core/typed_number.h"
#include "core/warning.h"
#include "fitting/commands.h"
#include "fitting/event_count.h"
#include "fitting/event_window.h"
#include "fitting/fit_steps.h"
#include "editing/edit_frame.h"
#include "output/commands.h"
#include "output/output.h"
#include "output/results_layout.h"
#include "plot/label_strip.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/trigger_pick.h"
#include "runtime/checked_whole.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "stats/analysis_window.h"
#include "stats/block_limits.h"
#include "stats/block_stats.h"
#include "stats/block_value_range.h"
#include "stats/histogram_window.h"

namespace qv {

// These hold the last limits read from fields 101 and 103. On the next start, startLimits lets a
// nonzero value override the block's range; 0 counts as not set.
float LastPosSelectiveLimit = 0.0f;
float LastNegSelectiveLimit = 0.0f;

namespace {

constexpr int kBlockWindow = 2, kResultsWindow = 4, kLabelStrip = 966;
constexpr int16_t kEventHelp = 196;
constexpr int kHelp = 241, kHelpBook = 200, kRecalculate = 245;
constexpr int kGreaterThan = 218, kLessThan = 219, kMinimum = 220, kMaximum = 221, kPrint = 222;
constexpr int kLeftLimit = 224, kRightLimit = 223, kDistribution = 232, kSwitch = 230, kScale = 231;
constexpr int kMinimumBox = 225, kCountAllBox = 226, kSaveDetails = 227;
// IntegrationUnit must be one of these four button ids. The start and replay code check it against
// this list.
constexpr int kUnitButtons[] = {kUnitSeconds, kUnitMinutes, kUnitHours, kUnitDays};

// mode is 0 for time integration, 1 for event counting and 2 for selective integration, as codeOf
// maps it. Offsets count cases from BeginBlock. Until rightSet is true the range runs to EndBlock.
// leftX and rightX keep the pick positions so that FIXLIMITS can redraw the marks.
struct Run {
  int f = -1;
  int16_t mode = 0;
  int32_t leftOffset = 0, rightOffset = 0;
  bool rightSet = false;
  int16_t leftX = 0, rightX = 0;
  int16_t step = 0;
  // The fields' numbers last taken, each with the text that stands for it: a field still
  // showing that text gives the number whole (a replayed step's limit with every digit).
  ShownNumber good101{0}, good103{0}, good115{0};
  bool minimumBox = false, countAll = true;  // boxes 225 and 226
  TimeIntRecord last;
};

int16_t codeOf(int16_t mode) {
  return mode == 1 ? kCodeEventCounter : mode == 2 ? kCodeSelectiveIntegration : kCodeTimeIntegration;
}
int16_t stepOfMode(int16_t mode) {
  return stepOf(mode == 1 ? Cmd::EventCounting : mode == 2 ? Cmd::SelectiveIntegration : Cmd::TimeIntegration);
}

// The sum is taken in 64 bits and capped at INT32_MAX. For example, BeginBlock 2,000,000,000 plus
// an offset of 500,000,000 gives 2,147,483,647, not a wrapped negative.
int32_t firstCase(const Run& r) { return int32_t(std::min<int64_t>(int64_t(BeginBlock[r.f]) + r.leftOffset, INT32_MAX)); }
int32_t lastCase(const Run& r) {
  return r.rightSet ? int32_t(std::min<int64_t>(int64_t(BeginBlock[r.f]) + r.rightOffset, INT32_MAX)) : EndBlock[r.f];
}

ValueRange blockRange(const Run& r) {
  return blockValueRange(analysisSamples(r.f, ch), BeginBlock[r.f], EndBlock[r.f]);
}

// Does nothing when the field is absent, as fields 110–123 are outside event counting.
void setField(int id, const std::string& text) {
  if (rt::controlExistsIn(kResultsWindow, id)) rt::setEditTextIn(kResultsWindow, id, text);
}

// A number from field id; text that is not one is refused with a message and its last good
// text put back.
std::optional<double> fieldNumber(int id, ShownNumber& good, const char* what) {
  // With no field to read, the last good number is returned so the computation can go on.
  if (!rt::controlExistsIn(kResultsWindow, id)) return good.value;
  const std::string text = rt::editTextIn(kResultsWindow, id);
  const TypedReading r = good.reading(text);
  if (r.value) {
    // good is replaced only when the text differs from the text it shows, so an untouched field
    // keeps its stored number.
    if (!good.leftAsShown(text)) good = ShownNumber(*r.value, text);
    return r.value;
  }
  // On refusal the caller gets nullopt and must abandon its computation.
  Warn(kWarningWindow, "Caution: ", {refusalAbout(what, r), "It stays " + good.text + "."});
  setField(id, good.text);
  if (rt::windowExists(kResultsWindow)) rt::bringWindowForward(kResultsWindow);
  toAnalysisResults();
  return std::nullopt;
}

// Field id's text as the one the window shows again (on a switch of mode), checked later.
void keepText(int id, ShownNumber& good) {
  // Unlike fieldNumber, this gives no warning: unreadable text is kept with value 0 and is only
  // refused when it is next read.
  if (!rt::controlExistsIn(kResultsWindow, id)) return;
  const std::string text = rt::editTextIn(kResultsWindow, id);
  if (!good.leftAsShown(text)) good = ShownNumber(typedNumber(text).value_or(0.0), text);
}

// ---- Drawing ------------------------------------------------------------------

void heading(int16_t mode) {
  SetTextStyle(KestrixFont, 13, 1);
  rt::foreColor(RGBblack);
  PrintAt(19, 45, mode == 1 ? "number of events that are:" : mode == 0 ? "cumulative time at values that are:"
                                                                        : "cumulative data at values that are:");
}

// Erases the cue area and recreates fields 102 and 104. Event counting gets two narrow fields for
// the counts. The other modes get wide value and percentage fields, with the value shown in bold
// red.
void FIXTIMECUE(int16_t mode) {
  rt::eraseRect({0, 97, 320, 140});
  SetTextStyle(KestrixFont, 13, 0);
  rt::foreColor(RGBblack);
  if (mode == 1) {
    PrintAt(6, 113, "'positive' events:");
    PrintAt(6, 135, "'negative' events:");
    rt::FBEditField(102, "", {150, 99, 240, 116}, 7);
    rt::FBEditField(104, "", {150, 121, 240, 138}, 7);
    return;
  }
  PrintAt(6, 113, mode == 0 ? "Time in:" : "integral = ");
  PrintAt(6, 135, "percentage of total:");
  rt::FBEditField(102, "", {150, 99, 316, 116}, 7);
  rt::FBEditField(104, "", {150, 121, 316, 138}, 7);
  rt::setEditFont(102, KestrixFont, 13, rt::kBold);
  rt::setEditColors(102, RGBred, RGBwhite);
}

// Rows 110–113 (positive) and 120–123 (negative) are 24 px apart, at y 52, 76, 100 and 124. The
// minimum box takes state 0 while Count All is on, matching toggleCountAll.
void EventCountStuff(const Run& r) {
  SetTextStyle(KestrixFont, 13, 1);
  rt::foreColor(RGBblue);
  PrintAt(380, 45, "'positive' events ");
  rt::foreColor(RGBred);
  PrintAt(500, 45, " 'negative' events");
  SetTextStyle(KestrixFont, 12, 0);
  rt::foreColor(RGBblack);
  const char* rows[] = {"mean:", "S.D.:", "min:", "max:"};
  for (int k = 0; k < 4; ++k) {
    const int y = 52 + 24 * k;
    PrintAt(330, y + 14, rows[k]);
    rt::FBEditField(110 + k, "", {380, y, 480, y + 18}, 7);
    rt::FBEditField(120 + k, "", {510, y, 610, y + 18}, 7);
  }
  rt::FBButton(kMinimumBox, r.countAll ? 0 : r.minimumBox ? 2 : 1, "Only Use Event Durations > ", {4, 144, 206, 162}, 2);
  rt::FBEditField(115, r.good115.text, {208, 145, 268, 161}, 3);
  PrintAt(272, 158, "sec");
  rt::FBButton(kCountAllBox, r.countAll ? 2 : 1, "Count All Events", {4, 166, 150, 184}, 2);
  RateUnitPopup();
  rt::FBAppearanceButton(kSaveDetails, 1, 1, kRateMenu, 0, "Save Details...", {4, 212, 250, 232},
                         rt::kControlPopupButton);
}

// Builds the controls common to all modes plus each mode's extras: the event statistics for
// counting, and unit buttons, Switch and Scale for the two integrations. The current unit button
// is pressed if it exists.
void buildControls(Run& r) {
  const int16_t mode = r.mode;
  rt::FBButton(kHelp, 1, "?", {290, 234, 318, 252}, 1);
  heading(mode);
  SetTextStyle(KestrixFont, 14, 0);
  PrintAt(8, 67, "\u2265");
  PrintAt(163, 67, "\u2264");
  SetTextStyle(KestrixFont, 12, 0);
  rt::FBEditField(101, r.good101.text, {24, 53, 150, 69}, 3);
  rt::FBEditField(103, r.good103.text, {179, 53, 305, 69}, 3);
  rt::FBButton(kGreaterThan, 1, "Greater Than", {4, 74, 82, 92}, 1);
  rt::FBButton(kLessThan, 1, "Less Than", {84, 74, 162, 92}, 1);
  rt::FBButton(kMinimum, 1, "Minimum", {164, 74, 240, 92}, 1);
  rt::FBButton(kMaximum, 1, "Maximum", {242, 74, 318, 92}, 1);
  // Four to a row: in 11 points each title fits its button.
  for (int id : {kGreaterThan, kLessThan, kMinimum, kMaximum}) rt::setEditFont(id, KestrixFont, 11, 0);
  FIXTIMECUE(mode);
  if (mode == 1) {
    EventCountStuff(r);
  } else {
    rt::FBButton(kUnitSeconds, 1, "Seconds", {4, 144, 80, 162}, 3);
    rt::FBButton(kUnitMinutes, 1, "Minutes", {82, 144, 158, 162}, 3);
    rt::FBButton(kUnitHours, 1, "Hours", {160, 144, 236, 162}, 3);
    rt::FBButton(kUnitDays, 1, "Days", {238, 144, 314, 162}, 3);
    if (rt::controlExists(IntegrationUnit)) rt::setButtonState(IntegrationUnit, 2);
    rt::FBButton(kSwitch, 1, mode == 0 ? "Switch to Selective Integration" : "Switch to Time Integration",
                 {4, 212, 200, 230}, 1);
    rt::FBButton(kScale, Rscale ? 2 : 1, "Scale", {202, 212, 252, 230}, 1);
  }
  rt::FBButton(kLeftLimit, 1, "Left Limit", {4, 190, 82, 208}, 1);
  rt::FBButton(kRightLimit, 1, "Right Limit", {84, 190, 162, 208}, 1);
  rt::FBButton(kRecalculate, 1, "Recalculate", {164, 190, 240, 208}, 1);
  rt::FBButton(kDistribution, 1, "Distribution", {242, 190, 318, 208}, 1);
  if (PortForResultsOutput != 0) rt::FBButton(kPrint, 1, "Print", {254, 212, 318, 230}, 1);
}

// Window 4 of the mode: the results window, or for the count a wider one below the plot.
void openWindow(const Run& r) {
  // For counting, windows 4 and 6 are closed and a 643×344 window is built. It takes the file
  // window's top-left when that window is open and is raised so its bottom stays on screen: with a
  // screen bottom of 900 and b.top 700, top becomes 556.
  if (r.mode != 1) {
    OpenResultsWindow(0, 0, r.mode == 0 ? "Time Integration" : "Selective Integration", 0);
    return;
  }
  rt::closeWindow(kResultsWindow);
  rt::closeWindow(6);
  PlotPlace place{10, 40, BottomOfPlotArea};
  if (rt::windowExists(1000 + r.f)) {
    rt::bringWindowForward(1000 + r.f);
    const rt::Rect p = rt::windowContentRect(1000 + r.f);
    place.left = p.left;
    place.top = p.top;
  }
  const int screenBottom = rt::screenRect().bottom;
  const Box b = resultsWindowBounds(place, 0, false, false, screenBottom);
  const int top = std::min(b.top, screenBottom - 344);
  BuildWINDOW(kResultsWindow, "Event Counting                                       Event duration",
              int16_t(b.left), int16_t(top), int16_t(b.left + 643), int16_t(top + 344), 6);
}

// Called at the start and on every mode switch; it rebuilds the whole window for r.mode.
void build(Run& r) {
  AnalysisCode = codeOf(r.mode);
  openWindow(r);
  DrawChannelButtons(260);
  DoubleLINE(0, 320, 30);
  WriteHEADER();
  buildControls(r);
  if (rt::controlExists(ch)) rt::setButtonState(ch, 2);
  MakeButtonChannelLabelWindow(kResultsWindow);
}

// The duration histogram: positive counts up from the yellow line, negative down.
void drawHistogram(const EventCount& c) {
  // Bars are 10 px wide at x = 331 + 12(b−1), scaled so the largest bin is 49 px, with any nonzero
  // count given at least 1 px. For example, a count of 3 with largestBin 10 gives trunc(14.7+0.5)
  // = 15 px. With largestBin at 0, only the box and the line are drawn.
  GrayBOX(1, 325, 180, 635, 284);
  rt::foreColor(rgbyellow);
  rt::moveTo(326, 231);
  rt::lineTo(634, 231);
  if (c.largestBin <= 0) return;
  for (int b = 1; b <= kDurationBins; ++b) {
    const int x = 331 + 12 * (b - 1);
    for (const EventSide* s : {&c.positive, &c.negative}) {
      const int32_t count = s->bins[size_t(b)];
      if (count == 0) continue;
      const int h = std::max(1, int(std::trunc(double(count) * 49.0 / c.largestBin + 0.5)));
      const bool up = s == &c.positive;
      const rt::Rect bar = up ? rt::Rect{x, 230 - h, x + 10, 230} : rt::Rect{x, 232, x + 10, 232 + h};
      rt::foreColor(up ? RGBblue : RGBred);
      rt::paintRect(bar);
      rt::foreColor(RGBblack);
      rt::frameRect(bar);
    }
  }
}

// Shows "**" for a side with no timed events.
std::string statText(const EventSide& s, double v) { return s.timed.empty() ? "**" : rt::PSstr(v); }

// The counts shown are each side's all when countAll is set, otherwise count(). The same results
// go into LastEventFields both as text and as numbers, and the numeric statistics are left unset
// for a side with no timed events.
void showEvents(const TimeIntRecord& rec, bool countAll) {
  const EventCount& c = rec.events;
  EventCounterFields& e = LastEventFields;
  e.positiveEvents = rt::PSstrLong(countAll ? c.positive.all : c.positive.count());
  e.negativeEvents = rt::PSstrLong(countAll ? c.negative.all : c.negative.count());
  auto side = [](const EventSide& s, std::string& mean, std::string& sd, std::string& min, std::string& max) {
    mean = statText(s, s.mean);
    sd = statText(s, s.sd);
    min = statText(s, s.min);
    max = statText(s, s.max);
  };
  side(c.positive, e.positiveMean, e.positiveSD, e.positiveMinimum, e.positiveMaximum);
  side(c.negative, e.negativeMean, e.negativeSD, e.negativeMinimum, e.negativeMaximum);
  auto values = [countAll](const EventSide& s) {
    EventSideValues v;
    v.events = countAll ? s.all : s.count();
    if (!s.timed.empty()) v.mean = s.mean, v.sd = s.sd, v.min = s.min, v.max = s.max;
    return v;
  };
  e.above = values(c.positive);
  e.below = values(c.negative);
  setField(102, e.positiveEvents);
  setField(104, e.negativeEvents);
  const std::string* texts[] = {&e.positiveMean, &e.positiveSD, &e.positiveMinimum, &e.positiveMaximum,
                                &e.negativeMean, &e.negativeSD, &e.negativeMinimum, &e.negativeMaximum};
  // Ids for k 0–3 are 110+k; for k 4–7 they are 116+k, so k=5 writes 121, the negative S.D.
  for (int k = 0; k < 8; ++k) setField((k < 4 ? 110 : 116) + k, *texts[k]);
  // What the report and the spreadsheet row take: no S.D. where the window shows "**".
  meanValue = c.positive.all;
  StandardDeviation = c.negative.timed.empty() ? NAN : float(c.negative.sd);
  nrPoints = rec.samples;
  toAnalysisResults();
  drawHistogram(c);
}

// The value passed through the channel's scaling is shown as "**" if not finite. Only time
// integration appends the unit. A missing percentage shows "**" and leaves NaN in
// StandardDeviation.
void showLevel(const TimeIntRecord& rec) {
  const double shown = scalingFor(ch).level(rec.value);
  const bool finite = std::isfinite(float(shown));
  setField(102, finite ? StringFormatter(float(shown)) + (rec.mode == 0 ? integrationUnitText(IntegrationUnit) : "")
                       : "**");
  setField(104, rec.percent ? StringFormatter(float(*rec.percent)) + (rec.mode == 0 ? " " : " %") : "**");
  meanValue = rec.value;
  StandardDeviation = rec.percent ? float(*rec.percent) : NAN;
  nrPoints = rec.samples;
}

// One computation with the limits as they stand; the order test and the remembered limits
// are the caller's.
void compute(Run& r, float f101, float f103) {
  // In counting, a refused minimum duration turns the minimum off for this pass only; the box
  // keeps its state.
  rt::setCursor(rt::Cursor::Wait);
  TimeIntArgs a;
  a.field101 = f101;
  a.field103 = f103;
  a.first = firstCase(r);
  a.last = lastCase(r);
  a.mode = r.mode;
  a.useMinimum = !r.countAll && r.minimumBox;
  a.interval = recording(r.f).info.interval;
  a.unit = IntegrationUnit;
  if (r.mode == 1) {
    if (const auto m = fieldNumber(115, r.good115, "minimum duration")) a.minimumSeconds = *m;
    else a.useMinimum = false;
  }
  r.last = DoTIMEINT(analysisSamples(r.f, ch), a);
  if (r.mode == 1) showEvents(r.last, r.countAll);
  else showLevel(r.last);
  // The report's limits: the lower one in mi, the upper in ma, in every mode.
  mi = r.mode == 1 ? f103 : f101;
  ma = r.mode == 1 ? f101 : f103;
  // The case range actually used is kept for the report.
  x1float = float(a.first);
  SecondXvalue = float(a.last);
  rt::setCursor(rt::Cursor::Arrow);
  if (prefsArray[kPrefSoundLevel]) EndBeep();
  toAnalysisResults();
}

// Field 103 is read before 101, and either refusal stops the pass. The limits are remembered
// before the order test. In the integration modes, 101 must be below 103 (5 and 5 are refused);
// counting accepts any order.
void recalculate(Run& r) {
  const auto f103 = fieldNumber(103, r.good103, "limit");
  const auto f101 = fieldNumber(101, r.good101, "limit");
  if (!f101 || !f103) return;
  LastPosSelectiveLimit = float(*f101);
  LastNegSelectiveLimit = float(*f103);
  if (r.mode != 1 && *f101 >= *f103) {
    bzot();
    return;
  }
  compute(r, float(*f101), float(*f103));
}

// ---- Buttons --------------------------------------------------------------------

void pick(Run& r, int id) {
  // Fields 102 and 104 are removed so the cursor cue can draw over their place. They are recreated
  // afterwards, and the limits are recomputed from whatever the pick left in the fields.
  const bool upper = id == kGreaterThan;
  setAnalysisButton(id, 2);
  upper ? downvip() : upvip();
  rt::removeControl(102);
  rt::removeControl(104);
  MOVE_CURSOR_CUE(6, 126, 304, 178, "Use cursor to set limit -- > ", 156);
  if (rt::windowExists(kBlockWindow)) rt::bringWindowForward(kBlockWindow);
  GetTRIGGER(upper ? 5 : 2, upper ? 1 : 2);
  if (rt::windowExists(kResultsWindow)) rt::bringWindowForward(kResultsWindow);
  toAnalysisResults();
  rt::FlushEvents();
  setAnalysisButton(id, 1);
  // The cue was drawn over the results and the caption of field 115.
  rt::eraseRect({0, 97, 320, 180});
  FIXTIMECUE(r.mode);
  if (r.mode == 1) {
    SetTextStyle(KestrixFont, 12, 0);
    PrintAt(272, 158, "sec");
  }
  recalculate(r);
}

// SETLIMITS returns the new offset, and HorizPosition gives its mark's position. If the limits
// cross, the old offset, position and rightSet come back and the marks are redrawn: for example,
// left offset 100 with the right set to 50 gives first > last, so the change is reverted.
void setLimit(Run& r, int16_t side) {
  const int id = side ? kRightLimit : kLeftLimit;
  setAnalysisButton(id, 2);
  const int32_t before = side ? r.rightOffset : r.leftOffset;
  const int16_t beforeX = side ? r.rightX : r.leftX;
  const bool beforeSet = r.rightSet;
  int32_t& offset = side ? r.rightOffset : r.leftOffset;
  offset = SETLIMITS(offset, side);
  (side ? r.rightX : r.leftX) = HorizPosition;
  if (side) r.rightSet = true;
  if (firstCase(r) > lastCase(r)) {
    // Limits that cross leave no range: the old one stays.
    offset = before;
    (side ? r.rightX : r.leftX) = beforeX;
    r.rightSet = beforeSet;
    DrawBLOCK();
    FIXLIMITS(r.leftOffset, r.rightSet ? r.rightOffset : 0, r.leftX, r.rightX);
    bzot();
  } else {
    recalculate(r);
  }
  setAnalysisButton(id, 1);
  toAnalysisResults();
}

void chooseChannel(Run& r, int c) {
  setAnalysisButton(ch, 1);
  ch = chanB = int16_t(c);
  setAnalysisButton(c, 2);
  DrawBLOCK();
  // DrawBLOCK redraws the block, so the limit marks are drawn again over it.
  FIXLIMITS(r.leftOffset, r.rightSet ? r.rightOffset : 0, r.leftX, r.rightX);
  toAnalysisResults();
  WriteHEADER();
  recalculate(r);
}

// The block's distribution; the window's own results are kept for its report.
void distribution(const Run& r) {
  // HISTOGRAM reads min, max and S.D. from the shared globals. The window's mean, S.D. and limits
  // are saved and put back, so its report still shows the window's own results. A block with no
  // valid statistics just beeps.
  const BlockStats s = blockStats(analysisSamples(r.f, ch), BeginBlock[r.f], EndBlock[r.f]);
  if (!s.valid()) {
    bzot();
    return;
  }
  const double keptMean = meanValue;
  const float keptSD = StandardDeviation, keptMin = mi, keptMax = ma;
  mi = s.min;
  ma = s.max;
  StandardDeviation = s.sd;
  HISTOGRAM(BeginBlock[r.f], EndBlock[r.f], s.mean, 0, 0);
  meanValue = keptMean;
  StandardDeviation = keptSD;
  mi = keptMin;
  ma = keptMax;
  toAnalysisResults();
}

void saveDetails(Run& r) {
  const auto f103 = fieldNumber(103, r.good103, "limit");
  const auto f101 = fieldNumber(101, r.good101, "limit");
  if (!f101 || !f103) return;
  // The minimum is read and checked only when it is in use; otherwise 0 is passed.
  std::optional<double> m = 0.0;
  const bool useMinimum = !r.countAll && r.minimumBox;
  if (useMinimum) m = fieldNumber(115, r.good115, "minimum duration");
  if (!m) return;
  const int item = rt::controlValueIn(kResultsWindow, kSaveDetails);
  SaveEventCountDetails(float(*f103), float(*f101), firstCase(r), lastCase(r), useMinimum, float(*m), item);
  toAnalysisResults();
}

void toggleCountAll(Run& r) {
  r.countAll = !r.countAll;
  setAnalysisButton(kCountAllBox, r.countAll ? 2 : 1);
  setAnalysisButton(kMinimumBox, r.countAll ? 0 : r.minimumBox ? 2 : 1);
}

// Only time and selective integration switch with each other. The fields' texts are kept first so
// the rebuilt window shows what was typed.
void switchMode(Run& r) {
  if (r.mode == 1) return;
  keepText(101, r.good101);
  keepText(103, r.good103);
  r.mode = r.mode == 0 ? 2 : 0;
  if (prefsArray[kPrefSoundLevel]) upvip();
  build(r);
  recalculate(r);
}

// Returns false when the window ends.
bool button(Run& r, int id) {
  if (toolbarButtonPicked(id)) return false;
  if (id >= 1 && id <= std::min<int>(nChannels[r.f], kMaxChannels)) {
    chooseChannel(r, id);
    return true;
  }
  if (std::find(std::begin(kUnitButtons), std::end(kUnitButtons), id) != std::end(kUnitButtons)) {
    // The unit buttons act as one group: only the picked one is pressed.
    for (int u : kUnitButtons) setAnalysisButton(u, u == id ? 2 : 1);
    IntegrationUnit = int16_t(id);
    recalculate(r);
    return true;
  }
  switch (id) {
    case 101:
    case 103:
    case 115:
      rt::selectEditField(id, 0, int(rt::editText(id).size()));
      break;
    case kGreaterThan:
    case kLessThan: pick(r, id); break;
    case kMinimum:
    case kMaximum: {
      const ValueRange v = blockRange(r);
      if (!v.valid) {
        bzot();
        break;
      }
      id == kMinimum ? downvip() : upvip();
      // The block's own extreme, every digit of it, not its text read back.
      ShownNumber& good = id == kMinimum ? r.good101 : r.good103;
      good = ShownNumber(id == kMinimum ? v.min : v.max);
      setField(id == kMinimum ? 101 : 103, good.text);
      recalculate(r);
      break;
    }
    case kPrint:
      DRAFTPRINT("p");
      break;
    case kLeftLimit: setLimit(r, 0); break;
    case kRightLimit: setLimit(r, 1); break;
    case kMinimumBox:
      r.minimumBox = !r.minimumBox;
      setAnalysisButton(kMinimumBox, r.minimumBox ? 2 : 1);
      recalculate(r);
      break;
    case kCountAllBox:
      toggleCountAll(r);
      recalculate(r);
      break;
    case kSaveDetails: saveDetails(r); break;
    case kSwitch: switchMode(r); break;
    case kScale:
      Rscale = Rscale ? 0 : 1;
      setAnalysisButton(kScale, Rscale ? 2 : 1);
      Rscale ? downvip() : upvip();
      recalculate(r);
      break;
    case kDistribution: distribution(r); break;
    case kHelp:
    case kHelpBook:
      HelpSubject = kEventHelp;
      OpenHelpBook();
      break;
    case kRecalculate: recalculate(r); break;
    default: break;
  }
  toAnalysisResults();
  return true;
}

// For action 3 the loop goes on only for the results window, the label strip or a histogram
// window. For action 4, closing the results window ends the session; closing a histogram window
// just closes it.
bool handle(Run& r, int a, int id) {
  switch (a) {
    case 1: return button(r, id);
    case 16:
      // Return recalculates with what the fields hold.
      if (id == 13) {
        recalculate(r);
        return true;
      }
      return analysisKey(id, r.f, printAnalysisReport, [&r](int c) { chooseChannel(r, c); });
    case 3: return id == kResultsWindow || id == kLabelStrip || isHistogramWindow(id);
    case 4:
      if (id == kResultsWindow) {
        rt::closeWindow(kResultsWindow);
        return false;
      }
      if (isHistogramWindow(id)) rt::closeWindow(id);
      return true;
    default: return true;
  }
}

void eventLoop(Run& r) {
  for (;;) {
    ShowButtonChannelLabel(kResultsWindow);
    HelpSubject = kEventHelp;
    rt::setHandler(rt::Vector::Menu, ScaleResultsOrHelpMenu);
    const auto [a, id] = waitForAnalysisEvent();
    // A scale-results pick from the menu is applied and recomputed; any other menu or toolbar pick
    // ends the window.
    if (MENU_or_ToolBar_PICKED) {
      if (!scaleResultsPicked()) return;
      takeScaleResultsPick();
      toAnalysisResults();
      recalculate(r);
      continue;
    }
    if (!handle(r, a, id)) return;
  }
}

// The step recorded at the start, written with what the window ended with.
void completeStep(const Run& r) {
  // An out-of-range step index writes nothing. Words 4, 5 and 9 take the fields' last good
  // numbers, not the values last computed.
  if (r.step < 1 || r.step > kMostScriptSteps) return;
  float* w = ScriptSequenceArray[r.step];
  w[1] = stepOfMode(r.mode);
  w[2] = 1.0f;
  w[4] = float(r.good101.value);
  w[5] = float(r.good103.value);
  w[6] = IntegrationUnit;
  w[7] = r.minimumBox ? 1.0f : 0.0f;
  w[8] = r.countAll ? 1.0f : 0.0f;
  w[9] = float(r.good115.value);
}

// The block window is redrawn for ActiveChannel, which may differ from the channel analysed. The
// integrating flag and the scratch case are cleared.
void leave(const Run& r) {
  if (DumpHist) closeHistogramWindows();
  if (ActiveChannel == chanB) {
    REFRESHBLOCK();
  } else {
    chanB = ActiveChannel;
    DrawBLOCK();
  }
  rt::FlushEvents();
  if (rt::windowExists(1000 + r.f)) rt::bringWindowForward(1000 + r.f);
  prefsArray[kPrefIntegrating] = 0;
  bup();
  clearAnalysisScratchCase(r.f);
}

// The limits a new window starts from.
void startLimits(Run& r, const float* replayed) {
  // Start limits come from the block's range, then remembered nonzero limits override them, then a
  // replayed step overrides everything. In counting both limits start at the midpoint: a range of
  // 2..10 gives 6. The minimum duration starts at the sampling interval.
  const ValueRange v = blockRange(r);
  const float lo = v.valid ? v.min : 0.0f, hi = v.valid ? v.max : 0.0f;
  if (r.mode == 1) r.good101 = r.good103 = ShownNumber(lo + 0.5f * (hi - lo));
  else {
    r.good101 = ShownNumber(lo);
    r.good103 = ShownNumber(hi);
  }
  if (LastPosSelectiveLimit != 0.0f) r.good101 = ShownNumber(LastPosSelectiveLimit);
  if (LastNegSelectiveLimit != 0.0f) r.good103 = ShownNumber(LastNegSelectiveLimit);
  r.good115 = ShownNumber(recording(r.f).info.interval);
  if (replayed) {
    r.good101 = ShownNumber(replayed[4]);
    r.good103 = ShownNumber(replayed[5]);
    // TIMEINTEGRATE has refused a step whose unit is none of the four.
    if (const auto unit = rt::wholeIn<int16_t>(replayed[6], kUnitSeconds, kUnitDays);
        unit && std::find(std::begin(kUnitButtons), std::end(kUnitButtons), *unit) != std::end(kUnitButtons))
      IntegrationUnit = *unit;
    // A replayed unit that is none of the four leaves IntegrationUnit as it is.
    r.good115 = ShownNumber(replayed[9]);
    r.minimumBox = replayed[7] != 0.0f;
    r.countAll = replayed[8] != 0.0f;
  }
}

}  // namespace

void TIMEINTEGRATE(int16_t mode) {
  const int f = TheFileInUse;
  if (!analysisBlockSet(f)) return;
  SavedHandlers savedHandlers;
  Run r;
  r.f = f;
  // Any mode other than 1 or 2 runs time integration.
  r.mode = mode == 1 || mode == 2 ? mode : 0;
  HelpSubject = kEventHelp;
  prefsArray[kPrefIntegrating] = 1;
  const float* replayed = replayedStep(stepOfMode(r.mode));
  // A replayed step's limits are numbers and its unit one of the four, or the step is damaged.
  const char* title = r.mode == 1 ? "Event Counting" : r.mode == 2 ? "Selective Integration" : "Time Integration";
  // Words 4, 5 and 9 must be numbers and word 6 must pass its rule before the step is recorded.
  if (replayed && (!stepWordsAreNumbers(ScriptCOUNT, {4, 5, 9}, title) || !stepRuleWord(ScriptCOUNT, 6, title))) return;
  r.step = RecordScriptStep(stepOfMode(r.mode));
  // A unit that is none of the four buttons falls back to minutes.
  if (std::find(std::begin(kUnitButtons), std::end(kUnitButtons), IntegrationUnit) == std::end(kUnitButtons))
    IntegrationUnit = kUnitMinutes;
  ch = analysisStartChannel(f);
  // The pick reads the block window's scale: it shows the channel analysed.
  if (chanB != ch) {
    chanB = ch;
    DrawBLOCK();
  }
  // The scratch case is cleared at the start, and leave clears it again at the end.
  clearAnalysisScratchCase(f);
  startLimits(r, replayed);
  build(r);
  // The first pass takes the limits as they stand, crossed or not.
  compute(r, float(r.good101.value), float(r.good103.value));
  rt::bringWindowForward(kResultsWindow);
  toAnalysisResults();
  installModalHandlers();
  rt::setHandler(rt::Vector::Edit, AnalysisWindowKeys);
  rt::setHandler(rt::Vector::Mouse, noMOUSE);
  eventLoop(r);
  completeStep(r);
  leave(r);
}

}  // namespace qv
