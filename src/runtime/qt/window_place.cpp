// Where windows go on a desktop: whole on the screen, the window manager's frame counted. The
// program places a window's content; the frame round it (title bar, borders) is the window
// manager's, known once it has framed a window. Offscreen there is no frame, and a window keeps
// the place the program gave it unless that place lies off the screen.
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

#include "runtime/qt/widgets.h"

namespace qv::rt {

using namespace qt;

namespace qt {

namespace {

bool onDesktop() { return QGuiApplication::platformName() != "offscreen"; }

bool titledClass(int cls) {
  return cls != kSplashWindowClass && cls != kStripWindowClass && cls != kOverlayWindowClass &&
         cls != kPlainWindowClass;
}

// The start of a span that, with `before` and `after` round it, lies in [low, high), moved the
// least from `start`; a span longer than the room starts at low + before.
int fitSpan(int start, int before, int length, int after, int low, int high) {
  return std::max(low + before, std::min(start, high - length - after));
}

}  // namespace

bool framedByManager(const Window& w) { return onDesktop() && titledClass(w.cls); }

QMargins frameOf(const Window& w) {
  if (!framedByManager(w)) return {};
  if (w.widget && w.widget->windowHandle()) {
    const QMargins m = w.widget->windowHandle()->frameMargins();
    if (!m.isNull()) return m;
  }
  return S().frame;
}

QRect keptOnScreen(QRect client, QMargins m) {
  const Rect s = screenRect();
  client.moveTo(fitSpan(client.left(), m.left(), client.width(), m.right(), s.left, s.right),
                fitSpan(client.top(), m.top(), client.height(), m.bottom(), s.top, s.bottom));
  return client;
}

void settleFrames() {
  if (!onDesktop()) return;
  for (auto& [id, win] : S().windows) {
    Window& w = *win;
    if (w.framed || !w.visible || !w.widget || !framedByManager(w) || !w.widget->windowHandle()) continue;
    const QMargins m = w.widget->windowHandle()->frameMargins();
    if (m.isNull()) continue;
    w.framed = true;
    S().frame = m;
    // The window manager may have put the frame, not the content, where the program asked.
    const QRect want = keptOnScreen(w.wanted, m);
    if (want == w.widget->geometry()) continue;
    w.widget->expectedPos = want.topLeft();
    w.widget->expectedSize = want.size();
    w.widget->setGeometry(want);
  }
}

}  // namespace qt

Rect windowFrameRect(int id) {
  Window* w = findWindow(id);
  if (!w || !w->widget) return {};
  const QRect g = w->widget->geometry();
  const QMargins m = frameOf(*w);
  return {g.left() - m.left(), g.top() - m.top(), g.left() + g.width() + m.right(),
          g.top() + g.height() + m.bottom()};
}

Margins frameMargins(int windowClass) {
  if (!onDesktop() || !titledClass(windowClass)) return {};
  const QMargins m = S().frame;
  return {m.left(), m.top(), m.right(), m.bottom()};
}

}  // namespace qv::rt
