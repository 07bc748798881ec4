/*
 * Makes the pointer an image, the plain cross, or a cross image on a dark plot background, and
 * keeps the window system answering during long loops.
 */
#include "core/cursors.h"

#include "core/colors.h"
#include "core/prefs.h"
#include "runtime/events.h"
#include "runtime/windows.h"

namespace qv {

void ChangeCursor(const std::string& imageName) { rt::setImageCursor(imageName, 6, 6); }

void KillSpinningCursor() { rt::keepResponsive(); }

void SetCrossCursor() {
  rt::setCursor(rt::Cursor::Cross);
  // The background counts as dark only when all three of its color components are at most 16999.
  const bool dark = plotBackColor.red <= 16999 && plotBackColor.green <= 16999 && plotBackColor.blue <= 16999;
  if (prefsArray[kPrefCrossCursor] == 1 && dark) ChangeCursor("NewCrossCursor.png");
}

}  // namespace qv
