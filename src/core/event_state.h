#pragma once
// The event state that handlers leave for the polling loops, the handlers themselves, and
// the deferred menu commands of tool-bar and tool-window buttons.
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/events.h"

namespace qv {

// The kinds of event the loops act on, in `action` (and a TakenAction's action), with the
// number that goes with each in `eventID`.
enum ActionKind : int16_t {
  kActionNone = 0,           // nothing pending
  kActionButton = 1,         // a button or control pressed: its number
  kActionWindowClick = 3,    // a click into a window: the window
  kActionCloseBox = 4,       // a window's close box: the window
  kActionTab = 7,            // Tab in a field
  kActionKey = 16,           // Return, or a key the window takes: the key
  kActionResultClosed = 55,  // an explanation window closed by a click into it or its close box
  kActionBlankTyped = -990,  // a blank typed in a field
  kActionMouseClick = -999,  // a click into the plot that DoMouse took
};

// Kind of the last event (an ActionKind) and the number that goes with it.
extern int16_t action;
extern int16_t eventID;

// Window and dispatch flags (1 = pending; whoever acts on one clears it).
extern int16_t WindowHasBeenResized, ResizeMainWindow, ResizeBlockWIndow, ToolBarHasBeenResized;
extern int16_t WindowHasMoved, BlockWindowWasMoved, SliderEvent, PlotWindowHasMoved;
extern int16_t FileHasBeenClicked, FileIconWasClicked;
extern int16_t ChangeBlockButtonClicked, MultiChanSelectorButtonClicked;
extern int16_t PlotDialogMode;
extern int16_t popresult;
extern int16_t EditFieldWasSelected;
extern int16_t QV_ProcessSelected;

// Deferred commands: a menu command the main loop hands to the dispatcher.
extern int16_t MenuIDENTIFIER, MenuItem, menuidx, menuitemx, MENU_or_ToolBar_PICKED;
// While a script runs, the baseline button pressed.
extern int16_t BaseLineButton;
// Arithmetic key of the simple calculator's fields (1 +, 2 _, 3 *, 4 /, 5 ^).
extern int16_t MathOperation;

// Pointer tracking of the main loop.
extern int16_t HorizPosition, VerticalPosition, LastHorizPosition, WithinThePlotRegion;
extern int16_t IntBoxLeft, IntBoxRight;

// Open-road requests set by the file buttons (merge, append or stack a second file).
extern int16_t MergeThisFile, appendONLY, stackONLY;

// Menu commands the dispatcher is running (DoMENU calls not yet returned). A command owns the
// file in use until it returns: a document the desktop hands over while one runs (its bars and
// drawing let the screen catch up, and with it the desktop's notices) waits for the main loop.
extern int CommandsUnderWay;

// Quit was chosen while a modal window was up: each modal window waiting for its next action
// ends as its close box ends it, and the main loop takes the Quit road once the outermost one
// has returned.
extern bool gQuitPending;

// Handlers (installed into the runtime's vectors; they read what the runtime stored).
void DoDIALOG();
void CHECKRETURN();
void CALCCHECKRETURN();
void noMENU();
void noMOUSE();
void DoMouse();
void HandleFileError();

// A modal window's menu handler: true when the choice (menu, item) is Quit (File > Quit, or
// Quit as the application menu sends it), which is then pending (gQuitPending).
bool takeQuitChoice(int menu, int item);

// Maps a tool-bar or tool-window button to a deferred menu command.
void SetMenuButton(int16_t id);

// Modal tool windows: installs the dialog, edit, menu and mouse handlers of a modal tool.
void installModalHandlers();
// The keys a window gives a meaning of its own, besides Return and Enter (its default button)
// and Escape (its close box): a loop that names them takes them as {16, key}. Any other key
// that no field takes is no event for a window: a person's stray key never runs a command.
using KeysTaken = bool (*)(int key);
// "/" and "?": the window's help page.
bool isHelpKey(int key);
// Keys that name letters or digits: the window's fields take the keyboard only when the person
// (or the window) chooses one, so that those keys act while no field has it.
bool takesTyping(KeysTaken keys);
// What a modal loop acts on: the kind and number of the event that ended its wait (kind 0:
// the wait ended for the loop's own reason, see eachPass below).
struct TakenAction {
  int action;
  int id;
};
// The one way a modal loop takes its next action: pumps until an event is pending for the
// loop (action != 0) and hands it out once, leaving action and eventID clear, so that a click
// acts once however often the pump turns with nothing new (an event left from before the call
// is dropped). Quit chosen while the loop waits (or before it asks) ends the wait at once as
// the close box of its `window`, {4, window}: the window ends as its close box ends it, and
// the main loop takes the Quit road when the tool has returned.
// Keys come as a person means them: Return and Enter, in a field or not, as a click on the
// window's outlined button, {1, its id}, or {16, 13} where it has none; Escape as the close box of the window the person is in when the tool opened
// it while it waits (its plot), else as that of `window`, {4, window}, unless `keys` takes it;
// a key that `keys` takes as {16, key}; any other key not at all. A window that waits with the
// main loop's (or start-up's) menu handler still in force takes the menu choices noMENU takes.
TakenAction takeAction(int window, KeysTaken keys = nullptr);
// The same, with `eachPass` run after every pass of the pump (a readout that follows the
// pointer, the label strip); when it returns true the wait ends with no event, {0, 0}. It sees
// the event of the pass as the loop will take it.
TakenAction takeAction(int window, const std::function<bool()>& eachPass, KeysTaken keys = nullptr);
// The action takeAction handed out last came from Return or Enter (a click on the outlined
// button so pressed included).
bool takenByReturn();
// The window whose loop waits in takeAction for the person's next action (the innermost one);
// 0 when none waits.
int waitingWindow();
// The tool windows waiting on the person, outermost first (a tool, the warning it shows over
// it): each window a loop took an action from since the main loop last waited, while it is open
// and shown; a wait on one of them again ends the windows inside it.
std::vector<int> waitingChain();
// The main loop waits: no tool window waits on the person any longer.
void forgetWaitingWindows();
// The windows the waiting loop takes the person's presses from as its own, so that the first
// press there counts: the window it waits on, and the plot of the file in use while the mouse
// handler in force takes clicks (a block, a point or an interval placed there). A press into any
// other window is a click into that window.
bool loopTakesPresses(int window);
// A window that ends on an event its caller's loop acts on too (a click into another window,
// a close box) leaves it there, as a loop leaves an event for a handler that reads it where the
// main loop leaves it (the plot window's); the caller takes it once with takeLeftAction
// ({0, 0}: none left).
void leaveAction(TakenAction left);
TakenAction takeLeftAction();

}  // namespace qv
