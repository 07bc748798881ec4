#include "plot/window_name.h"

#include "core/filetable.h"
#include "core/menu_state.h"
#include "core/text_format.h"
#include "plot/draw_support.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

std::string plot::singleViewTitle(int f, int32_t visible) {
  const int16_t nch = nChannels[f];
  std::string t = "File" + rt::PSstrLong(f + 1) + ": '" + FileName[f] + "' (" + rt::PSstrLong(nch) + " channel" +
                  (nch >= 2 ? "s, " : ", ") + plot::caseCountText(nCases[f]) + " samples";
  if (ScreenWidth > 1000 && FileSHORTS[f][kCompressedWord] && visible > ScreenWidth) {
    const std::string fold = StringFormatter(float(double(visible) / ScreenWidth));
    t += ";  compressed" + fold.substr(0, 6) + "-fold";
  }
  return t + " ) ";
}

// The strips take the single view's wording: the title names the file by its number in the
// Window menu whatever the view.
std::string plot::multiViewTitle(int f) {
  return singleViewTitle(f, FileSHORTS[f][kZoomedWord] != 0 ? zoomright[f] - zoomleft[f] : nCases[f]);
}

// After a Save As the title names the file anew in the wording its view draws it with, so that
// it reads the same before and after the next redraw.
void RestoreWindowName() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  if (rt::windowExists(1000 + f)) {
    const int32_t visible = FileSHORTS[f][kZoomedWord] != 0 ? zoomright[f] - zoomleft[f] : nCases[f];
    rt::setWindowTitle(1000 + f, FileSHORTS[f][kViewModeWord] != 0 ? plot::multiViewTitle(f) : plot::singleViewTitle(f, visible));
  }
  RetitleCommentsWindow();
  FIxWINDOWSmenu();
  WindowsMenuCheckmark(int16_t(f + 1));
}

}  // namespace qv
