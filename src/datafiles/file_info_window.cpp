// Window 444: the acquisition data of the file in use (forms 1, 2 and 3) or the colour legend
// of the channels shown in its plot (form 0). The window only reads the file table.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/menu_state.h"
#include "core/channel_selection.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/text_constants.h"
#include "core/text_format.h"
#include "core/view_state.h"
#include "datafiles/datafiles.h"
#include "datafiles/file_info_layout.h"
#include "datafiles/file_info_texts.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// The lines that begin the transform and the N/sample columns of the acquisition table.
constexpr int kTransformColumn = 592, kReadingsColumn = 752;

// Window numbers: this window, the result window that every form but 3 closes, and the comments
// window that form 2 draws into.
constexpr int kInfoWindow = 444;
constexpr int kResultWindow = 4;
constexpr int kCommentsWindow = 515;

void textAt(int x, int y, const std::string& text) {
  rt::moveTo(x, y);
  rt::drawString(text);
}

void channelName(int x, int y, int c, RGB color) {
  rt::foreColor(color);
  textAt(x, y, "Channel" + rt::PSstr(c));
}

// Left block for the acquisition forms, one 13-pixel row per channel (channel 3's baseline is at
// 49). Channel 1's name is drawn in the plot line colour, the rest in their overlay colours.
void acquisitionList(int n) {
  rt::foreColor(plotBackColor);
  rt::paintRect({0, 14, 266, 13 * n + 14});
  SetTextStyle(KestrixFont, 11, 0);
  for (int c = 1; c <= n; ++c) {
    const int y = 13 * c + 10;
    channelName(4, y, c, c == 1 ? PlotDataLineColor : OverlayColor[c]);
    rt::foreColor(plotForeColor);
    textAt(78, y, RetrieveLabel(c));
  }
}

// The legend's first row is always the active channel, in larger type and the plot line colour.
// Later rows take rows[1] onward, so rows[0] is never read. The background is painted for as many
// rows as legendChannels returns.
void legendList(int f, int n) {
  const std::vector<int> rows = legendChannels(ActiveChannel, &OverlayArray[f][kOverlayRowLength], n);
  const int k = int(rows.size());
  rt::foreColor(plotBackColor);
  rt::paintRect({0, 14, 320, 13 * k + 14});
  SetTextStyle(KestrixFont, 12, 0);
  channelName(4, 24, ActiveChannel, PlotDataLineColor);
  textAt(73, 24, RetrieveLabel(ActiveChannel));
  SetTextStyle(KestrixFont, 11, 0);
  for (int r = 2; r <= k; ++r) {
    const int c = rows[size_t(r - 1)], y = 13 * r + 10;
    channelName(4, y, c, OverlayColor[c]);
    rt::foreColor(plotForeColor);
    textAt(78, y, RetrieveLabel(c));
  }
}

void line(int x1, int y1, int x2, int y2) {
  rt::moveTo(x1, y1);
  rt::lineTo(x2, y2);
}

// Rules the left block: a line after the channel names at 71, the header rule across the full 880
// pixels, and the right and bottom edges at the block's width.
void rules(int n, int right) {
  rt::foreColor(RGBblack);
  line(71, 0, 71, 13 * n + 13);
  line(0, 13, 880, 13);
  line(right, 0, right, 13 * n + 13);
  line(0, 13 * n + 13, right, 13 * n + 13);
}

// Returns to plain face so the value drawn next, at the pen's position, is not bold.
void caption(int x, int y, const std::string& text) {
  rt::textFace(rt::kBold);
  textAt(x, y, text);
  rt::textFace(0);
}

