// "Stepped Sampling": blocks laid step by step around a start point, their means plotted
// against the time lag from it, a scatterplot of two channels' block means, and the export.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "core/destinations.h"
#include "core/typed_number.h"
#include "core/backup_cache.h"
#include "core/channel_list.h"
#include "core/channel_roles.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "plot/plot_state.h"
#include "rhythm/commands.h"
#include "rhythm/stepped_sampling.h"
#include "rhythm/tool_events.h"
#include "runtime/clock.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/panels.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// The event loop tests ids 1 to the file's channel count as channel boxes before any of the ids
// below, so these control ids must stay clear of that range.
constexpr int16_t kSteppedWindow = 4, kPlotWindow = 22, kPickWindow = 6;
constexpr int kLeftField = 101, kRightField = 102, kStartField = 103, kSizeField = 104, kSkipField = 105;
constexpr int kShowBlue = 125, kShowRed = 126, kShowGrey = 127;
constexpr int kStartOfFile = 131, kLeftAt = 132, kEndOfFile = 133, kRightAt = 134, kCentre = 135, kStartAt = 136;
constexpr int kSeconds = 137, kSamples = 138;
constexpr int kSave = 140, kStepPlot = 141, kDone = 142, kHelp = 143, kScatter = 144, kPlotOK = 150;
constexpr int16_t kSteppedHelp = 202;
constexpr int kWidth = 640, kHeight = 330, kPlotWidth = 640, kPlotHeight = 420;

// Case numbers as the block window shows them (shownCase), read from the window; a field that is
// not a whole number leaves -1 here.
struct Ends {
  int64_t left = 1, right = 1, start = 1;
  bool ok = true;
};

// Spans nCases + 1 entries so that entries 1..nCases, which the layout's blocks index, lie inside
// it; entry 0 is included, but the statistics start at entry 1.
std::span<const float> channelSpan(int f, int c) { return {channelData(f, c), size_t(nCases[f]) + 1}; }

// Only trailing spaces are removed; leading ones stay.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A typed case number; a text that is not a whole number gives -1, which no layout accepts.
int64_t typedCase(int field) {
  const std::optional<double> v = typedNumber(rt::editTextIn(kSteppedWindow, field));
  // The 2e9 bound keeps the case inside int32 range before later casts; a larger or non-numeric
  // entry becomes -1.
  if (!v || std::fabs(*v) > 2e9) return -1;
  // Truncates toward zero: "12.7" gives 12 and "-3.2" gives -3.
  return int64_t(std::trunc(*v));
}

float typedSeconds(int field) {
  const std::optional<double> v = typedNumber(rt::editTextIn(kSteppedWindow, field));
  // A text that is not a number gives NaN, which steppedLayout refuses through its isfinite check.
  return v ? float(*v) : std::nanf("");
}

// The centre of the selected block, in the numbers the fields hold.
int64_t blockCentre(int f) { return shownCase(int64_t(BeginBlock[f]) + (EndBlock[f] - BeginBlock[f]) / 2); }

// The fields hold case numbers as the block window shows them (shownCase).
Ends endsChosen(int f) {
  Ends e;
  // Button state 2 marks the chosen radio, so the typed field is read only when "At Sample #" is
  // on.
  e.left = rt::buttonStateIn(kSteppedWindow, kStartOfFile) == 2 ? shownCase(1) : typedCase(kLeftField);
  e.right = rt::buttonStateIn(kSteppedWindow, kEndOfFile) == 2 ? shownCase(nCases[f]) : typedCase(kRightField);
  e.start = rt::buttonStateIn(kSteppedWindow, kCentre) == 2 ? blockCentre(f) : typedCase(kStartField);
  return e;
}

void radioPair(int on, int off) {
  rt::setButtonStateIn(kSteppedWindow, on, 2);
  // State 0 marks a button built off (Center of Block when no block is selected), and it is left
  // at 0 rather than switched to 1.
  if (rt::buttonStateIn(kSteppedWindow, off) != 0) rt::setButtonStateIn(kSteppedWindow, off, 1);
}

