/*
 * Shows the About window, with logo, text fields and three buttons, animates flies over its
 * picture and waits for the user to close it; a second window lists the program's capacity limits.
 * AboutQuorvelant builds the window, installs the dialog and mouse handlers, then polls takeAction
 * with a pass that steps the flies and ends the wait when the window loses the front or the mouse
 * is down. aboutPicture both draws the window and is handed to SetFlyStage. ShowMoreInfo installs
 * the same two handlers itself, and installAboutHandlers runs again after it returns.
 */
#include "app/about.h"

#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/images.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "core/splash.h"
#include "core/text_constants.h"
#include "runtime/app.h"
#include "runtime/clock.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/sound.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Fly steps are spaced by at least this many ticks, counted from the tick after the last step.
constexpr int kFlyStepTicks = 3;

void aboutPicture() {
  rt::eraseRect({0, 0, 300, 310});
  DrawStagePicture("DUdoderi", "QVlogo.gif", {88, 10, 208, 140});
  SetTextStyle(KestrixFont, 28, 0);
  rt::foreColor(RGBblack);
  PrintAt(78, 165, "Quorvelant");
}

// Each field gets a light grey background, 0xECEC in every component, and the Kestrix font at the
// given size.
void staticText(int id, const std::string& text, rt::Rect r, rt::RGB color, int size) {
  rt::FBEditField(id, text, r, 7, 1);
  rt::setEditColors(id, color, {0xECEC, 0xECEC, 0xECEC});
  rt::setEditFont(id, KestrixFont, size, 0);
}

void buildAbout() {
  BuildWINDOW(kAboutWindow, "About Quorvelant...", 150, 66, 450, 456, 6);
  aboutPicture();
  staticText(2, "Build date: " + version, {20, 178, 280, 196}, RGBblue, 12);
  staticText(3, copyright + " The Quorvelant developers", {10, 212, 290, 228}, RGBblack, 11);
  staticText(5, "Provided as it is, without warranty of any kind:", {10, 236, 290, 252}, RGBblack, 11);
  staticText(6, "check every result against your own judgement.", {10, 254, 290, 270}, RGBblack, 11);
  rt::FBButton(20, 1, "More Info...", {20, 318, 140, 340}, 1);
  rt::FBButton(22, 1, "Close", {160, 318, 280, 340}, 1);
  rt::FBButton(21, 1, "About the logon images...", {20, 352, 280, 374}, 1);
  HelpSubject = 270;
}

void installAboutHandlers() {
  rt::setHandler(rt::Vector::Dialog, DoDIALOG);
  rt::setHandler(rt::Vector::Mouse, DoMouse);
}

}  // namespace

void AboutQuorvelant() {
  buildAbout();
  installAboutHandlers();
  rt::setCursor(rt::Cursor::Arrow);
  SetFlyStage(1, kAboutWindow, aboutPicture);
  StartTheFlies(1);
  if (prefsArray[kPrefSoundLevel]) rt::playSound("piiing.mp3");
  // Started at tick 1000, the flies first move at tick 1003 or later.
  uint32_t nextStep = rt::TickCount() + kFlyStepTicks;
  // The flies move on between events; the window goes when another comes in front or the
  // mouse is pressed.
  const auto pass = [&nextStep] {
    if (rt::TickCount() >= nextStep) {
      MoveTheFlies(1);
      nextStep = rt::TickCount() + kFlyStepTicks;
    }
    // True ends takeAction's wait, so the loop below sees the lost front or the pressed button and
    // breaks.
    return rt::frontWindow() != kAboutWindow || rt::Button();
  };
  for (;;) {
    const auto [a, id] = takeAction(kAboutWindow, pass);
    if (a == kActionButton && id == 20) {
      ShowMoreInfo();
      installAboutHandlers();
    } else if (a == kActionButton && id == 21) {
      OpenHelpBook();
    }
    // Buttons 20 and 21 keep the window open. Losing the front, the close box, Close (22), a mouse
    // click or a held button ends it.
    if (rt::frontWindow() != kAboutWindow || (a == kActionCloseBox && id == kAboutWindow) ||
        (a == kActionButton && id == 22) || a == kActionMouseClick || rt::Button())
      break;
  }
  // The flies stop before both the About window and the fly window close.
  StopTheFlies();
  rt::closeWindow(kAboutWindow);
  rt::closeWindow(kFlyWindow);
  wsst();
}

void ShowMoreInfo() {
  BuildWINDOW(kMoreInfoWindow, "More About Quorvelant...", 170, 75, 476, 480, 6);
  DrawThisImage(CreateCGImageFromBundleResource("DUdoderi", "QVlogo.gif"), 88, 10, 208, 140);
  rt::foreColor(RGBblack);
  SetTextStyle(KestrixFont, 13, 0);
  PrintAt(35, 165, "Program capacity limits");
  PrintAt(70, 185, "Open files: " + rt::PSstrLong(kMaxOpenFiles));
  PrintAt(70, 205, "Channels per file:  " + rt::PSstrLong(kMaxChannels));
  PrintAt(70, 225, "Cases per channel: " + rt::PSstr(6.1) + " million");
  SetTextStyle(KestrixFont, 11, 0);
  PrintAt(70, 245, "practical limit: ~6 million X 30 channels");
  SetTextStyle(KestrixFont, 13, 0);
  PrintAt(35, 282, "Limits per file");
  PrintAt(70, 302, "Markers: " + rt::PSusing("###,###", kMaxMarkers));
  PrintAt(70, 322, "On-line notes: " + rt::PSstrLong(300));
  SetTextStyle(KestrixFont, 11, 0);
  PrintAt(25, 356, "Running on " + rt::systemDescription());
  rt::FBButton(1, 1, "Close", {113, 372, 193, 394}, 4);
  rt::setHandler(rt::Vector::Dialog, DoDIALOG);
  rt::setHandler(rt::Vector::Mouse, DoMouse);
  for (;;) {
    const auto [a, id] = takeAction(kMoreInfoWindow, [] { return rt::Button(); });
    // Any button ends this window, as do its close box and a press of the mouse.
    if (a == kActionButton || (a == kActionCloseBox && id == kMoreInfoWindow) || rt::Button()) break;
  }
  rt::closeWindow(kMoreInfoWindow);
  // Without this, the About loop would find another window in front and end at once.
  rt::bringWindowForward(kAboutWindow);
}

}  // namespace qv
