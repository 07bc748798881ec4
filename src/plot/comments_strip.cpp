// The comment strip: a window under the plot showing the comment text of the file.
#include <algorithm>

#include "core/filetable.h"
#include "core/prefs.h"
#include "core/text_format.h"
#include "plot/draw_support.h"
#include "plot/plot.h"
#include "runtime/events.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Window number of the comment strip; every function here opens, retitles or closes only this
// window.
constexpr int kCommentWindow = 3;
constexpr int kCommentView = 1;
constexpr int kStripHeight = 90;

// The title depends on kPrefShowComments: set gives "file  '<name> '", clear gives "COMMENTS for
// '<name> '".
std::string commentsTitle(int f) {
  return (prefsArray[kPrefShowComments] ? "file  '" : "COMMENTS for  '") + FileName[f] + " '";
}

}  // namespace

void RetitleCommentsWindow() {
  const int f = TheFileInUse;
  // Only retitles a strip that already exists; it never opens one.
  if (slotIsOpen(f) && rt::windowExists(kCommentWindow)) rt::setWindowTitle(kCommentWindow, commentsTitle(f));
}

void BuildScrollingCOMMENTSWindow() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  // The strip is closed and reopened so that it always matches the plot window's current position
  // and width.
  rt::closeWindow(kCommentWindow);
  // The strip is placed by the plot window 1000 + f: 331 pixels in from its left edge and 30
  // pixels below its bottom.
  const rt::Rect plotRect = rt::windowContentRect(1000 + f);
  const int left = plotRect.left + 331;
  const int top = plotRect.bottom + 30;
  // The plot width minus 331, with 300 as the minimum: an 800-wide plot gives 469, and a 500-wide
  // plot gives 169, raised to 300.
  const int width = std::max(300, plotRect.width() - 331);
  rt::openWindow(kCommentWindow, commentsTitle(f), {left, top, left + width, top + kStripHeight}, rt::kDocumentWindowClass,
                 rt::kAttrCloseBox | rt::kAttrBeside);
  rt::FBTextView(kCommentView, {0, 0, width, kStripHeight}, false);
  TxtViewSetMargins(kCommentView, 8, 0, 0, 0);
  TextViewSetTextFromMyContainer(kCommentView);
  // Windows 2 and 2002, when open, are brought back in front of the new strip.
  for (int w : {2, 2002})
    if (rt::windowExists(w)) rt::bringWindowForward(w);
  rt::refreshPump();
}

void DRAWCOMMENTS() {
  const int f = TheFileInUse;
  // Nothing is drawn while kPrefShowComments is set.
  if (!slotIsOpen(f) || prefsArray[kPrefShowComments]) return;
  if (rt::windowExists(1000 + f)) rt::setOutputWindow(1000 + f);
  BuildScrollingCOMMENTSWindow();
  // The plot stays the window the user works in.
  if (rt::windowExists(1000 + f)) {
    rt::bringWindowForward(1000 + f);
    for (int w : {2, 2002})
      if (rt::windowExists(w)) rt::bringWindowForward(w);
    rt::setOutputWindow(1000 + f);
  }
}

}  // namespace qv
