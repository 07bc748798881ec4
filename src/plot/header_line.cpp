// The header line along the top of the plot window and the captions of the scale.
#include <algorithm>
#include <cmath>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/header_places.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/text_format.h"
#include "core/route_state.h"
#include "plot/draw_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "plot/scale.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"
#include "core/script_state.h"

namespace qv {

namespace {

constexpr rt::RGB kBlack{0, 0, 0};
constexpr rt::RGB kRed{65535, 0, 0};

int geneva() {
  const int n = rt::fontNumber("Geneva");
  return n ? n : 21;
}

}  // namespace

void DRAWTIMEDATE() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(1000 + f)) return;
  rt::setOutputWindow(1000 + f);
  if (RecordSCRIPT) {
    plot::staticField(53, "      Recording Script...", {353, 1, 516, 17}, kBlack, kRed, 3, 12, rt::kBold);
    plot::staticField(52, " step" + rt::PSstrLong(ScriptCOUNT), {517, 1, 635, 16}, kBlack, LightGray, 1, 11, 0);
  } else if (RunScript && FileJustLoaded) {
    rt::removeControl(52);
    plot::staticField(53, " Script Running... ", {358, 1, 635, 17}, kBlack, LightGray, 1, 11, 0);
  } else if (!RunScript && !ScriptStopNote.empty()) {
    // A batch that stopped leaves the script unarmed; every file's header says so until the
    // script is armed, recorded, interrupted or cleared.
    rt::removeControl(52);
    plot::staticField(53, ScriptStopNote, {358, 1, 635, 17}, kRed, LightGray, 1, 11, rt::kBold);
  } else {
    rt::removeControl(52);
    const std::string text = StartDate[f] + "@" + StartTime[f] + ";  interval" +
                             StringFormatter(recording(f).info.interval) + " sec";
    plot::staticField(53, text, {358, 1, 635, 17}, kBlack, LightGray, 1, 11, 0);
  }
  // The cursor readouts of the data bar start empty.
  // The case field takes a seven-digit case and its time; the time of day needs less room.
  plot::staticField(54, "", {4, 1, 182, 17}, kBlack, gray, geneva(), 11, rt::kBold);
  plot::staticField(55, "", {184, 1, 250, 17}, kBlack, gray, geneva(), 11, rt::kBold);
  plot::staticField(56, "", {252, 1, 352, 17}, kRed, gray, geneva(), 11, rt::kBold);

  // The block readout and the buttons: along the header where it has room for them, else on the
  // foot row of a narrow window.
  const HeaderPlaces places = headerPlacesOf(f);
  const std::string block =
      FileSHORTS[f][kBlockStateWord] != 0 && rt::controlExists(17) ? rt::editText(17) : std::string("      none");
  plot::staticField(97, "block:", places.blockCaption, kBlack, gray, 1, 12, 0);
  plot::staticField(17, block, places.blockReadout, kBlack, LightGray, 3, 11, 0);
  rt::removeControl(332);
  if (places.markers.width() > 0)
    rt::FBButton(332, 1, prefsArray[kPrefShowMarkers] == 1 ? "Hide Markers" : "Show Markers", places.markers, 1);
  const bool hadOverlayButton = rt::controlExists(444);
  rt::removeControl(444);
  const bool overlayButton = places.overlay.width() > 0;
  if (overlayButton) rt::FBButton(444, 1, "Clear Overlay", places.overlay, 1);
  // The channel popup takes the room the overlay's button leaves it along the header.
  if (overlayButton != hadOverlayButton && rt::controlExists(333)) MakeChannelSelectionsPopUp();
}

void DRAWLABELSTUFF() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(1000 + f)) return;
  rt::setOutputWindow(1000 + f);
  const int size = prefsArray[kPrefLargeLabels] ? 12 : 10;
  prefsArray[kPrefLabelTextSize] = int16_t(size);
  rt::backColor(plotBackColor);
  rt::foreColor(plotForeColor);
  rt::textFont(KestrixFont);
  rt::textSize(size + 3);
  const plot::DrawScale ds = plot::drawScale(minimumValue, maximumValue);
  // The scale's numbers stand clear of the plot's frame.
  rt::moveTo(3, size == 10 ? 44 : 48);
  rt::drawString(rt::PSstr(ds.high));
  // The caption starts past the top value, however many digits that takes.
  const int captionLeft = std::max(100, 3 + rt::stringWidth(rt::PSstr(ds.high)) + 8);
  if (ScaleMode == plot::kFixedLimits || ScaleMode == plot::kHighResolution) {
    rt::moveTo(3, BottomOfPlotArea - 5);
    rt::drawString(rt::PSstr(ds.low));
  }

  std::string caption;
  if (ActiveChannel == 0) {
    caption = "FFT results for channel" + rt::PSstrLong(chanB) + ":  fundamental frequencies";
  } else {
    caption = "Channel" + rt::PSstrLong(ActiveChannel) + " of" + rt::PSstrLong(nChannels[f]) + "    " +
              RetrieveLabel(ActiveChannel);
  }
  if (!FileSHORTS[f][kCompressedWord] && !FileSHORTS[f][kZoomedWord] && nCases[f] > ScreenWidth)
    caption += "      Screen" + rt::PSstrLong(FileSHORTS[f][kPageWord]) + " of" +
               rt::PSstrLong(plot::pageCount(nCases[f], ScreenWidth));
  switch (PortForResultsOutput) {
    case 4: caption += "    Results to file  '" + ResultsFileName; break;
    case 5: caption += "    Results to Spreadsheet  '" + ResultsFileName; break;
    case 6: caption += "    Results to printer    "; break;
    default: caption += " "; break;
  }
  rt::textSize(size + 1);
  rt::moveTo(captionLeft, 45);
  rt::drawString(caption);
  rt::textSize(10);
  rt::textFont(1);
  if (PortForResultsOutput == 4 || PortForResultsOutput == 5 || PortForResultsOutput == 6) TabFileDATABAR();
  rt::setOutputWindow(1000 + f);
  rt::backColor(gray);
}

}  // namespace qv