void buildSteppedWindow(int f, const std::vector<bool>& chosen) {
  // Centres the 640-pixel window horizontally on the screen.
  const int16_t left = int16_t((ScreenWidth - 640) / 2);
  BuildWINDOW(kSteppedWindow, "Stepped Sampling", left, 44, int16_t(left + kWidth), int16_t(44 + kHeight), 262);
  // Block state 2 means a block is selected: its first case, centre and last case fill the three
  // fields, and the ends start at "At Sample #".
  const bool block = FileSHORTS[f][kBlockStateWord] == 2;
  SetTextStyle(KestrixFont, 12, rt::kBold);
  struct Group { const char* title; int first, second, field; };
  const Group groups[] = {{"left end point", kStartOfFile, kLeftAt, kLeftField},
                          {"start point", kCentre, kStartAt, kStartField},
                          {"right end point", kEndOfFile, kRightAt, kRightField}};
  const char* firstTitles[] = {"Start of File", "Center of Block", "End of File"};
  std::string texts[3];
  if (block) {
    texts[0] = rt::PSstrLong(shownCase(BeginBlock[f]));
    texts[1] = rt::PSstrLong(blockCentre(f));
    texts[2] = rt::PSstrLong(shownCase(EndBlock[f]));
  } else {
    // With no block the start field holds the middle case: for 1,000 samples that is
    // shownCase(500).
    texts[0] = rt::PSstrLong(shownCase(1)), texts[1] = rt::PSstrLong(shownCase(nCases[f] / 2));
    texts[2] = rt::PSstrLong(shownCase(nCases[f]));
  }
  for (int g = 0; g < 3; ++g) {
    // Three 200-pixel groups side by side, at x = 10, 220 and 430.
    const int x = 10 + 210 * g;
    rt::foreColor(RGBblack);
    rt::frameRect({x, 10, x + 200, 96});
    SetTextStyle(KestrixFont, 12, rt::kBold);
    PrintAt(x + 8, 28, groups[g].title);
    rt::FBButton(groups[g].first, 1, firstTitles[g], {x + 8, 36, x + 190, 56}, 3);
    rt::FBButton(groups[g].second, 1, "At Sample #", {x + 8, 62, x + 110, 82}, 3);
    EFForeColor = EFBackColor = 1;
    buildef(1, int16_t(groups[g].field), texts[g], int16_t(x + 112), 62, int16_t(x + 192), 82, 3, 1);
  }
  if (block) {
    rt::setButtonState(kLeftAt, 2), rt::setButtonState(kRightAt, 2), rt::setButtonState(kCentre, 2);
  } else {
    rt::setButtonState(kStartOfFile, 2), rt::setButtonState(kEndOfFile, 2), rt::setButtonState(kStartAt, 2);
    // Center of Block is turned off, as there is no block to take a centre from.
    rt::setButtonState(kCentre, 0);
  }
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(14, 124, "durations are in");
  rt::FBButton(kSeconds, 2, "Seconds", {120, 110, 200, 130}, 3);
  rt::FBButton(kSamples, 0, "Samples", {205, 110, 285, 130}, 3);
  PrintAt(14, 156, "             size of block");
  PrintAt(14, 184, "skip between blocks");
  EFForeColor = EFBackColor = 1;
  // Size and skip start from the values of the last layout that succeeded, which layoutFromWindow
  // stores back.
  buildef(1, kSizeField, rt::PSstr(SteppedSampleInterval), 170, 142, 250, 162, 3, 1);
  buildef(1, kSkipField, rt::PSstr(SteppedSampleSkip), 170, 170, 250, 190, 3, 1);
  PrintAt(256, 156, "sec");
  PrintAt(256, 184, "sec");
  SetTextStyle(KestrixFont, 12, rt::kBold);
  PrintAt(330, 124, "show");
  // All three curves start shown; each button toggles in the event loop.
  rt::FBButton(kShowBlue, 2, " Positive Values (blue) ", {330, 130, 620, 148}, 2);
  rt::FBButton(kShowRed, 2, " Negative Values (red) ", {330, 150, 620, 168}, 2);
  rt::FBButton(kShowGrey, 2, " Mean of + and - Values (gray) ", {330, 170, 620, 188}, 2);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(14, 216, "channels:");
  // Fifteen to a row: a box wide enough for its two-digit number beside it.
  for (int c = 1; c <= nChannels[f]; ++c) {
    // Column (c - 1) % 15 and row (c - 1) / 15: channel 17 is column 1 of row 1, so its box sits
    // at x = 117, y = 228.
    const int x = 80 + 37 * ((c - 1) % 15), y = 202 + 26 * ((c - 1) / 15);
    rt::FBButton(c, chosen[size_t(c)] ? 2 : 1, std::to_string(c), {x, y, x + 35, y + 22}, 2);
  }
  const int by = kHeight - 36;
  // Save starts at state 0 and is switched on by DoAutocorrTest once a plot has been drawn.
  rt::FBButton(kSave, 0, "Save as ASCII...", {10, by, 140, by + 24}, 1);
  rt::FBButton(kStepPlot, 1, "\u0394t Step Plot", {150, by, 270, by + 24}, 1);
  // A scatterplot needs two channels, so with one channel the button is built at state 0.
  rt::FBButton(kScatter, nChannels[f] > 1 ? 1 : 0, "Scatterplot", {280, by, 380, by + 24}, 1);
  rt::FBButton(kHelp, 1, "?", {390, by, 420, by + 24}, 1);
  rt::FBButton(kDone, 1, "Done  -- Exit", {500, by, 630, by + 24}, 4);
}

