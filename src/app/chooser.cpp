#include "app/chooser.h"

#include <optional>
#include <utility>
#include <vector>

#include "app/dispatcher.h"
#include "calculators/commands.h"
#include "app/about.h"
#include "core/colors.h"
#include "core/commands.h"
#include "core/event_state.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/menu_gate.h"
#include "app/menu_bar.h"
#include "core/images.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "core/text_constants.h"
#include "core/open_rules.h"
#include "formats/open_requests.h"
#include "runtime/app.h"
#include "runtime/events.h"
#include "runtime/menus.h"
#include "runtime/windows.h"
#include "scripts/commands.h"

namespace qv {


namespace {

// The chooser takes what noMENU leaves of a pick: the menus it leaves on are its own (the file
// menus are off while it waits).
void chooserMenu() { noMENU(); }
[[maybe_unused]] const bool kChooserKeeps = menuHandlerOfTheShell(chooserMenu);

// Where the chooser places the button of each request (open_requests.h); a merge takes neither
// a text to import nor any file.
struct RequestButton {
  int16_t id;
  rt::Rect rect;
  int16_t look;  // 4 the outlined button
  bool whenMerging;
};
constexpr RequestButton kRequestButtons[] = {
    {1, {10, 90, 120, 110}, 4, true},
    {4, {130, 90, 330, 110}, 1, true},
    {6, {130, 115, 330, 135}, 1, false},
    {3, {348, 90, 427, 110}, 1, false},
};

void buildRequestButtons() {
  for (const OpenRequest& r : openRequests()) {
    for (const RequestButton& b : kRequestButtons)
      if (b.id == r.chooserButton && (MergeThisFile == 0 || b.whenMerging))
        rt::FBButton(b.id, 1, r.chooserLabel, b.rect, b.look);
  }
}

const OpenRequest* requestOfButton(int16_t button) {
  for (const OpenRequest& r : openRequests())
    if (button != 0 && r.chooserButton == button) return &r;
  return nullptr;
}

void installChooserHandlers() {
  rt::setHandler(rt::Vector::Dialog, DoDIALOG);
  rt::setHandler(rt::Vector::Mouse, noMOUSE);
  rt::setHandler(rt::Vector::Menu, chooserMenu);
  rt::setHandler(rt::Vector::Edit, CHECKRETURN);
}

// The file menus are off while the chooser waits; the Script menu stays on where loading a
// script is allowed (its other items do nothing here). Each comes back as it was.
class FileMenusOff {
 public:
  explicit FileMenusOff(uint16_t scriptsAllowed) {
    for (int16_t m : {kFileMenu, kEditMenu, kAnalyzeMenu, kViewMenu, kScriptMenu})
      if (rt::menuExists(m) && !(m == kScriptMenu && scriptsAllowed)) {
        was_.push_back({m, rt::menuEnabled(m)});
        FBMenu(m, 0, 0);
      }
  }
  ~FileMenusOff() {
    for (auto [m, on] : was_)
      if (rt::menuExists(m)) FBMenu(m, 0, on ? 1 : 0);
  }
  FileMenusOff(const FileMenusOff&) = delete;
  FileMenusOff& operator=(const FileMenusOff&) = delete;

