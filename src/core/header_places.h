#pragma once
// Where the plot window's header line puts its block readout and the markers' and overlay's
// buttons. Each has its place along the header from a width on (832, 952 and 1031 pixels); in a
// narrower window (a small screen, a large scale) those without room there go to the foot row,
// under the time axis at the right, so that none is lost. The page slider ends before them.
#include "runtime/geometry.h"

namespace qv {

struct HeaderPlaces {
  rt::Rect blockCaption, blockReadout;  // the "block:" caption and field 17
  rt::Rect markers, overlay;            // buttons 332 and 444; empty when not shown
  int footLeft = 0;                     // left end of the foot row's items; the width when it holds none
};

// For a window `width` pixels wide whose plot area ends at `bottom`, with or without the
// markers' and the overlay's buttons.
HeaderPlaces headerPlaces(int width, int bottom, bool markersButton, bool overlayButton);
// The same for the plot window of slot f as it stands: ScreenWidth, BottomOfPlotArea, a marker
// button while the file has markers, an overlay button while its single view overlays two or
// more channels.
HeaderPlaces headerPlacesOf(int f);

}  // namespace qv