rt::Rect plotPlace() {
  const rt::Rect w = rt::windowContentRect(kSteppedWindow);
  // Sits 30 pixels below the stepped window, but is raised so its bottom stays 10 pixels above the
  // screen's bottom.
  const int top = std::min(w.bottom + 30, rt::screenRect().bottom - kPlotHeight - 10);
  return {w.left, top, w.left + kPlotWidth, top + kPlotHeight};
}

// The plot frame and its axis texts; returns the drawing area.
rt::Rect buildPlotWindow(const std::string& title, const std::string& heading, const std::string& xTitle,
                         float xLo, float xHi, float yLo, float yHi) {
  const rt::Rect r = plotPlace();
  BuildWINDOW(kPlotWindow, title, int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom), 262);
  // The y-axis texts left of the frame hold a block mean at the most significant digits offered.
  const rt::Rect area{92, 40, kPlotWidth - 30, kPlotHeight - 60};
  rt::foreColor(RGBblack);
  SetTextStyle(KestrixFont, 12, rt::kBold);
  PrintAt(area.left, 24, heading);
  rt::frameRect({area.left - 4, area.top - 4, area.right + 5, area.bottom + 5});
  SetTextStyle(KestrixFont, 11, 0);
  EFForeColor = EFBackColor = 0;
  // Four fields carry the range ends: ids 1 and 2 beside the top and bottom of the frame, 3 and 4
  // under its left and right ends.
  buildef(0, 1, rt::PSstr(yHi), 2, int16_t(area.top - 8), int16_t(area.left - 6), int16_t(area.top + 8), 7, 2);
  buildef(0, 2, rt::PSstr(yLo), 2, int16_t(area.bottom - 8), int16_t(area.left - 6), int16_t(area.bottom + 8), 7, 2);
  buildef(0, 3, rt::PSstr(xLo), int16_t(area.left - 30), int16_t(area.bottom + 8), int16_t(area.left + 60),
          int16_t(area.bottom + 24), 7, 0);
  buildef(0, 4, rt::PSstr(xHi), int16_t(area.right - 90), int16_t(area.bottom + 8), int16_t(area.right + 5),
          int16_t(area.bottom + 24), 7, 2);
  // The x title is centred under the drawing area.
  PrintAt((area.left + area.right - rt::stringWidth(xTitle)) / 2, area.bottom + 40, xTitle);
  return area;
}

struct Scale {
  rt::Rect a;
  double xLo, xHi, yLo, yHi;
  rt::PointF at(double x, double y) const {
    // Linear mapping into the area; when a range is empty (hi <= lo) the point goes to its middle.
    // With xLo 0, xHi 10 and x 5, fx is 0.5, halfway across.
    const double fx = xHi > xLo ? (x - xLo) / (xHi - xLo) : 0.5, fy = yHi > yLo ? (y - yLo) / (yHi - yLo) : 0.5;
    // Screen y grows downward, so a larger value is placed nearer the top.
    return {a.left + fx * (a.right - a.left), a.bottom - fy * (a.bottom - a.top)};
  }
};

