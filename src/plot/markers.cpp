// Markers, note buttons and the multi-channel markings on the plot window.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colors.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/prefs.h"
#include "plot/draw_support.h"
#include "plot/marker_layout.h"
#include "formats/notes_table.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Black for the marker labels, and the colour endMarkers leaves set for the next drawing.
constexpr rt::RGB kBlack{0, 0, 0};

// Every path of DRAWMARKERS that gets past the window checks ends here, so pen, text size 12 and a
// black foreground are set again after the labels' size 10.
void endMarkers() {
  rt::penNormal();
  rt::textSize(12);
  rt::foreColor(kBlack);
  rt::refreshPump();
}

}  // namespace

// The label band from y 19 to 30 is erased and redrawn; each mark gets an optional label above it
// and a dotted white line down the plot. A non-zero stripMode limits the lines to the active
// channel's strip.
void DRAWMARKERS(int16_t stripMode, int16_t showLabels) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(1000 + f)) return;
  rt::setOutputWindow(1000 + f);
  rt::backColor(gray);
  // The band is erased before the count is read, so a file with no markers left loses its old
  // labels too.
  rt::eraseRect({0, 19, ScreenWidth, 30});
  rt::textFont(KestrixFont);
  rt::textSize(10);
  // A negative or oversized stored count is clamped to 0..kMaxMarkers, so the loop below never
  // reads past MarkersArray.
  const int count = std::clamp<int>(FileSHORTS[f][kMarkerCountWord], 0, kMaxMarkers);
  if (count == 0) {
    endMarkers();
    return;
  }
  std::vector<plot::MarkerInput> markers(static_cast<size_t>(count));
  // MarkersArray counts markers from 1, so marker k fills slot k-1; columns 1 and 2 hold the
  // marker's two values.
  for (int k = 1; k <= count; ++k) markers[size_t(k - 1)] = {MarkersArray[f][k][1], MarkersArray[f][k][2]};
  const plot::MarkerLayout layout = plot::layoutMarkers(plot::viewOfSlot(f), markers, showLabels != 0);

  int top = 33, bottom = BottomOfPlotArea - 4;
  if (stripMode) {
    const plot::StripEdges strip = plot::stripOfChannel(f, ActiveChannel);
    top = strip.top, bottom = strip.bottom;
  }
  for (const plot::MarkerMark& m : layout.marks) {
    // Labels follow the layout's decision, which was given showLabels but can still leave them
    // out.
    if (layout.labels) {
      rt::foreColor(kBlack);
      // The label starts 2 pixels left of its line, on baseline 27 inside the erased band.
      rt::moveTo(m.x - 2, 27);
      rt::drawString(plot::markerLabel(m.code));
    }
    rt::foreColor(Pwhite);
    plot::dottedVLine(m.x, top, bottom);
  }
  endMarkers();
}

// Note buttons are rebuilt from each note's case text; the buttons sit at y 18 when the preference
// puts them on top, else 14 pixels above the plot's bottom.
void NOTEMARKERS() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(1000 + f)) return;
  rt::setOutputWindow(1000 + f);
  const int count = std::clamp<int>(NumberOfNotes[f], 0, kMaxNotes);
  std::vector<int32_t> cases;
  cases.reserve(size_t(count));
  for (int k = 0; k < count; ++k) {
    // A note without a remark entry, or whose case text is no finite number, is placed at case 0.
    const double c = k < int(fileRemarks[f].size()) ? rt::PSval(fileRemarks[f][size_t(k)].caseText) : 0.0;
    // Clamping to ±2e9 keeps the cast to int32_t from overflowing.
    cases.push_back(int32_t(std::clamp(std::isfinite(c) ? c : 0.0, -2e9, 2e9)));
  }
  const int y = prefsArray[kPrefNoteButtonsTop] ? 18 : BottomOfPlotArea - 14;
  // A note at the very start keeps its whole button inside the window.
  for (const plot::NoteButton& b : plot::layoutNotes(plot::viewOfSlot(f), cases)) {
    const int left = std::max(0, b.x - 5);
    // Button ids count notes from 1; each button is 10 by 12 pixels, starting 5 pixels left of the
    // note's x.
    rt::FBButton(kFirstNoteButton + b.note - 1, 1, "n", {left, y, left + 10, y + 12}, 1);
  }
}

// One marker drawn across all strips: a dotted line from y 29 to two pixels above bottom, and its
// label at baseline 27 in size 9.
void ALLCHANMARKS(int16_t bottom, int16_t x, int32_t code) {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || !rt::windowExists(1000 + f)) return;
  rt::setOutputWindow(1000 + f);
  rt::foreColor(Pwhite);
  plot::dottedVLine(x, 29, bottom - 2);
  rt::foreColor(kBlack);
  rt::textSize(9);
  rt::moveTo(x, 27);
  rt::drawString(plot::markerLabel(code));
  rt::penNormal();
}

// Does nothing outside the multi-channel view. In the picker, channel old gets state 1 and the
// active channel state 2; when they are the same channel the later call leaves it at 2.
void MultiChannelIndicator() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f) || FileSHORTS[f][kViewModeWord] == 0) return;
  // The range test comes first so overlayFlag is never read with a channel outside
  // 1..kMaxChannels.
  auto shown = [&](int c) { return c >= 1 && c <= kMaxChannels && overlayFlag(f, 1, c) != 0; };
  if (rt::windowExists(kChannelPickerWindow)) {
    if (shown(old)) rt::setButtonStateIn(kChannelPickerWindow, 600 + old, 1);
    if (shown(ActiveChannel)) rt::setButtonStateIn(kChannelPickerWindow, 600 + ActiveChannel, 2);
  }
  if (!rt::windowExists(1000 + f)) return;
  rt::setOutputWindow(1000 + f);
  // The loop is bounded by both the file's channel count and kMaxChannels.
  for (int c = 1; c <= nChannels[f] && c <= kMaxChannels; ++c) {
    if (!shown(c)) continue;
    plot::stripLabelButton(c, plot::stripOfChannel(f, c));
  }
}

}  // namespace qv
