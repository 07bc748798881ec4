// Where windows go on a desktop: whole on the screen, the window manager's frame counted. The
// program places a window's content; the frame round it (title bar, borders) is the window
// manager's, known once it has framed a window. Offscreen there is no frame, and a window keeps
// the place the program gave it unless that place lies off the screen.
#include <QGuiApplication>
#include <QMenuBar>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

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

// Windows kept over all others that stand beside the person's work (the tool bar): what they cover
// the person cannot reach.
bool keptOver(const Window& w) { return w.cls == kFloatingWindowClass && (w.attrs & kAttrBeside); }

bool shown(const Window& w) { return w.visible && w.widget && (!w.dockedIn || w.widget->isVisible()); }

// What a window placed by the program leaves clear: the windows kept over the others, frame and
// all, and the menu bars of the windows that show one (unless keptOnly). A window a person sizes
// keeps clear of the kept windows only: the files' plots, sized too, open one over another, menu
// bar and all.
std::vector<QRect> mustStayClear(const Window& placed, bool keptOnly) {
  std::vector<QRect> out;
  for (const auto& [id, o] : S().windows) {
    if (o.get() == &placed || !shown(*o)) continue;
    if (keptOver(*o)) out.push_back(onScreen(*o).marginsAdded(frameOf(*o)));
    if (keptOnly || !o->hasMenuBar || (placed.attrs & kAttrResizable)) continue;
    const auto* mb = o->widget->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (mb && mb->isVisible()) out.push_back(QRect(o->widget->geometry().topLeft() + mb->pos(), mb->size()));
  }
  return out;
}

bool clearOf(const QRect& outer, const std::vector<QRect>& keep) {
  return std::none_of(keep.begin(), keep.end(), [&outer](const QRect& k) { return k.intersects(outer); });
}

}  // namespace

bool framedByManager(const Window& w) { return onDesktop() && titledClass(w.cls) && !w.dockedIn; }

QRect onScreen(const Window& w) {
  if (!w.widget) return {};
  const Window* host = w.dockedIn ? findWindow(w.dockedIn) : nullptr;
  if (!host || !host->widget) return w.widget->geometry();
  return QRect(host->widget->geometry().topLeft() + w.widget->pos(), w.widget->size());
}

namespace {

// The least move of `at` that clears all of `keep`: past an edge of what it covers, then back on
// the screen, and once more past an edge of what it covers there (right of the tool bar and under
// a menu bar at once); nothing when no such move clears them.
std::optional<QRect> leastMoveClear(const QRect& at, QMargins m, const std::vector<QRect>& keep) {
  if (clearOf(at.marginsAdded(m), keep)) return at;
  constexpr int kGap = 2;
  std::optional<QRect> best;
  auto dist = [&at](const QRect& r) { return std::abs(r.left() - at.left()) + std::abs(r.top() - at.top()); };
  std::vector<QRect> tries{at};
  for (int round = 0; round < 2; ++round) {
    std::vector<QRect> next;
    for (const QRect& from : tries) {
      const QRect outer = from.marginsAdded(m);
      for (const QRect& k : keep) {
        if (!k.intersects(outer)) continue;
        const QPoint moves[] = {{k.right() + 1 + kGap - outer.left(), 0},
                                {k.left() - kGap - 1 - outer.right(), 0},
                                {0, k.bottom() + 1 + kGap - outer.top()},
                                {0, k.top() - kGap - 1 - outer.bottom()}};
        for (const QPoint& d : moves) {
          const QRect tried = keptOnScreen(from.translated(d), m);
          if (!clearOf(tried.marginsAdded(m), keep)) next.push_back(tried);
          else if (!best || dist(tried) < dist(*best)) best = tried;
        }
      }
    }
    tries = std::move(next);
  }
  return best;
}

}  // namespace

QRect placedClear(const Window& w, QRect client, QMargins m) {
  if (w.dockedIn) return client;
  QRect at = keptOnScreen(client, m);
  // Windows that are themselves what others keep clear of, untitled ones, and a file's plot,
  // which shows a menu bar of its own and beside which the tool bar places itself, go where
  // asked. Windows a person sizes (the comments, the block window) are placed clear too.
  if (!titledClass(w.cls) || keptOver(w) || w.hasMenuBar) return at;
  // A window too tall to leave the menu bars clear still keeps off the windows kept over the
  // others, which would hide their buttons; one too large for the room they all leave lies over
  // the largest of them (the tool bar) rather than the narrow ones (the channel picker).
  if (const std::optional<QRect> clear = leastMoveClear(at, m, mustStayClear(w, false))) return *clear;
  std::vector<QRect> kept = mustStayClear(w, true);
  std::sort(kept.begin(), kept.end(), [](const QRect& a, const QRect& b) {
    return int64_t(a.width()) * a.height() < int64_t(b.width()) * b.height();
  });
  for (; !kept.empty(); kept.pop_back())
    if (const std::optional<QRect> clear = leastMoveClear(at, m, kept)) return *clear;
  return at;
}

void clearTheWayFor(const Window& kept) {
  if (!keptOver(kept) || !shown(kept)) return;
  const QRect covers = onScreen(kept).marginsAdded(frameOf(kept));
  for (auto& [id, o] : S().windows) {
    Window& w = *o;
    if (&w == &kept || !w.visible || !w.widget || w.dockedIn || w.id == kept.dockedIn) continue;
    const QMargins m = frameOf(w);
    if (!covers.intersects(w.widget->geometry().marginsAdded(m))) continue;
    const QRect want = placedClear(w, w.widget->geometry(), m);
    if (want == w.widget->geometry()) continue;
    w.widget->expectedPos = want.topLeft();
    w.widget->expectedSize = want.size();
    w.widget->setGeometry(want);
  }
}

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
    const QRect want = placedClear(w, w.wanted, m);
    if (want != w.widget->geometry()) {
      w.widget->expectedPos = want.topLeft();
      w.widget->expectedSize = want.size();
      w.widget->setGeometry(want);
    }
    // The bar's frame, now known, may reach over a window placed before it was framed.
    clearTheWayFor(w);
  }
}

}  // namespace qt

Rect windowFrameRect(int id) {
  Window* w = findWindow(id);
  if (!w || !w->widget) return {};
  const QRect g = onScreen(*w);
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