void dot(rt::PointF p, rt::RGB c) {
  rt::foreColor(c);
  // A 5-pixel disc centred on the point.
  rt::paintOval({int(p.x) - 2, int(p.y) - 2, int(p.x) + 3, int(p.y) + 3});
}

// Both sides are plotted at |seconds|, so the blocks before the start point fold onto the same
// positive time axis as those after it. This relies on the table being in increasing position
// order, as steppedBlocks lays it.
void drawSide(const Scale& s, const std::vector<SteppedBlock>& t, bool after, rt::RGB colour) {
  std::vector<rt::PointF> pts;
  const auto add = [&](const SteppedBlock& b) {
    if (std::isfinite(b.mean)) pts.push_back(s.at(std::fabs(b.seconds), b.mean));
  };
  if (after) {
    for (const auto& b : t)
      if (b.seconds >= 0) add(b);
  } else {
    // Walking the table backwards takes the blocks before the start point from the nearest
    // outward, so the line runs from lag 0 upward. The block at position 0 belongs to both sides.
    for (auto it = t.rbegin(); it != t.rend(); ++it)
      if (it->seconds <= 0) add(*it);
  }
  // A line needs two points; the dots are drawn even for one.
  if (pts.size() > 1) rt::strokePolyline(pts.data(), pts.size(), 1.0, colour, true);
  for (const auto& p : pts) dot(p, colour);
}

// The fields the layout reads hold numbers, or the warning names the first that does not and why.
bool fieldsAreNumbers() {
  const struct {
    int field, unlessChosen;
    const char* name;
  } fields[] = {{kLeftField, kStartOfFile, "left end point"}, {kStartField, kCentre, "start point"},
                {kRightField, kEndOfFile, "right end point"}, {kSizeField, 0, "size of block"},
                {kSkipField, 0, "skip between blocks"}};
  for (const auto& fd : fields) {
    // A field whose "Start of File", "Center of Block" or "End of File" button is on is not read,
    // so its text is not checked; size and skip (unlessChosen 0) always are.
    if (fd.unlessChosen && rt::buttonStateIn(kSteppedWindow, fd.unlessChosen) == 2) continue;
    const TypedReading r = readTyped(rt::editTextIn(kSteppedWindow, fd.field));
    if (r.value) continue;
    Warn(kWarningWindow, "Stepped Sampling: ", {refusalAbout(fd.name, r)});
    // Stops at the first bad field, so one warning names one field.
    return false;
  }
  return true;
}

// The layout from the window's fields, or a warning and nothing.
bool layoutFromWindow(int f, SteppedLayout& l, Ends& e, float& size, float& skip) {
  if (!fieldsAreNumbers()) return false;
  // When this returns false, size, skip and e may already be set; only l is untouched.
  size = typedSeconds(kSizeField), skip = typedSeconds(kSkipField);
  e = endsChosen(f);
  const auto r = steppedLayout(size, skip, recording(f).info.interval, e.left, e.start, e.right, nCases[f]);
  if (!r.error.empty()) {
    Warn(kWarningWindow, "Stepped Sampling: ", {r.error});
    return false;
  }
  // The size and skip are stored as the window's next defaults only after the layout succeeds.
  SteppedSampleInterval = size, SteppedSampleSkip = skip;
  l = r.layout;
  return true;
}

std::span<const float> interpolationFlags(int f) {
  // With no interpolation record or row the span is empty, and steppedBlocks then marks no block
  // interpolated.
  if (!MakeInterpolationRecord()) return {};
  const float* row = BackupCacheRow(5);
  return row ? std::span<const float>(row, size_t(nCases[f]) + 1) : std::span<const float>();
}

