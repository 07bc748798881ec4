// The person's window and the keyboard. A click of the person's mouse into another of the
// program's windows is a click into that window (dialog event 3). What the window manager does
// on its own (focus passed on when a window closes, a new window activated) and what the
// program does (a window shown, closed or brought forward) are not clicks: they are not
// reported, and on a desktop the keyboard goes back to the person's window.
#include <QApplication>
#include <algorithm>
#include <QGuiApplication>
#include <QMouseEvent>

#include "runtime/qt/widgets.h"

namespace qv::rt {

using namespace qt;

namespace qt {

namespace {

bool onDesktop() { return QGuiApplication::platformName() != "offscreen"; }

bool beside(const Window& w) { return (w.attrs & kAttrBeside) != 0; }

// Strips, overlays and the splash picture never have the keyboard.
bool takesKeyboard(const Window& w) {
  return w.cls != kStripWindowClass && w.cls != kOverlayWindowClass && w.cls != kSplashWindowClass;
}

PressTaker gTaker = nullptr;
WaitingChain gChain = nullptr;

// The windows waiting on the person stay in front of the window pressed, each inner one in front
// of the one it waits over: a press brings its window forward, never over a question that waits
// (the window manager raised it already; the waiting windows go back over it).
void keepWaitingInFront(int pressed) {
  if (!gChain) return;
  const std::vector<int> chain = gChain();
  auto from = std::find(chain.begin(), chain.end(), pressed);
  from = from == chain.end() ? chain.begin() : from + 1;
  for (auto it = from; it != chain.end(); ++it) {
    Window* w = findWindow(*it);
    if (!w || !w->visible || *it == pressed) continue;
    raiseInOrder(*it);
    if (w->widget) w->widget->raise();
  }
}

// A press into window id; true when the press itself is used up. A press into the person's
// window, or into one the waiting loop takes presses from, is the window's own: it reaches the
// canvas or the control the first time, whichever window the window manager had active. A press
// into any other window is a click into it (dialog event 3). While a tool window waits on the
// person it is only that on the window's drawing, so that no loop takes it twice (a click into
// another window accepts many tools); on a control it goes on to be the control's click, held
// until the loop that ends on the window click has let go. While no tool window waits, the press
// goes on to the window as well: the first click into a window the window manager activated is
// not used up as its activation.
bool pressInto(int id, bool onCanvas) {
  // Only the press that is a click into another window holds the click that follows it.
  S().clickHeld = false;
  Window* w = findWindow(id);
  if (!w || !isFrontCandidate(*w) || (w->attrs & kAttrApart)) return false;
  const bool own = S().userWindow == id || (gTaker && gTaker(id));
  S().userWindow = id;
  raiseInOrder(id);
  keepWaitingInFront(id);
  if (own) return false;
  postEvent({EventKind::Dialog, 3, id, 0, 0, {}});
  const bool toolWaits = gChain && !gChain().empty();
  S().clickHeld = !onCanvas && toolWaits;
  return onCanvas && toolWaits;
}

class PressWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::MouseButtonPress && ev->type() != QEvent::MouseButtonDblClick) return false;
    if (!obj->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(obj);
    if (static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton) S().pressedWindow = widget->window();
    if (!acceptsUserInput()) return false;
    auto* top = qobject_cast<WindowWidget*>(widget->window());
    if (!top) return false;
    return pressInto(top->windowId(), qobject_cast<Canvas*>(widget) != nullptr);
  }
};

// The window that takes the person's place when theirs goes: the first shown window in front
// that is not beside another.
int nextUserWindow(int leaving) {
  for (int id : S().zorder) {
    Window* w = findWindow(id);
    if (id != leaving && w && isFrontCandidate(*w) && !beside(*w) && takesKeyboard(*w)) return id;
  }
  return 0;
}

}  // namespace

void watchPresses() {
  static PressWatch* watch = nullptr;
  if (watch || !qApp) return;
  watch = new PressWatch(qApp);
  qApp->installEventFilter(watch);
}

void takeUserWindow(Window& w) {
  if (beside(w) || !takesKeyboard(w)) return;
  if (isFrontCandidate(w)) S().userWindow = w.id;
  if (onDesktop() && w.widget) w.widget->activateWindow();
}

void lendKeyboard(Window& w) {
  if (onDesktop() && w.widget) w.widget->activateWindow();
}

void leaveUserWindow(int id, bool hadKeyboard) {
  if (S().userWindow == id) S().userWindow = nextUserWindow(id);
  if (hadKeyboard) restoreUserFocus();
}

void restoreUserFocus() {
  if (!onDesktop()) return;
  Window* w = findWindow(S().userWindow);
  if (w && w->visible && w->widget) w->widget->activateWindow();
}

}  // namespace qt

int userWindow() { return S().userWindow; }
void setPressTaker(PressTaker taker) { qt::gTaker = taker; }
void setWaitingChain(WaitingChain chain) { qt::gChain = chain; }

}  // namespace qv::rt