 private:
  std::vector<std::pair<int16_t, bool>> was_;
};

void bringBack(uint16_t withSable) {
  if (!rt::windowExists(kChooserWindow)) return;
  rt::bringWindowForward(kChooserWindow);
  rt::setOutputWindow(kChooserWindow);
  DrawFileTypeIcons(withSable);
}

// The menu choices the chooser lets through while it waits.
void handleMenuPick(uint16_t startup, uint16_t scriptsAllowed) {
  const int16_t menu = MenuIDENTIFIER, item = MenuItem;
  if (menu == kSpecialMenu) {
    RunCalculator(uint16_t(item));
  } else if (isCommand(menu, item, Cmd::About)) {
    AboutQuorvelant();
  } else if (isCommand(menu, item, Cmd::LoadScript) && scriptsAllowed) {
    LoadScriptFromFile();
    bringBack(0);
  } else if (menu == kHelpMenu) {
    if (isCommand(menu, item, Cmd::HelpBook)) HelpSubject = commandRow(Cmd::HelpBook).help;
    HelpMenuPick(item);
  }
  // A tool opened from here left its own handlers and may have covered the chooser.
  installChooserHandlers();
  if (startup) bringBack(1);
  rt::FlushEvents();
  action = eventID = 0;
}

}  // namespace

void DrawFileTypeIcons(uint16_t withSable) {
  DrawThisImage(CreateCGImageFromBundleResource("DUdoderi", "SCCF.gif"), 150, 5, 236, 84);
  DrawThisImage(CreateCGImageFromBundleResource("DUdoderi", "KSTX.gif"), 32, 2, 105, 84);
  if (MergeThisFile == 0)
    DrawThisImage(CreateCGImageFromBundleResource("DUdoderi", "CSVicon.png"), 354, 5, 424, 83);
  if (withSable)
    DrawThisImage(CreateCGImageFromBundleResource("DUdoderi", "ExpeDataIcon.png"), 255, 5, 322, 84);
}

void SelectFileTYPE(uint16_t startup, int16_t left, int16_t top, uint16_t ask, uint16_t scriptsAllowed) {
  eventID = 1;
  action = 0;
  // Picks that an earlier tool window ignored (Preferences among them) are not this window's:
  // they would end it, or be taken for a pick here and eat the user's first click.
  prefsArray[kPrefStartupAsksPrefs] = 0;
  MenuIDENTIFIER = MenuItem = 0;
  if (ask && OpenAsk == 0) {
    TypeOfFile = kOpenOwnFile;
    return;
  }
  const int16_t l = int16_t(left + (prefsArray[kPrefToolBarPosition] ? -35 : -65));
  const int16_t t = int16_t(top + 15);
  BuildWINDOW(kChooserWindow, " Select the Type of File to Load:", l, t, int16_t(l + 535),
              int16_t(t + (startup ? 189 : 155)), 262);
  rt::windowShowsMenuBar(kChooserWindow, true);
  wsst();
  DrawFileTypeIcons(1);
  buildRequestButtons();
  rt::FBButton(7, 1, "?", {460, 115, 500, 135}, 1);
  if (startup) rt::FBButton(5, 1, "Quit", {450, 90, 510, 110}, 1);
  else rt::FBButton(5, 1, "Cancel", {444, 90, 510, 110}, 1);
  if (startup) {
    ColorSet();
    SetTextStyle(KestrixFont, 15, 0);
    rt::foreColor(RGBblack);
    PrintAt(35, 161, bullet + "  You can use 'Special' menu calculators without loading a file");
  }
  std::optional<FileMenusOff> menusOff(std::in_place, scriptsAllowed);
  installChooserHandlers();

  // Besides a click or key: the preferences asked for, documents handed over, Quit, a menu pick.
  int passes = 0;
  const auto pending = [&passes, startup] {
    ++passes;
    return prefsArray[kPrefStartupAsksPrefs] == 3 || (startup && FileHasBeenClicked) || gQuitPending ||
           MenuIDENTIFIER != 0;
  };
  bool done = false;
  while (!done) {
    const auto [a, id] = takeAction(kChooserWindow, pending);
    // Ended at its first pass by something other than an event of its own, the chooser leaves
    // eventID as it set it on entry (start-up reads it).
    if (passes == 1 && a == kActionNone) eventID = 1;
    if (prefsArray[kPrefStartupAsksPrefs] == 3) break;
    // Documents handed over while the first file is chosen are that file: start-up opens them.
    if (startup && FileHasBeenClicked) {
      TypeOfFile = kOpenRefused;
      break;
    }
    if (gQuitPending) {
      // The menu's Quit acts as the Quit button at start-up (nothing is open yet) and as
      // Cancel elsewhere, where the main loop then takes the Quit road with its questions.
      if (startup) {
        rt::closeWindow(kChooserWindow);
        rt::exitProgram(0);
      }
      TypeOfFile = kOpenRefused;
      break;
    }
    if (MenuIDENTIFIER != 0) handleMenuPick(startup, scriptsAllowed);
    if (startup && rt::frontWindow() != kChooserWindow) rt::bringWindowForward(kChooserWindow);
    MenuIDENTIFIER = MenuItem = 0;
    int16_t button = a == kActionButton ? int16_t(id) : 0;
    if (a == kActionCloseBox && id == kChooserWindow) button = 5;  // the close box and Escape: Cancel (Quit at start-up)
    if (const OpenRequest* request = requestOfButton(button)) {
      TypeOfFile = request->type;
      done = true;
      continue;
    }
    switch (button) {
      case 5:
        if (startup) {
          rt::closeWindow(kChooserWindow);
          rt::exitProgram(0);
        }
        TypeOfFile = kOpenRefused;
        done = true;
        break;
      case 7:
        HelpSubject = 279;
        OpenHelpBook();
        bringBack(1);
        rt::FlushEvents();
        break;
      default: break;
    }
  }
  rt::closeWindow(kChooserWindow);
  menusOff.reset();
  // Only start-up shows the chooser again after the preferences; elsewhere the choice ends
  // as Cancel does, and the preferences open here since no caller would open them.
  if (!startup && prefsArray[kPrefStartupAsksPrefs] == 3) {
    prefsArray[kPrefStartupAsksPrefs] = 0;
    TypeOfFile = kOpenRefused;
    SETPREFERENCES();
  }
}

}  // namespace qv