// The table of `channel` and its plot (window 22); the number of blocks, 0 when refused.
int32_t DoAutocorrTest(int f, int16_t channel, std::vector<SteppedBlock>* table) {
  SteppedLayout l;
  Ends e;
  float size = 0, skip = 0;
  if (!layoutFromWindow(f, l, e, size, skip)) return 0;
  const float dt = recording(f).info.interval;
  // The typed start point is position 0, so block positions and seconds count from it.
  auto t = steppedBlocks(channelSpan(f, channel), l, int32_t(e.start), dt, interpolationFlags(f));
  float lo = INFINITY, hi = -INFINITY, far = 0;
  for (const auto& b : t) {
    if (std::isfinite(b.mean)) lo = std::min(lo, b.mean), hi = std::max(hi, b.mean);
    // far is the largest |seconds| on either side, since both sides share the folded axis from 0
    // to far.
    far = std::max(far, std::fabs(b.seconds));
  }
  // With no finite mean the y range collapses to 0..0, and Scale then maps every value to the
  // middle of the area.
  if (lo > hi) lo = hi = 0;
  const rt::Rect area = buildPlotWindow("Stepped Sample Plot for Channel" + rt::PSstrLong(channel),
                                        "channel" + rt::PSstrLong(channel) + ":  " + trimmed(RetrieveLabelOf(f, channel)),
                                        "t in seconds", 0, far, lo, hi);
  const Scale s{area, 0, far, lo, hi};
  if (rt::buttonStateIn(kSteppedWindow, kShowGrey) == 2) {
    const auto line = steppedMeanLine(t);
    std::vector<rt::PointF> pts;
    for (size_t j = 0; j < line.size(); ++j)
      if (std::isfinite(line[j])) pts.push_back(s.at(double(j) * l.step * dt, line[j]));
    if (pts.size() > 1) rt::strokePolyline(pts.data(), pts.size(), 2.0, gray, true);
  }
  if (rt::buttonStateIn(kSteppedWindow, kShowBlue) == 2) drawSide(s, t, true, RGBblue);
  if (rt::buttonStateIn(kSteppedWindow, kShowRed) == 2) drawSide(s, t, false, RGBred);
  rt::flushWindow(kPlotWindow);
  playIfSoundsOn("upvip.mp3");
  // A drawn plot switches Save on.
  rt::setButtonStateIn(kSteppedWindow, kSave, 1);
  rt::bringWindowForward(kSteppedWindow);
  const int32_t n = l.count();
  // The table is handed out only when asked for; the shown callers pass nullptr.
  if (table) *table = std::move(t);
  return n;
}

void AutocorrXYplot(int f, int16_t x, int16_t y) {
  SteppedLayout l;
  Ends e;
  float size = 0, skip = 0;
  if (!layoutFromWindow(f, l, e, size, skip)) return;
  // Both channels use the same layout, so entry k of mx and of my belongs to the same block and
  // the two form one point.
  const auto mx = steppedMeans(channelSpan(f, x), l), my = steppedMeans(channelSpan(f, y), l);
  float xLo = INFINITY, xHi = -INFINITY, yLo = INFINITY, yHi = -INFINITY;
  for (size_t k = 0; k < mx.size(); ++k) {
    // A pair is dropped from both the range and the drawing when either mean is a gap.
    if (!std::isfinite(mx[k]) || !std::isfinite(my[k])) continue;
    xLo = std::min(xLo, mx[k]), xHi = std::max(xHi, mx[k]), yLo = std::min(yLo, my[k]), yHi = std::max(yHi, my[k]);
  }
  if (xLo > xHi) xLo = xHi = yLo = yHi = 0;
  const rt::Rect area = buildPlotWindow(
      "Scatterplot of Channel" + rt::PSstrLong(x) + " (X) and Channel" + rt::PSstrLong(y) + " (Y) ",
      "Y: " + trimmed(RetrieveLabelOf(f, y)), "X: " + trimmed(RetrieveLabelOf(f, x)), xLo, xHi, yLo, yHi);
  const Scale s{area, xLo, xHi, yLo, yHi};
  for (size_t k = 0; k < mx.size(); ++k) {
    if (!std::isfinite(mx[k]) || !std::isfinite(my[k])) continue;
    const rt::PointF p = s.at(mx[k], my[k]);
    rt::foreColor(RGBblack);
    rt::frameOval({int(p.x) - 2, int(p.y) - 2, int(p.x) + 3, int(p.y) + 3});
  }
  rt::flushWindow(kPlotWindow);
  playIfSoundsOn("upvip.mp3");
  rt::bringWindowForward(kSteppedWindow);
}