// Writes two lines of facts at 235 and 253 pixels past the fileInfoExtra offset, each value drawn
// straight after its caption. The double rule above them is drawn only for 39 channels or fewer.
// Only the flow unit's text follows the litres preference; the number is the stored flow.
void fileFacts(int f, int extra) {
  const int n = nChannels[f];
  if (n <= 39) DoubleLINE(0, 880, int16_t(extra + 222));
  const int y0 = extra + 235, y1 = extra + 253;
  const FileInfo& info = recording(f).info;
  SetTextStyle(KestrixFont, 13, 0);
  rt::foreColor(RGBblack);
  caption(5, y0, " cases:  ");
  rt::drawString(caseCountText(nCases[f]));
  caption(140, y0, "markers:");
  rt::drawString(std::to_string(FileSHORTS[f][kMarkerCountWord]));
  if (NumberOfNotes[f]) {
    rt::textFace(rt::kBold);
    rt::drawString(", notes:");
    rt::textFace(0);
    rt::drawString(std::to_string(NumberOfNotes[f]));
  }
  caption(320, y0, "interval ");
  rt::drawString(rt::PSstr(info.interval) + " sec,");
  const DurationText d = durationText(info.interval, nCases[f]);
  rt::textFace(rt::kBold);
  rt::drawString("  duration ");
  rt::textFace(0);
  rt::drawString(d.value + d.unit);
  caption(640, y0, "flow rate ");
  rt::drawString(rt::PSstr(info.flow) + (prefsArray[kPrefFlowLitres] ? " L/min" : " ml/min"));
  caption(5, y1, " B.P. ");
  rt::drawString(rt::PSstr(info.pressure) + " torr ");
  caption(140, y1, "Ta ");
  rt::drawString(rt::PSstr(info.flowTemperature) + " " + degC);
  caption(260, y1, "effective volume ");
  rt::drawString(rt::PSstr(info.effectiveVolume) + " ml");
  caption(480, y1, "mass ");
  rt::drawString(rt::PSstr(info.bodyMass) + " g");
  rt::colorNumber(4);
  textAt(610, y1, "A-D device:  ");
  rt::foreColor(RGBblack);
  rt::drawString(deviceName(info.device));
}

// Right-hand table: headings, column lines, and one row per channel from A_to_D_INFO at 13 pixels
// per channel. The row rules are then drawn again across the full width, over whatever the rows
// drew.
void acquisitionTable(int n) {
  SetTextStyle(KestrixFont, 12, 0);
  rt::foreColor(RGBblack);
  const std::pair<int, const char*> heads[] = {{273, "A-D #"},     {325, "A value"},   {417, "B value"},
                                               {511, "C value"},   {595, "transform"}, {760, "N/sample"}};
  for (const auto& [x, text] : heads) textAt(x, 10, text);
  line(320, 13, 740, 13);
  rt::foreColor(darkGray);
  for (int s = 1; s <= n; ++s) line(320, 13 * s + 13, 880, 13 * s + 13);
  for (int x : {317, 413, 505, kTransformColumn, kReadingsColumn}) line(x, 0, x, 13 * n + 13);
  rt::foreColor(RGBblack);
  for (int c = 1; c <= n; ++c) A_to_D_INFO(int16_t(c), int16_t(13 * c));
  rt::foreColor(darkGray);
  for (int s = 1; s <= n; ++s) line(0, 13 * s + 13, 880, 13 * s + 13);
}

// Calls legendChannels again only for the row count, so the grid has as many rules as legendList
// drew rows.
void legendGrid(int f, int n) {
  const int k = int(legendChannels(ActiveChannel, &OverlayArray[f][kOverlayRowLength], n).size());
  rt::foreColor(darkGray);
  for (int s = 1; s <= k; ++s) line(0, 13 * s + 13, 320, 13 * s + 13);
}

// Form 1 ends on a parked command, a close box or a click in another window; the event that
// ended it is left for the caller's loop.
void runModalLoop() {
  SavedHandlers saved;
  rt::setHandler(rt::Vector::Dialog, DoDIALOG);
  rt::setHandler(rt::Vector::Menu, noMENU);
  rt::setHandler(rt::Vector::Mouse, noMOUSE);
  for (;;) {
    const TakenAction e = takeAction(kInfoWindow, [] { return MENU_or_ToolBar_PICKED != 0; });
    if (MENU_or_ToolBar_PICKED || e.action == kActionCloseBox ||
        (e.action == kActionWindowClick && e.id != kResultWindow && e.id != kCommentsWindow && e.id != kInfoWindow)) {
      leaveAction(e);
      break;
    }
  }
}

}  // namespace

