/*
 * Maps help subject numbers to page files under the help folder and shows them in one help window
 * that is built on first use and reused afterwards. HelpMenuPick turns a Help-menu item into a
 * command through the command table and acts on it. The two menu handlers copy the runtime's
 * current menu pick into the shared MenuIDENTIFIER and MenuItem globals. They act at once on the
 * Help menu (and, for tool windows, the Special menu), and leave other picks for the main loop.
 * LaunchAddress builds the three outside addresses, and LSLaunchURL hands them to the desktop.
 */
#include "core/help.h"

#include <algorithm>

#include "core/screen_place.h"

#include <map>

#include "core/command_table.h"
#include "core/event_state.h"
#include "core/menus.h"
#include "core/sounds.h"
#include "runtime/app.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/menus.h"
#include "runtime/panels.h"
#include "runtime/windows.h"
#include "core/script_state.h"
#include "core/shell_hooks.h"

#ifndef QV_MAKER_WEB_URL
#define QV_MAKER_WEB_URL ""
#endif
#ifndef QV_MAKER_MAIL
#define QV_MAKER_MAIL ""
#endif

namespace qv {

// Starts at 1, the general page; tool windows overwrite it as they open, and OpenHelpBook reads
// it.
int16_t HelpSubject = 1;

namespace {

// Built once on the first call as a function-local static and returned by reference. Numbers not
// listed have no page. Paths are relative to the help folder: a few sit at its top level, most
// under HelpFiles/.
const std::map<int, const char*>& subjectTable() {
  static const std::map<int, const char*> t = {
      {1, "Quorvelant help.html"},
      {128, "HelpFiles/QVX general.html"},
      {129, "HelpFiles/QVFILEmenu.html"},
      {130, "QVeditmenu.html"},
      {131, "analysismenu.html"},
      {132, "QVviewmenu.html"},
      {133, "QVscripts.html"},
      {134, "HelpFiles/QVSPECIAL.html"},
      {136, "HelpFiles/RESPIROMETRYmenu.html"},
      {137, "HelpFiles/VCO2 compensation.html"},
      {138, "HelpFiles/lag.html"},
      {139, "HelpFiles/blockwidth.html"},
      {140, "HelpFiles/VO2 compensation.html"},
      {141, "HelpFiles/reArrange.html"},
      {143, "HelpFiles/general allometry.html"},
      {144, "HelpFiles/channels.html"},
      {150, "HelpFiles/allometry.html"},
      {177, "HelpFiles/breakpoint.html"},
      {178, "HelpFiles/smoothing.html"},
      {179, "HelpFiles/transforms.html"},
      {180, "HelpFiles/compact.html"},
      {181, "HelpFiles/removeRefs.html"},
      {182, "HelpFiles/removeSpikes.html"},
      {183, "HelpFiles/integrateDerive.html"},
      {184, "HelpFiles/baseline.html"},
      {185, "HelpFiles/runningaverage.html"},
      {186, "HelpFiles/basic stats.html"},
      {187, "HelpFiles/minmaxlevel.html"},
      {188, "HelpFiles/integrateBlock.html"},
      {189, "HelpFiles/waveform.html"},
      {190, "HelpFiles/time series.html"},
      {191, "HelpFiles/FFT.html"},
      {192, "HelpFiles/time slope.html"},
      {193, "HelpFiles/regression.html"},
      {194, "HelpFiles/asymptote.html"},
      {195, "HelpFiles/polynomial.html"},
      {196, "HelpFiles/time event counting.html"},
      {197, "HelpFiles/water VO2.html"},
      {198, "HelpFiles/effective volume.html"},
      {199, "HelpFiles/gas exchange.html"},
      {200, "HelpFiles/constant volume.html"},
      {202, "HelpFiles/stepped sampling.html"},
      {203, "HelpFiles/tab file options.html"},
      {204, "HelpFiles/SPECIALmath.html"},
      {205, "HelpFiles/SPECIALstp.html"},
      {206, "HelpFiles/SPECIALaltitude.html"},
      {207, "HelpFiles/SPECIALmetabolism.html"},
      {209, "HelpFiles/FILEplot.html"},
      {210, "HelpFiles/FILEscreenimage.html"},
      {211, "HelpFiles/FILEprinting.html"},
      {212, "HelpFiles/QVmenu.html"},
      {213, "HelpFiles/EDITbasics.html"},
      {214, "HelpFiles/EDITremove.html"},
      {215, "HelpFiles/RESPIROMETRYgeneral.html"},
      {216, "HelpFiles/RESPIROMETRYVO2.html"},
      {217, "HelpFiles/RESPIROMETRYVCO2.html"},
      {218, "HelpFiles/RESPIROMETRYEWL.html"},
      {219, "HelpFiles/RESPIROMETRYwater.html"},
      {220, "HelpFiles/RESPIROMETRYutilities.html"},
      {222, "HelpFiles/ANALYZEfundamentals.html"},
      {223, "HelpFiles/VIEWmarkers.html"},
      {224, "HelpFiles/VIEWscaling.html"},
      {225, "HelpFiles/VIEWoverlay.html"},
      {226, "HelpFiles/VIEWmultichan.html"},
      {227, "HelpFiles/VIEWreadouts.html"},
      {228, "HelpFiles/data file formats.html"},
      {229, "HelpFiles/SCRIPT overview.html"},
      {230, "HelpFiles/SCRIPTmenu.html"},
      {231, "HelpFiles/periodicity test.html"},
      {232, "HelpFiles/crop warning.html"},
      {233, "HelpFiles/cross-channel index.html"},
      {234, "HelpFiles/ASCIIfiles.html"},
      {235, "HelpFiles/closed-system resp.html"},
      {236, "HelpFiles/ventilation.html"},
      {237, "HelpFiles/metabolic allometry.html"},
      {238, "HelpFiles/expEval.html"},
      {239, "HelpFiles/custom transforms.html"},
      {240, "HelpFiles/time scale adjustment.html"},
      {241, "HelpFiles/time scale adjustment 2.html"},
      {242, "HelpFiles/Plot area.html"},
      {243, "HelpFiles/GasExchangeNotes.html"},
      {244, "HelpFiles/TregCosts.html"},
      {245, "HelpFiles/TregCostsOptions.html"},
      {246, "HelpFiles/TregCostFromSpreadsheet.html"},
      {247, "HelpFiles/suncycle.html"},
      {248, "HelpFiles/SPECIALpO2.html"},
      {249, "HelpFiles/SPECIALq10.html"},
      {250, "HelpFiles/FlowConfigurations.html"},
      {251, "HelpFiles/Respirometry1.html"},
      {252, "HelpFiles/RespirometryCO2comp.html"},
      {253, "HelpFiles/RespirometryFinish.html"},
      {254, "HelpFiles/RespirometryWaterComp.html"},
      {255, "HelpFiles/expEval.html"},
      {256, "HelpFiles/TregOptions.html"},
      {257, "HelpFiles/trim.html"},
      {258, "HelpFiles/spikeInteractive.html"},
      {259, "HelpFiles/convection.html"},
      {260, "HelpFiles/TregRejectionCriteria.html"},
      {261, "HelpFiles/prefsAppearance.html"},
      {262, "HelpFiles/prefsFiles.html"},
      {263, "HelpFiles/prefsFonts.html"},
      {264, "HelpFiles/prefsOperations.html"},
      {265, "HelpFiles/screenColors.html"},
      {266, "HelpFiles/toolbarKey.html"},
      {267, "HelpFiles/expEvalTransform.html"},
      {268, "HelpFiles/worldMap.html"},
      {269, "HelpFiles/SPECIALwashout.html"},
      {270, "HelpFiles/LogonImages.html"},
      {271, "HelpFiles/AltitudePressure.html"},
      {272, "HelpFiles/AltitudeSimulation.html"},
      {273, "HelpFiles/Unitconvert.html"},
      {274, "HelpFiles/time series 2.html"},
      {275, "HelpFiles/highASCII.html"},
      {276, "HelpFiles/SimpleRegression.html"},
      {277, "HelpFiles/EditWindow.html"},
      {278, "HelpFiles/SensorHumidityCompensation.html"},
      {279, "HelpFiles/FileTypes.html"},
      {280, "HelpFiles/ExpressionTransforms.html"},
      {287, "HelpFiles/WaterLosscomp.html"},
  };
  return t;
}

// Shows a page in the help window, which stays open beside whatever the user is doing: a window
// apart, as another program's, so that a click into it never ends the loop of the window it was
// opened from; it is not kept over the others.
// The page is shown from its file, so that its links to other pages and places, and its
// pictures, work inside the window.
void showHelpPage(const std::string& relativePath) {
  // The window that was receiving drawing; it is put back at the end so the caller keeps drawing
  // where it was.
  const int saved = rt::outputWindow();
  // The window and its text view are built only once; later calls just load another page into the
  // existing view.
  if (!rt::windowExists(kHelpWindow)) {
    // 640 x 600, or what a small screen (a large scale) has room for: the page scrolls.
    const rt::Rect screen = rt::screenRect();
    const rt::Margins m = rt::frameMargins(rt::kDocumentWindowClass);
    // Example: a 1024-pixel screen with no frame margins gives 1016, cut to 640; a usable width of
    // 300 gives 292, raised to 320 even though that no longer fits.
    const int width = std::clamp(screen.width() - m.left - m.right - 8, 320, 640);
    const int height = std::clamp(screen.height() - m.top - m.bottom - 8, 200, 600);
    // The 220,70 corner is where it asks to go; placeOnScreen moves the rectangle so that it lies
    // on the screen.
    rt::openWindow(kHelpWindow, "Quorvelant Help", placeOnScreen({220, 70, 220 + width, 70 + height}, screen),
                   rt::kDocumentWindowClass, rt::kAttrCloseBox | rt::kAttrApart);
    // The text view fills the whole content area, from 0,0 to the window's width and height.
    rt::FBTextView(kHelpView, {0, 0, width, height}, false);
  }
  // The text-view calls address the output window, so the help window must be made current before
  // the page is loaded.
  rt::setOutputWindow(kHelpWindow);
  // When the page file cannot be shown from the installed resources, a short notice naming the
  // path is shown instead of an empty window.
  if (!rt::textViewShowFile(kHelpView, rt::resourcePath("help", relativePath)))
    rt::textViewSetHtml(kHelpView, "<h2>Help</h2><p>The help page \u201C" + relativePath +
                                       "\u201D is missing from this installation.</p>");
  // The person asked for the page: it comes in front with the keyboard (Escape closes it).
  rt::bringWindowForward(kHelpWindow);
  // The saved window may have closed in the meantime; then the output window stays on the help
  // window.
  if (rt::windowExists(saved)) rt::setOutputWindow(saved);
}

}  // namespace

// An unknown subject gives an empty string, which callers take to mean there is no page.
std::string HelpPagePath(int subject) {
  auto it = subjectTable().find(subject);
  return it == subjectTable().end() ? std::string() : std::string(it->second);
}

void OpenHelpBook() {
  // Subjects outside 1 to 287 open nothing, and so do numbers inside that range that have no table
  // entry.
  if (HelpSubject < 1 || HelpSubject > 287) return;
  std::string page = HelpPagePath(HelpSubject);
  if (!page.empty()) showHelpPage(page);
}

std::string_view MakerWebAddress() { return QV_MAKER_WEB_URL; }
std::string_view MakerMailAddress() { return QV_MAKER_MAIL; }
// The US Naval Observatory's public table of one day's sunrise, sunset and twilight.
std::string_view SunrisePageAddress() { return "https://aa.usno.navy.mil/data/RS_OneDay"; }

// 1 the sunrise table, 2 the build's web address, 3 a mailto address built from the build's mail
// address with a fixed, percent-encoded subject line; any other value gives "".
std::string LaunchAddress(int16_t which) {
  switch (which) {
    case 1: return std::string(SunrisePageAddress());
    case 2: return std::string(MakerWebAddress());
    case 3:
      // Without a mail address, no mailto address is built, so the mail item opens nothing.
      if (MakerMailAddress().empty()) return {};
      return "mailto:" + std::string(MakerMailAddress()) + "?subject=Kestrix%20Quorvelant%20question";
    default: return {};
  }
}

// Returns 0 both when there is no address and when the runtime's openUrl reports failure.
int16_t LSLaunchURL(int16_t which) {
  const std::string url = LaunchAddress(which);
  if (url.empty()) return 0;
  return rt::openUrl(url) ? 1 : 0;
}

void HelpMenuPick(int16_t item) {
  // Items are looked up by menu and item in the command table, so the switch goes by command id
  // rather than by position; an item without a row does nothing.
  const CommandRow* r = commandAt(kHelpMenu, item);
  if (!r) return;
  switch (r->id) {
    case Cmd::HelpBook: OpenHelpBook(); break;
    case Cmd::ToolbarKey: {
      // Its page, whatever the subject of the window it is asked from.
      const int16_t subject = HelpSubject;
      // The row's own help subject is shown, and the saved value is then put back, so the calling
      // window's subject is unchanged afterwards.
      HelpSubject = r->help;
      OpenHelpBook();
      HelpSubject = subject;
      break;
    }
    case Cmd::MakerWebsite: LSLaunchURL(2); break;
    case Cmd::MailToMaker: LSLaunchURL(3); break;
    default: break;
  }
}

// Copies the current pick into the globals and clears MENU_or_ToolBar_PICKED. A pick in another
// menu, or one that takeQuitChoice takes, leaves MenuIDENTIFIER and MenuItem set for the caller.
void KILLSCRIPT_for_Help() {
  // The calculator's own handler, which may hand on to this one.
  const rt::Handler calculators = rt::handler(rt::Vector::Menu);
  MenuIDENTIFIER = int16_t(rt::menuNumber());
  MenuItem = int16_t(rt::menuItemNumber());
  MENU_or_ToolBar_PICKED = 0;
  // takeQuitChoice is asked first; when it returns true, the Help branch is skipped even for a
  // Help-menu pick.
  if (!takeQuitChoice(MenuIDENTIFIER, MenuItem) && MenuIDENTIFIER == kHelpMenu) {
    // Pending events are discarded before the page opens.
    rt::FlushEvents();
    HelpMenuPick(MenuItem);
    // Cleared so that the Help pick is not left pending in the globals.
    MenuIDENTIFIER = MenuItem = 0;
    // Puts back the handler read on entry; when there was none, this function installs itself.
    rt::setHandler(rt::Vector::Menu, calculators ? calculators : KILLSCRIPT_for_Help);
  }
  // Every path ends by clearing action and eventID.
  action = eventID = 0;
}

// Works like KILLSCRIPT_for_Help, with two more cases: Special-menu calculators and Load Script.
// Only a pick that no branch and no quit check takes is copied to menuidx and menuitemx, with
// MENU_or_ToolBar_PICKED set to 1.
void ShowSpecificHelpWindow() {
  // The tool's own handler, which may hand on to this one (and takes more besides).
  const rt::Handler tools = rt::handler(rt::Vector::Menu);
  const int16_t menu = int16_t(rt::menuNumber()), item = int16_t(rt::menuItemNumber());
  MenuIDENTIFIER = menu;
  MenuItem = item;
  MENU_or_ToolBar_PICKED = 0;
  if (menu == kSpecialMenu) {
    // runCalculator is an optional hook; when it is unset, a Special pick only puts the handler
    // back.
    if (hooks::runCalculator) hooks::runCalculator(item);
    // The calculator installed its own handler; the tool window's comes back.
    rt::setHandler(rt::Vector::Menu, tools ? tools : ShowSpecificHelpWindow);
  } else if (menu == kHelpMenu) {
    HelpMenuPick(item);
    MenuIDENTIFIER = MenuItem = 0;
  } else if (isCommand(menu, item, Cmd::LoadScript)) {
    // Load Script stops the script that runs.
    FBMenu(Cmd::RunScriptAllFiles, 2);
    FBMenu(Cmd::RunScriptFirstManual, 1);
    RunScript = 0;
    EndBeep();
  } else if (!takeQuitChoice(menu, item)) {
    // What reaches this point is handed on through menuidx and menuitemx for the main loop to act
    // on.
    menuidx = menu;
    menuitemx = item;
    MENU_or_ToolBar_PICKED = 1;
  }
  action = eventID = 0;
}

}  // namespace qv