// "Select Channels for X and Y": the two channels, or nothing when the window was closed.
bool pickScatterChannels(int f, int16_t& x, int16_t& y) {
  const int n = nChannels[f];
  // The window grows 18 pixels per channel.
  const int height = 60 + 18 * n + 40;
  const rt::Rect w = rt::windowContentRect(kSteppedWindow);
  const int top = std::max(40, std::min<int>(w.top, rt::screenRect().bottom - height - 10));
  // Opens 10 pixels right of the stepped window, or at x = 10 when that would leave under 340
  // pixels to the screen's right edge.
  BuildWINDOW(kPickWindow, "Select Channels for X and Y", int16_t(w.right + 10 > ScreenWidth - 340 ? 10 : w.right + 10),
              int16_t(top), int16_t((w.right + 10 > ScreenWidth - 340 ? 10 : w.right + 10) + 330), int16_t(top + height),
              262);
  const int16_t savedY = yChan;
  // yChan is changed for the TRANSCHAN call only and restored, so the global keeps its value
  // afterwards.
  yChan = 1;
  TRANSCHAN("   X", "   Y", "channel label", 10, 1, 10, 0);
  yChan = savedY;
  // Buttons 1..n form the X column and n + 1..2n the Y column.
  for (int c = 1; c <= n; ++c) rt::setButtonState(c, 1), rt::setButtonState(n + c, 1);
  rt::FBButton(kPlotOK, 0, "OK - Plot", {220, height - 34, 320, height - 10}, 4);
  x = y = 0;
  bool ok = false;
  for (;;) {
    const auto [a, id, menuPicked] = nextToolEvent(kPickWindow);
    if (a == kActionCloseBox && id == kPickWindow) break;
    // OK counts only once both an X and a Y channel are picked; nothing stops them from being the
    // same channel.
    if (a == kActionButton && id == kPlotOK && x && y) {
      ok = true;
      break;
    }
    if (a != kActionButton) continue;
    int16_t& which = id <= n ? x : y;
    // With n = 8, id 11 picks channel 3 for Y.
    const int16_t c = int16_t(id <= n ? id : id - n);
    if (id < 1 || id > 2 * n) continue;
    // The earlier pick in the same column is switched back to 1, so each column holds one choice.
    if (which) rt::setButtonStateIn(kPickWindow, id <= n ? which : n + which, 1);
    which = c;
    rt::setButtonStateIn(kPickWindow, id, 2);
    if (x && y) rt::setButtonStateIn(kPickWindow, kPlotOK, 1);
  }
  rt::closeWindow(kPickWindow);
  return ok;
}

void saveTables(int f, const std::vector<bool>& chosen) {
  const bool tabs = UseExcelFormat != 0;
  std::vector<int> channels;
  // At most ten chosen channels, taken in ascending order; with none chosen the active channel is
  // exported alone.
  for (int c = 1; c <= nChannels[f] && channels.size() < 10; ++c)
    if (chosen[size_t(c)]) channels.push_back(c);
  if (channels.empty()) channels.push_back(ActiveChannel);
  SteppedLayout l;
  Ends e;
  float size = 0, skip = 0;
  if (!layoutFromWindow(f, l, e, size, skip)) return;
  const auto path = ChooseFileToWrite("File name for autocorrelation results",
                                    tabs ? "autocorrelation data.xls" : "autocorrelation data.csv");
  if (!path) return;
  SteppedExport x;
  x.fileName = FileName[f], x.date = rt::localClockText("%m/%d/%y"), x.nCases = nCases[f], x.nChannels = nChannels[f];
  x.size = size, x.skip = skip, x.dt = recording(f).info.interval, x.startPoint = int32_t(e.start);
  // The Excel setting picks tab separators and the .xls name; otherwise commas and .csv.
  x.separator = tabs ? '\t' : ',', x.digits = rt::gFBFloatMaxDigits;
  const auto flags = interpolationFlags(f);
  std::vector<std::vector<SteppedBlock>> tables;
  for (int c : channels) {
    x.channels.push_back(c);
    x.labels.push_back(trimmed(RetrieveLabelOf(f, c)));
    // Every table shares one layout, start point and flag row, as steppedExportText needs: its
    // rows come from the first table.
    tables.push_back(steppedBlocks(channelSpan(f, c), l, x.startPoint, x.dt, flags));
  }
  const std::string text = steppedExportText(x, tables);
  std::string why;
  // The text is written atomically; on failure the reason given is shown in the warning.
  if (!rt::writeFileAtomic(*path, text.data(), text.size(), &why))
    Warn(kWarningWindow, "Stepped Sampling: ", {"The file could not be written.", why});
}

}  // namespace