// Draws one channel's acquisition row at height y. k gathers entry 24 of channels 2 to 6, with 0
// for channels the file lacks: a 3-channel file gives the entries of channels 2 and 3 and three
// zeros.
void A_to_D_INFO(int16_t channel, int16_t y) {
  const int f = TheFileInUse;
  float k[5];
  for (int i = 0; i < 5; ++i) k[i] = nChannels[f] >= i + 2 ? fileVariableArray[f][i + 2][24] : 0.0f;
  SetTextStyle(KestrixFont, 11, 0);
  rt::backColor(VeryLightGray);
  for (const RowText& t : acquisitionRow(fileVariableArray[f][channel], k)) {
    // The transform column ends at the N/sample line: a text that would run into it loses the
    // spaces it is indented by.
    std::string_view text = t.text;
    // A text at 600 that is 150 pixels wide reaches 750, past 749, so its leading spaces go; a
    // raised 2 adds 12 pixels to the width, and an all-blank text is emptied.
    if (t.x >= kTransformColumn && t.x < kReadingsColumn &&
        t.x + rt::stringWidth(text) + (t.raisedTwo ? 12 : 0) > kReadingsColumn - 3)
      text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    textAt(t.x, y + 10, std::string(text));
    if (t.raisedTwo) {
      MakeSuperscript("2", 11);
      rt::drawString(")");
    }
  }
}

// Form 0 draws the legend, the others the acquisition data. Only form 1 waits in its loop and
// closes the window; forms 0, 2 and 3 leave it open. The three text arguments are not read.
// Afterwards, output returns to the comments window for form 2, the calling window for form 3, and
// the plot otherwise.
void FILEINFO(std::string_view, std::string_view, std::string_view, int16_t mode) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  const int caller = rt::outputWindow();
  // Form 3 is asked for by the result window itself, which stays.
  if (mode != 3) rt::closeWindow(kResultWindow);
  rt::setCursor(rt::Cursor::Arrow);
  ThisFileName = FileName[f];
  const bool legend = mode == 0;
  const int n = nChannels[f], extra = fileInfoExtra(n);
  const std::string title = (legend ? "Color Codes for  '" : "Acquisition Data for  '") + ThisFileName + " '";
  const int plotWindow = 1000 + f;
  const rt::Rect plot = rt::windowExists(plotWindow) ? rt::windowContentRect(plotWindow) : rt::Rect{};
  const rt::Rect r = fileInfoWindowRect(mode, plot, BottomOfPlotArea, n, rt::screenRect());
  // Form 2 draws with the comments window as output and leaves the toolbar alone; the other forms
  // hide the toolbar and restore it at the end.
  if (mode == 2) rt::setOutputWindow(kCommentsWindow);
  else HideTheToolBar();
  BuildWINDOW(kInfoWindow, title, int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom),
              mode == 2 ? 5 : 6);
  SetTextStyle(KestrixFont, 12, 0);
  textAt(5, 10, "Channel              label");
  if (legend) {
    legendList(f, n);
    rules(n, 320);
    legendGrid(f, n);
  } else {
    acquisitionList(n);
    rules(n, 266);
    fileFacts(f, extra);
    acquisitionTable(n);
  }
  rt::flushWindow(kInfoWindow);
  if (mode == 1) {
    runModalLoop();
    rt::closeWindow(kInfoWindow);
  }
  bup();
  if (mode == 2) {
    if (rt::windowExists(kCommentsWindow)) rt::setOutputWindow(kCommentsWindow);
  } else if (mode == 3) {
    RestoreTheToolBar();
    if (rt::windowExists(caller)) rt::setOutputWindow(caller);
  } else {
    RestoreTheToolBar();
    if (rt::windowExists(plotWindow)) rt::setOutputWindow(plotWindow);
  }
}

}  // namespace qv
