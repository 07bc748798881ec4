#include "core/event_state.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/command_table.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "core/menus.h"
#include "core/menu_gate.h"
#include "core/menu_state.h"
#include "core/open_rules.h"
#include "core/prefs.h"
#include "core/script_state.h"
#include "core/shell_hooks.h"
#include "core/sounds.h"
#include "core/view_state.h"
#include "runtime/events.h"
#include "runtime/menus.h"
#include "runtime/sound.h"
#include "runtime/windows.h"

namespace qv {

namespace {

void bringForwardIfOpen(int w) {
  if (rt::windowExists(w)) rt::bringWindowForward(w);
}

// A plot window of the file in use exists and is in front.
bool plotWindowInFront() { return TheFileInUse >= 0 && rt::frontWindow() == 1000 + TheFileInUse; }

// The result windows 50-66 close at a click into them or their close box; the loop hears 55.
void closeIfResultWindow(int id) {
  if (id < 50 || id > 66) return;
  rt::closeWindow(id);
  action = 55;
  eventID = 0;
}

}  // namespace

void DoDIALOG() {
  const int kind = rt::dialogKind();
  const int id = rt::dialogId();
  action = int16_t(kind);
  eventID = int16_t(id);
  if (!(kind == 19 && id == 1)) EditFieldWasSelected = 0;

  switch (kind) {
    case 1:
      if (id != 150 && id != kPlotSlider) Click();
      if (id == 333 && TheFileInUse >= 0)
        for (int i = 1; i <= nChannels[TheFileInUse]; ++i) rt::menuSetItemState(333, i, 1);
      if (id == kPlotSlider && plotWindowInFront()) SliderEvent = 1;
      break;
    case 3:
    case 18:
      action = 3;
      BlockWindowWasMoved = id == 2 ? 1 : 0;
      closeIfResultWindow(id);
      break;
    case 4:
      // The help window is closed wherever its close box is clicked; no loop waits for it.
      if (id == kHelpWindow) {
        rt::closeWindow(id);
        action = eventID = 0;
        break;
      }
      closeIfResultWindow(id);
      break;
    case 5:
      EditFieldWasSelected = 0;
      action = eventID = 0;
      break;
    case 6:
    case 7:
    case 16:
      break;
    case 19:
      if (id == 1) {
        QV_ProcessSelected = 1;
        bringForwardIfOpen(3);
        bringForwardIfOpen(2);
        if (TheFileInUse >= 0) bringForwardIfOpen(1000 + TheFileInUse);
        bringForwardIfOpen(4);
        bringForwardIfOpen(CurrentlyActiveWindow);
      } else if (rt::windowExists(776)) {
        rt::hideWindow(776);
      }
      action = eventID = 0;
      return;
    case 20:
      if (id >= 51 && id <= 66) action = eventID = 0;
      break;
    case 21:
      prefsArray[kPrefButtonUnderPointer] = int16_t(id);
      action = eventID = 0;
      break;
    case 22:
      if (id == 3) WindowHasMoved = 1;
      // The person moved the plot window: the channel picker beside it follows.
      if (TheFileInUse >= 0 && id == 1000 + TheFileInUse) PlotWindowHasMoved = 1;
      action = eventID = 0;
      break;
    case 29:
      prefsArray[kPrefButtonUnderPointer] = -99;
      action = eventID = 0;
      break;
    case 30:
      ResizeBlockWIndow = ResizeMainWindow = ToolBarHasBeenResized = 0;
      if (TheFileInUse < 0) TheFileInUse = 0;
      if (id == 1000 + TheFileInUse) ResizeMainWindow = WindowHasBeenResized = 1;
      if (id == 2 && FileSHORTS[TheFileInUse][kBlockStateWord] == 2) WindowHasBeenResized = ResizeBlockWIndow = 1;
      if (id == kToolBarWindow) WindowHasBeenResized = ToolBarHasBeenResized = 1;
      action = eventID = 0;
      WindowHasMoved = 0;
      break;
    default:
      action = eventID = 0;
      break;
  }
  if (WindowHasMoved && BlockWindowWasMoved == 1) WindowHasMoved = 0;
}

void CHECKRETURN() {
  switch (rt::editKeyCode()) {
    case 13:
    case 3:
      action = 16;
      rt::rejectEditKey();
      break;
    case 9:
      action = 7;
      rt::rejectEditKey();
      break;
    case 30:
    case 31: rt::rejectEditKey(); break;
    case 32: action = -990; break;
    default: break;
  }
}

void CALCCHECKRETURN() {
  MathOperation = 0;
  switch (rt::editKeyCode()) {
    case 13:
    case 3:
      action = 16;
      rt::rejectEditKey();
      break;
    case '+': MathOperation = 1, rt::rejectEditKey(); break;
    case '_': MathOperation = 2, rt::rejectEditKey(); break;
    case '*': MathOperation = 3, rt::rejectEditKey(); break;
    case '/': MathOperation = 4, rt::rejectEditKey(); break;
    case '^': MathOperation = 5, rt::rejectEditKey(); break;
    default: break;
  }
}

bool takeQuitChoice(int menu, int item) {
  if (!isQuitChoice(menu, item)) return false;
  // Quitting from inside a tool would skip the unsaved-changes check: remember the request;
  // the window ends as its close box ends it and the main loop takes the Quit road once the
  // tool has returned.
  gQuitPending = true;
  return true;
}

void noMENU() {
  const int menu = rt::menuNumber(), item = rt::menuItemNumber();
  MenuIDENTIFIER = int16_t(menu);
  MenuItem = int16_t(item);
  if (takeQuitChoice(menu, item)) return;
  if (menu == kFileMenu || menu == kEditMenu) {
    if (isCommand(menu, item, Cmd::Save)) {
      action = 1;
      eventID = -99;
    } else if (isCommand(menu, item, Cmd::Preferences)) {
      prefsArray[kPrefStartupAsksPrefs] = 3;
      rt::FlushEvents();
    }
    return;
  }
  rt::FlushEvents();
}

void noMOUSE() {
  rt::FlushEvents();
  action = eventID = 0;
}

void DoMouse() {
  action = -999;
  eventID = int16_t(rt::mouseClickCount());
}

void HandleFileError() { rt::setFileError(0); }

namespace {

bool fileHasBlock() { return TheFileInUse >= 0 && FileSHORTS[TheFileInUse][kBlockStateWord] == 2; }

bool blockRule(Offered o) {
  return o == Offered::WithBlock || o == Offered::WithBlockCheckedWhenZoomed || o == Offered::WithBlockAndTwoChannels;
}

// The command's rule wants a block, or that of the submenu it is in (Time Series).
bool needsBlock(Cmd c) {
  const CommandRow& r = commandRow(c);
  if (blockRule(r.offered)) return true;
  for (const MenuRow& m : menuRows())
    if (m.menu == r.menu && m.parent != 0) return blockRule(m.offered);
  return false;
}

void set(int16_t menu, int16_t item) {
  MenuIDENTIFIER = menu;
  MenuItem = item;
}

// Queues the command as its menu item would.
void set(Cmd c) {
  const CommandRow& r = commandRow(c);
  set(r.menu, r.item);
}

// The commands the buttons of the tool bar queue; a command that needs a block (its row's
// rule) only while the file has one.
struct ButtonCommand {
  int16_t button;
  Cmd command;
};
// clang-format off
constexpr ButtonCommand kButtonCommands[] = {
    // The edits and respirometry.
    {551, Cmd::Baseline}, {552, Cmd::RemoveReferences}, {553, Cmd::LagTime}, {554, Cmd::Integrate},
    {555, Cmd::Derivative}, {556, Cmd::Smoothing}, {557, Cmd::RemoveSpikes}, {558, Cmd::InteractiveSpikes},
    {559, Cmd::VO2}, {560, Cmd::VCO2}, {561, Cmd::EWL}, {562, Cmd::StandardTransformations},
    // The analyses.
    {565, Cmd::DescriptiveStats}, {566, Cmd::Minimum}, {567, Cmd::Maximum}, {568, Cmd::IntegrateBlock},
    {569, Cmd::SlopeVsTime}, {570, Cmd::Asymptote}, {571, Cmd::FitPolynomial}, {572, Cmd::Waveform},
    {573, Cmd::BasicTimeSeries}, {574, Cmd::Regression}, {575, Cmd::TimeIntegration}, {576, Cmd::EventCounting},
    // The view and the file.
    {577, Cmd::ActiveNormalScaling}, {578, Cmd::ActiveIncludeZero}, {579, Cmd::ActiveInteractiveScaling},
    {580, Cmd::Redraw}, {581, Cmd::Overlay}, {582, Cmd::MultipleChannels}, {583, Cmd::ShowComments},
    {584, Cmd::BlockWidth}, {585, Cmd::SaveAs}, {586, Cmd::Save}, {587, Cmd::DuplicateChannel},
    {589, Cmd::ZoomIn},
};
// clang-format on

// The open, append and stack buttons ask for the file type first. Append and stack queue the
// "Append or Stack" item of the type chosen: the File menu's Open would load the file into a
// slot of its own instead of merging it.
void chooseAndOpen(int16_t id) {
  MergeThisFile = id == 563 ? 0 : 1;
  if (id != 563) appendONLY = 1;
  if (id == 596) stackONLY = 1;
  hooks::call(hooks::selectFileType, 0, 120, int16_t(BottomOfPlotArea - 90), 0, 0);
  const int t = TypeOfFile;
  if (id == 563) {
    if (t == kOpenOwnFile) set(Cmd::Open);
    else if (t == kOpenImportText) set(Cmd::ImportText);
    else if (t == kOpenSableOrOwnBinary) set(Cmd::ImportSable);
    else if (t == kOpenAnyFile) set(Cmd::ImportOwnBinary);
    else set(0, 0);
    return;
  }
  if (t == kOpenOwnFile) set(Cmd::AppendOwn);
  else if (t == kOpenSableOrOwnBinary) set(Cmd::AppendSableOrOwn);
  else if (id == 596 && t == kOpenAnyFile) set(Cmd::StackAny);
  else {
    // Nothing chosen: no merge is under way, and the next one asks how to merge again.
    set(0, 0);
    MergeThisFile = appendONLY = stackONLY = 0;
  }
}

void toggleCompressedView() {
  const int f = TheFileInUse;
  if (f < 0) return;
  if (FileSHORTS[f][kZoomedWord]) {
    FileSHORTS[f][kZoomedWord] = 0;
    FileSHORTS[f][kCompressedWord] = 0;
    hooks::call(hooks::drawPlot, 0, 0, 0, 0);
    return;
  }
  if (nCases[f] <= ScreenWidth) return;
  if (FileSHORTS[f][kCompressedWord]) {
    FileSHORTS[f][kCompressedWord] = 0;
    hooks::call(hooks::drawPlot, 0, 0, 0, 0);
    BaseLineButton = 1;
  } else {
    FileSHORTS[f][kCompressedWord] = 1;
    if (FileSHORTS[f][kViewModeWord]) hooks::call(hooks::drawAllChannels, 0);
    else hooks::call(hooks::drawPlot, 0, 0, 0, 0);
  }
}

}  // namespace

void SetMenuButton(int16_t id) {
  if (prefsArray[kPrefSoundLevel]) rt::playSound("click.mp3");
  for (const ButtonCommand& b : kButtonCommands)
    if (b.button == id && (!needsBlock(b.command) || fileHasBlock())) set(b.command);
  switch (id) {
    case 563:
    case 564:
    case 596: chooseAndOpen(id); break;
    case 588: toggleCompressedView(); return;
    case 135:
      if (RunScript) BaseLineButton = 135;
      break;
    default: break;
  }
  menuidx = MenuIDENTIFIER;
  menuitemx = MenuItem;
}

void installModalHandlers() {
  rt::setHandler(rt::Vector::Dialog, DoDIALOG);
  rt::setHandler(rt::Vector::Edit, CHECKRETURN);
  rt::setHandler(rt::Vector::Menu, noMENU);
  rt::setHandler(rt::Vector::Mouse, noMOUSE);
}

namespace {

// Close boxes handed out for the Quit pending. Every window ends on its own, nested ones
// first, so a handful serve any chain of windows; a loop that asks again and again without
// ending then waits for its next event rather than spinning without a pass of the pump.
int gQuitCloses = 0;
constexpr int kMostQuitCloses = 1000;

bool quitEnds() {
  if (!gQuitPending) {
    gQuitCloses = 0;
    return false;
  }
  if (gQuitCloses >= kMostQuitCloses) return false;
  ++gQuitCloses;
  return true;
}

}  // namespace

bool isHelpKey(int key) { return key == '/' || key == '?'; }

bool takesTyping(KeysTaken keys) {
  if (!keys) return false;
  for (int c = '0'; c <= '9'; ++c)
    if (keys(c)) return true;
  for (int c = 'A'; c <= 'Z'; ++c)
    if (keys(c) || keys(c - 'A' + 'a')) return true;
  return false;
}


namespace {

constexpr int kReturnKey = 13, kEnterKey = 3, kEscapeKey = 27;

// A window the tool waiting on `window` opened while it waits, and still shows (the panel beside
// a map, a plot of its results): its buttons are the tool's loop's.
bool openedWhileWaiting(int other, int window) {
  return other != 0 && other != window && rt::windowVisible(other) && rt::windowOpening(window) > 0 &&
         rt::windowOpening(other) > rt::windowOpening(window);
}

// Escape is the close box of the window the person is in (the one the key was typed in, or else
// the person's window): one the tool waiting on `window` opened
// while it waits (a plot of its results) ends as its close box would (the window manager gives
// every titled window one); from any other window Escape ends the waiting window.
int escapeCloses(int window) {
  const int typedIn = rt::keyWindow();
  const int person = typedIn != 0 ? typedIn : rt::userWindow();
  return openedWhileWaiting(person, window) ? person : window;
}

// The last action handed out came from Return or Enter.
bool gByReturn = false;

// The button Return presses: the outlined one of the window the key was typed in, when the tool
// waiting on `window` opened that window while it waits; else the waiting window's own. A tool
// whose windows outline none hands it to the palette it opened beside them (the map's panel,
// whose Done the person sees outlined while the keyboard is in the map).
int buttonReturnPresses(int window) {
  const int typedIn = rt::keyWindow();
  if (const int outlined = openedWhileWaiting(typedIn, window) ? rt::outlinedButtonIn(typedIn) : 0) return outlined;
  if (const int outlined = rt::outlinedButtonIn(window)) return outlined;
  int palette = 0;
  for (const int id : rt::windowIds())
    if (rt::windowFloats(id) && openedWhileWaiting(id, window) && rt::outlinedButtonIn(id) &&
        (!palette || rt::windowOpening(id) > rt::windowOpening(palette)))
      palette = id;
  return palette ? rt::outlinedButtonIn(palette) : 0;
}

// A key event (action 16) as the loop of `window` takes it. A field's Return reaches here with
// eventID untouched (0); a key no field took with its character code. Return and Enter press the
// window's outlined button, whatever the loop does with keys: a click on it.
void sortKey(int window, KeysTaken keys) {
  if (action != kActionKey) return;
  const int key = eventID;
  if (key == 0 || key == kReturnKey || key == kEnterKey) {
    gByReturn = true;
    if (const int outlined = buttonReturnPresses(window)) {
      action = 1;
      eventID = int16_t(outlined);
    } else {
      eventID = kReturnKey;
    }
  } else if (keys && keys(key)) {
    // The window's own key.
  } else if (key == kEscapeKey) {
    action = 4;
    eventID = int16_t(escapeCloses(window));
  } else {
    action = eventID = 0;
  }
}

}  // namespace

namespace {
int gWaitingWindow = 0;

// A window of the chain, with the opening it waited in: the same number opened anew is another
// window.
struct Waiter {
  int window;
  uint64_t opening;
};
std::vector<Waiter> gWaiters;

bool gone(const Waiter& w) { return rt::windowOpening(w.window) != w.opening; }

void joinWaiters(int window) {
  std::erase_if(gWaiters, gone);
  const uint64_t opening = rt::windowOpening(window);
  if (opening == 0) return;
  const auto at = std::find_if(gWaiters.begin(), gWaiters.end(), [&](const Waiter& w) { return w.window == window; });
  if (at != gWaiters.end()) gWaiters.erase(at + 1, gWaiters.end());
  else gWaiters.push_back({window, opening});
}

}  // namespace

int waitingWindow() { return gWaitingWindow; }

bool takenByReturn() { return gByReturn; }

std::vector<int> waitingChain() {
  std::vector<int> ids;
  for (const Waiter& w : gWaiters)
    if (!gone(w) && rt::windowVisible(w.window)) ids.push_back(w.window);
  return ids;
}

void forgetWaitingWindows() { gWaiters.clear(); }

bool loopTakesPresses(int window) {
  if (window != 0 && window == gWaitingWindow) return true;
  // While the tool draws between two waits, a press into the window it waits on next is its own:
  // it waits in the queue for that window's loop.
  if (window != 0 && gWaitingWindow == 0) {
    const std::vector<int> chain = waitingChain();
    if (!chain.empty() && chain.back() == window) return true;
  }
  const rt::Handler mouse = rt::handler(rt::Vector::Mouse);
  return mouse && mouse != noMOUSE && TheFileInUse >= 0 && window == 1000 + TheFileInUse;
}

TakenAction takeAction(int window, KeysTaken keys) { return takeAction(window, {}, keys); }

TakenAction takeAction(int window, const std::function<bool()>& eachPass, KeysTaken keys) {
  // An event left from before the wait (the click or key that opened the window) is none of
  // this loop's.
  action = eventID = 0;
  gByReturn = false;
  bool ended = false;
  // Restored however the wait ends (a Quit unwinds through it).
  struct Waiting {
    int outer = gWaitingWindow;
    explicit Waiting(int w) { gWaitingWindow = w; }
    ~Waiting() { gWaitingWindow = outer; }
  } waiting(window);
  joinWaiters(window);
  // A window that waits is a tool window: one opened with the main loop's menu handler still in
  // force (the About window) would run the commands chosen meanwhile inside its own wait.
  if (const rt::Handler menu = rt::handler(rt::Vector::Menu);
      menu && (menu == hooks::mainMenuHandler || menu == hooks::startupMenuHandler))
    rt::setHandler(rt::Vector::Menu, noMENU);
  rt::setKeysOfItsOwn(window, takesTyping(keys));
  rt::focusFirstEditField(window);
  while (!quitEnds()) {
    rt::FBHandleEvents();
    gByReturn = false;
    sortKey(window, keys);
    ended = eachPass && eachPass();
    if (action != kActionNone || ended) {
      const TakenAction taken = ended && action == kActionNone ? TakenAction{0, 0} : TakenAction{action, eventID};
      action = eventID = 0;
      return taken;
    }
  }
  action = eventID = 0;
  return {4, window};
}

void leaveAction(TakenAction left) {
  action = int16_t(left.action);
  eventID = int16_t(left.id);
}

TakenAction takeLeftAction() {
  const TakenAction left{action, eventID};
  action = eventID = 0;
  return left;
}

}  // namespace qv
