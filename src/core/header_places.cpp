#include "core/header_places.h"

#include "core/channel_selection.h"
#include "core/filetable.h"
#include "core/view_state.h"

namespace qv {

namespace {

// Their places along the header, and the least width that shows each there.
constexpr rt::Rect kCaption{640, 1, 684, 16}, kReadout{686, 1, 778, 16};
constexpr rt::Rect kMarkers{782, 0, 880, 17}, kOverlay{885, 0, 980, 17};
constexpr int kBlockWidth = 832, kMarkersWidth = 952, kOverlayWidth = 1031;

// A rectangle moved to the foot row, its right edge at `right`.
rt::Rect onFoot(const rt::Rect& r, int right, int top) {
  return {right - r.width(), top + r.top, right, top + r.bottom};
}

}  // namespace

HeaderPlaces headerPlaces(int width, int bottom, bool markersButton, bool overlayButton) {
  HeaderPlaces p;
  p.footLeft = width;
  // Under the time axis's numbers, over the window's last pixels; right to left.
  const int top = bottom + 20;
  int right = width - 4;
  const auto foot = [&](const rt::Rect& r) {
    const rt::Rect placed = onFoot(r, right, top);
    right = placed.left - 4;
    p.footLeft = placed.left;
    return placed;
  };
  if (overlayButton) p.overlay = width >= kOverlayWidth ? kOverlay : foot(kOverlay);
  if (markersButton) p.markers = width >= kMarkersWidth ? kMarkers : foot(kMarkers);
  if (width >= kBlockWidth) {
    p.blockCaption = kCaption, p.blockReadout = kReadout;
  } else {
    p.blockReadout = foot(kReadout);
    right += 2;
    p.blockCaption = foot(kCaption);
  }
  return p;
}

HeaderPlaces headerPlacesOf(int f) {
  if (f < 0 || f >= kMaxOpenFiles) return headerPlaces(ScreenWidth, BottomOfPlotArea, false, false);
  int chosen = 0;
  for (int c = 1; c <= nChannels[f] && c <= kMaxChannels; ++c) chosen += overlayFlag(f, 1, c) != 0;
  return headerPlaces(ScreenWidth, BottomOfPlotArea, FileSHORTS[f][kMarkerCountWord] > 0, FileSHORTS[f][kViewModeWord] == 0 && chosen >= 2);
}

}  // namespace qv