void AUTOCORRELATE() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  // A negative stored block size is replaced by 60 seconds.
  if (SteppedSampleInterval < 0) SteppedSampleInterval = 60.0f;
  SavedHandlers saved;
  HideTheToolBar();
  // Indexed by channel number from 1; the active channel starts chosen, or channel 1 when the
  // active one is out of range.
  std::vector<bool> chosen(size_t(kMaxChannels) + 1, false);
  const int16_t active = ActiveChannel >= 1 && ActiveChannel <= nChannels[f] ? ActiveChannel : 1;
  chosen[size_t(active)] = true;
  buildSteppedWindow(f, chosen);
  installModalHandlers();
  rt::setHandler(rt::Vector::Mouse, noMOUSE);
  for (;;) {
    const ToolEvent e = nextToolEvent(kSteppedWindow, kSteppedHelp);
    if (e.menuPicked) break;
    const int a = e.action, id = e.id;
    if ((a == 4 && id == kSteppedWindow) || (a == 1 && id == kDone)) break;
    // Closing the plot window only closes it; the tool stays open.
    if (a == 4 && id == kPlotWindow) {
      rt::closeWindow(kPlotWindow);
      rt::bringWindowForward(kSteppedWindow);
      continue;
    }
    if (a != 1) continue;
    rt::setOutputWindow(kSteppedWindow);
    if (id >= 1 && id <= nChannels[f]) {
      chosen[size_t(id)] = !chosen[size_t(id)];
      rt::setButtonStateIn(kSteppedWindow, id, chosen[size_t(id)] ? 2 : 1);
      // Only switching a channel on draws its plot; switching it off draws nothing.
      if (chosen[size_t(id)]) DoAutocorrTest(f, int16_t(id), nullptr);
      continue;
    }
    switch (id) {
      case kStartOfFile: radioPair(kStartOfFile, kLeftAt); break;
      case kLeftAt: radioPair(kLeftAt, kStartOfFile); break;
      case kEndOfFile: radioPair(kEndOfFile, kRightAt); break;
      case kRightAt: radioPair(kRightAt, kEndOfFile); break;
      case kCentre: radioPair(kCentre, kStartAt); break;
      case kStartAt:
      case kStartField:
        // Clicking into the start field also selects "At Sample #" for the start point, so the
        // typed number is what the layout reads.
        if (id == kStartField) Click();
        radioPair(kStartAt, kCentre);
        break;
      case kShowBlue:
      case kShowRed:
      case kShowGrey: rt::setButtonStateIn(kSteppedWindow, id, rt::buttonStateIn(kSteppedWindow, id) == 2 ? 1 : 2); break;
      // The step plot shows the channel that was active at opening, not the set of toggled
      // channels.
      case kStepPlot: DoAutocorrTest(f, active, nullptr); break;
      case kSave:
        saveTables(f, chosen);
        // After saving, the active channel's plot is redrawn.
        DoAutocorrTest(f, active, nullptr);
        break;
      case kScatter: {
        int16_t x = 0, y = 0;
        if (pickScatterChannels(f, x, y)) AutocorrXYplot(f, x, y);
        rt::bringWindowForward(kSteppedWindow);
        break;
      }
      case kHelp: {
        const bool plot = rt::windowExists(kPlotWindow);
        // The plot window is hidden while the help book is open and shown again after it.
        if (plot) rt::hideWindow(kPlotWindow);
        OpenHelpBook();
        if (plot) rt::showWindow(kPlotWindow);
        break;
      }
      default: break;
    }
  }
  for (int w : {int(kSteppedWindow), int(kPlotWindow), 966}) rt::closeWindow(w);
  RestoreTheToolBar();
  if (rt::windowExists(1000 + f)) rt::bringWindowForward(1000 + f);
}

}  // namespace qv
