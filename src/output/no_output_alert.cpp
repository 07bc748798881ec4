// The alert of a report asked for while no destination is open.
#include "core/colors.h"
#include "core/event_state.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/warning.h"
#include "output/output.h"
#include "runtime/clock.h"
#include "runtime/events.h"
#include "runtime/sound.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kAlertWindow = kWarningWindow;
constexpr int kFlashes = 11;
constexpr uint32_t kFlashTicks = 3;  // 50 ms

// Every key is the alert's: any of them ends it.
bool anyKey(int) { return true; }

// Until a key, a click (in the alert or another window, however short), the close box, or the
// mouse button held down as the alert comes up.
void waitForAnyInput() {
  SavedHandlers saved;
  installModalHandlers();
  rt::setHandler(rt::Vector::Mouse, DoMouse);
  for (;;) {
    const auto [a, id] = takeAction(kAlertWindow, [] { return rt::Button(); }, anyKey);
    if (a == kActionNone || a == kActionButton || a == kActionWindowClick || a == kActionCloseBox || a == kActionKey ||
        a == kActionMouseClick)
      return;
  }
}

}  // namespace

void NoOutputPortAlert() {
  rt::playSound("brrrp.mp3");
  const int remembered = rt::frontWindow();
  BuildWINDOW(kAlertWindow, "Output Port Alert", 300, 200, 760, 340, 5);
  WARNINGSTRIPES(1, 10, 33, 6);
  DrawIcon(129, 22, 70);
  SetTextStyle(KestrixFont, 13, 0);
  rt::foreColor(RGBblack);
  PrintAt(66, 34, "Choose a destination from the ' Send results to '");
  PrintAt(66, 52, "option in the  'File ' MENU.");
  SetTextStyle(1, 10, 0);
  PrintAt(66, 122, "click to continue...");
  if (prefsArray[kPrefSoundLevel]) rt::playSound("brrrp.mp3");

  // The warning flashes and ends red.
  SetTextStyle(KestrixFont, 18, 0);
  for (int pass = 1; pass <= kFlashes; ++pass) {
    rt::foreColor(pass % 2 ? RGBred : LightGray);
    PrintAt(66, 92, "No output device selected!");
    rt::flushWindow(kAlertWindow);
    rt::waitUntilTick(rt::TickCount() + kFlashTicks);
  }
  rt::foreColor(RGBblack);

  waitForAnyInput();
  rt::closeWindow(kAlertWindow);
  if (remembered && rt::windowExists(remembered)) rt::bringWindowForward(remembered);
  rt::FlushEvents();
}

}  // namespace qv
