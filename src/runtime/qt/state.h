#pragma once
// Internal state of the Qt runtime. Nothing outside src/runtime/qt includes this.
#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events.h"
#include "runtime/geometry.h"
#include "runtime/windows.h"

class QMenuBar;

namespace qv::rt::qt {

class Canvas;
class WindowWidget;

enum class ControlType { Button, EditField, StaticText, Popup, Progress, Slider, TextView, Tabs };

// Escape, typed into a field or not, is a key of the window, never text.
constexpr int kEscapeKey = 27;

struct Control {
  int id = 0;
  ControlType type = ControlType::Button;
  int buttonType = 1;  // 1 push, 2 check, 3 radio, 4 default push
  int state = 1;       // 0 disabled, 1 enabled, 2 marked
  int value = 0, min = 0, max = 0;
  int menu = 0;  // popup: its menu number
  uint64_t made = 0;  // when it was made, in the order of the run's controls
  Rect rect;
  std::string title;
  QPointer<QWidget> widget;  // the Qt control
  QPointer<QWidget> label;   // popup title
};

struct PenState {
  int x = 0, y = 0;
  int w = 1, h = 1;
  int mode = kPatCopy;
  RGB fore{0, 0, 0};
  RGB back{65535, 65535, 65535};
  int font = 0;
  int size = 12;
  int face = 0;
};

// What the program drew that a person reads or that bounds it, kept for the fit check while
// drawing is recorded (window_fit.h): text with where its marks lie, pictures, frames.
struct DrawnItem {
  enum class Kind { Text, Picture, Frame } kind = Kind::Text;
  QRect ink;  // text: its marks; picture and frame: the rectangle
  QRect box;  // text: the line's room (advance, ascent and descent)
  std::string text;
  int size = 0;
  int pen = 1;
  QRegion covered;  // text: what was painted over it after it was drawn
};

struct Window {
  int id = 0;
  int cls = kDocumentWindowClass;
  unsigned attrs = 0;
  std::string title;
  QPointer<WindowWidget> widget;
  Canvas* canvas = nullptr;
  QImage image;
  std::unique_ptr<QPainter> painter;  // open while drawing goes on
  RGB background{0xEEEE, 0xEEEE, 0xEEEE};
  PenState pen;
  std::map<int, Control> controls;
  bool visible = false;
  bool closing = false;
  // Strip windows: the window they belong to.
  int owner = 0;
  // Where the program put the window: its client area (menu bar and content) on the screen.
  QRect wanted;
  // The window manager has framed the window since it was last shown, and the place kept
  // counts that frame.
  bool framed = false;
  bool hasMenuBar = false;
  // A column kept at the right of the content, beside the canvas (windows.h setSideColumn), and
  // the window docked in another's column (0: a window of its own).
  int sideColumn = 0;
  int dockedIn = 0;
  // A band of the content that moves the window when dragged, as its title does (windows.h).
  QRect dragBand;
  int focusedField = 0;
  // Letters or digits are keys of the window's own (windows.h setKeysOfItsOwn).
  bool ownKeys = false;
  std::vector<DrawnItem> drawn;
  // When it was opened, in the order of openings.
  uint64_t opened = 0;
};

struct State {
  std::map<int, std::unique_ptr<Window>> windows;
  std::vector<int> zorder;  // front first
  uint64_t openings = 0;
  int output = 0;
  std::deque<Event> queue;
  // The person's window (windows.h userWindow).
  int userWindow = 0;
  // A press on a control was a click into another window: the control's click, when it comes, is
  // held through discards of pending events (Event::held).
  bool clickHeld = false;
  // The window manager's frame round a titled window, as it framed the last one.
  QMargins frame;
  // The event being handled.
  Event current;
  bool editRejected = false;
  std::vector<std::string> docs;
  std::map<Vector, Handler> handlers;
  int fileError = 0;
  // Pointer in screen pixels and the scripted button.
  Point pointer;
  bool scriptButton = false;
  // The window the person's last press of the button went into. The window system sends the
  // release to that window: once it is closed or hidden the release may never reach the program,
  // and the press is no button still held down.
  QPointer<QWidget> pressedWindow;
  enum class Phase { None, Press, Release } mousePhase = Phase::None;
  int mouseWindow = 0;
  int idleTrackingPasses = 0;
  // Keys typed into edit fields: their text (the Qt side keeps it until dispatch).
  std::map<int, std::string> keyText;
  int nextKeySerial = 1;
  uint64_t controlsMade = 0;
  // Drawing is recorded in each window's `drawn` (window_fit.h).
  bool recordDrawing = false;
  // The control under the person's pointer (window, control), as its enter and leave events told.
  int hoveredWindow = 0, hoveredControl = 0;
};

State& S();
Window* findWindow(int id);
Window* outputWin();
QPainter& painterFor(Window& w);
void endPainting(Window& w);
void markDirty(Window& w);
void raiseInOrder(int id);
void dropFromOrder(int id);
bool isFrontCandidate(const Window& w);
// On a desktop: the keyboard back to the person's window (after a window or a panel that had it
// went away).
void restoreUserFocus();
// Windows the window manager has framed since they were shown: the frame measured, the place
// kept on the screen with it (the pumps call this after Qt processed its events).
void settleFrames();
// Installs the application's watch on mouse presses (clicks into another window).
void watchPresses();
// The program opened, showed or brought forward the window: unless it is shown beside, it is
// the person's window now, and on a desktop it has the keyboard.
void takeUserWindow(Window& w);
// A window apart brought forward: on a desktop it has the keyboard, and the person's window stays
// theirs.
void lendKeyboard(Window& w);
// Window id closes or hides: the person's window passes to the next one in front when it was
// id, and the keyboard goes back to the person's window when id had it.
void leaveUserWindow(int id, bool hadKeyboard);
// On a desktop, titled windows are framed by the window manager.
bool framedByManager(const Window& w);
// The frame round the window on the screen (0 offscreen, or before any window was framed).
QMargins frameOf(const Window& w);
// The client area moved, size kept, the least distance that puts it with its frame m on the
// screen; one larger than the screen keeps its top left corner on it.
QRect keptOnScreen(QRect client, QMargins m);
// Where a window the program places goes: kept on the screen, and clear of what the person must
// reach (the tool bar kept over the others, the menu bars of the windows that show one), moved
// the least that clears them when it can be; else where it was asked, on the screen.
QRect placedClear(const Window& w, QRect client, QMargins m);
// A window kept over the others (the tool bar) was put up or moved: the windows it now covers
// move the least that clears it, as if placed anew.
void clearTheWayFor(const Window& kept);
// The window's client area on the screen (a docked window's too, which Qt places in its host).
QRect onScreen(const Window& w);
// The windows docked in `host` put at the top of its side column.
void placeDockedIn(int host);
void dispatch(const Event& e);
void applyEditKey(int window, int field, int code, const std::string& text);
// No field of the window has the keyboard: the window itself takes the keys.
void keyboardToWindow(Window& w);
// Tab: the keyboard goes to the next field of the window in reading order (the topmost, then the
// leftmost), or the previous one, round to the first (last); its text is selected.
void tabToField(int window, int from, bool backwards);
// The window's editable fields a person can type into, in reading order.
std::vector<int> fieldsInOrder(const Window& w);
// Qt input is turned into events only when no scripted input is on.
bool acceptsUserInput();
void attachMenuBar(Window& w);
// A menu choice, by the item's own (menu, item) or by the pair it reports as: an edit command
// acts on the focused edit field, anything else is queued as the pair the item reports.
void deliverMenuPick(int menu, int item);
// The menu gate or the menu handler it asks about changed: the menus offer what it takes now.
void menuGateChanged();
QColor toQColor(RGB c);
QFont fontFor(int number, int size, int face);
void rebuildPopup(Window& w, Control& c);
void refreshPopupsOfMenu(int menu);
// The drawing records of the fit check: text drawn at the pen, a rectangle painted over what
// was drawn (a picture too), a frame.
void recordText(Window& w, const QFont& f, const QString& text, QPoint baseline, bool exclusiveOr);
void recordPainted(Window& w, QRect r, bool picture);
void recordFrame(Window& w, QRect r, int pen);
// A drawn page is finished: the fit check's hook reads it before it is printed.
void pageFinished(int window);

}  // namespace qv::rt::qt
