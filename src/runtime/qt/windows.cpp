#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "runtime/macroman.h"
#include "runtime/menus.h"
#include "runtime/qt/widgets.h"

namespace qv::rt {

using namespace qt;

namespace qt {

Window* findWindow(int id) {
  auto& w = S().windows;
  auto it = w.find(id);
  return it == w.end() ? nullptr : it->second.get();
}

Window* outputWin() { return findWindow(S().output); }

bool isFrontCandidate(const Window& w) {
  return w.visible && w.cls != kFloatingWindowClass && w.cls != kOverlayWindowClass && w.cls != kStripWindowClass &&
         !(w.attrs & kAttrApart);
}

void raiseInOrder(int id) {
  auto& z = S().zorder;
  z.erase(std::remove(z.begin(), z.end(), id), z.end());
  z.insert(z.begin(), id);
}

void dropFromOrder(int id) {
  auto& z = S().zorder;
  z.erase(std::remove(z.begin(), z.end(), id), z.end());
}

void markDirty(Window& w) {
  if (w.canvas) w.canvas->update();
}

QPainter& painterFor(Window& w) {
  // A painter stays open until the canvas is next painted (or read): the paint asked for when
  // it opened shows everything drawn meanwhile, so one drawing call after another asks nothing.
  if (!w.painter) {
    w.painter = std::make_unique<QPainter>(&w.image);
    w.painter->setRenderHint(QPainter::Antialiasing, false);
    markDirty(w);
  }
  return *w.painter;
}

void endPainting(Window& w) {
  if (w.painter) {
    w.painter->end();
    w.painter.reset();
  }
}

// Canvases of closed windows, kept for the next window of the same size: the tool windows a
// person opens and closes again and again take the same memory back.
namespace {

std::vector<QImage> gCanvasPool;
constexpr size_t kPooledCanvases = 8;

QImage canvasImage(QSize size) {
  for (auto it = gCanvasPool.begin(); it != gCanvasPool.end(); ++it)
    if (it->size() == size) {
      QImage img = std::move(*it);
      gCanvasPool.erase(it);
      return img;
    }
  return QImage(size, QImage::Format_RGB32);
}

void keepCanvasImage(QImage&& img) {
  if (img.isNull() || !img.isDetached()) return;
  if (gCanvasPool.size() >= kPooledCanvases) gCanvasPool.erase(gCanvasPool.begin());
  gCanvasPool.push_back(std::move(img));
}

}  // namespace

// --- Canvas -------------------------------------------------------------------------

Canvas::Canvas(int windowId, QWidget* parent) : QWidget(parent), id_(windowId) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void Canvas::paintEvent(QPaintEvent* ev) {
  Window* w = findWindow(id_);
  if (!w) return;
  endPainting(*w);
  QPainter p(this);
  p.drawImage(ev->rect().topLeft(), w->image, ev->rect());
}

void Canvas::resizeEvent(QResizeEvent*) {
  Window* w = findWindow(id_);
  if (!w) return;
  QSize sz = size();
  if (sz == w->image.size()) return;
  endPainting(*w);
  QImage img = canvasImage(sz.expandedTo(QSize(1, 1)));
  img.fill(toQColor(w->background));
  if (!w->image.isNull()) {
    QPainter p(&img);
    p.drawImage(0, 0, w->image);
  }
  keepCanvasImage(std::move(w->image));
  w->image = std::move(img);
}

void Canvas::press(QMouseEvent* e, int count) {
  // A press into a window apart is its own, as a key typed there is.
  const Window* w = findWindow(id_);
  if (!acceptsUserInput() || !w || (w->attrs & kAttrApart)) return;
  Event ev;
  ev.kind = EventKind::Mouse;
  ev.a = int(e->position().x());
  ev.b = int(e->position().y());
  ev.c = count;
  ev.d = id_;
  postEvent(ev);
}

void Canvas::mousePressEvent(QMouseEvent* e) {
  if (Window* w = findWindow(id_); w && !w->dockedIn && e->button() == Qt::LeftButton &&
                                   w->dragBand.contains(e->position().toPoint()) && w->widget &&
                                   w->widget->windowHandle() && acceptsUserInput()) {
    w->widget->windowHandle()->startSystemMove();
    return;
  }
  // A press beside the fields of a window with keys of its own gives the keys back to the window.
  if (Window* w = findWindow(id_); w && w->ownKeys && w->focusedField) keyboardToWindow(*w);
  press(e, 1);
}
void Canvas::mouseDoubleClickEvent(QMouseEvent* e) { press(e, 2); }

// --- WindowWidget ---------------------------------------------------------------

WindowWidget::WindowWidget(int windowId) : QWidget(nullptr), id_(windowId) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFocusPolicy(Qt::StrongFocus);
}

void WindowWidget::closeEvent(QCloseEvent* e) {
  Window* w = findWindow(id_);
  if (!w || w->closing) {
    e->accept();
    return;
  }
  e->ignore();
  // The window manager gives every titled window a close box, asked for or not: it is the
  // window's close box all the same, which its loop ends the window by (as its Cancel).
  if (acceptsUserInput()) postEvent({EventKind::Dialog, 4, id_, 0, 0, {}});
}

int commandKeyCodeFor(const QKeyEvent* e) {
  const auto mods = e->modifiers();
  if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier))) return -1;
  const int key = e->key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return (mods & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a';
  // The digits and the signs of the keyboard's own keys are their characters.
  if (key > 32 && key < 127) return key;
  return -1;
}

int keyCodeFor(const QKeyEvent* e) {
  const auto mods = e->modifiers();
  if (mods & (Qt::ControlModifier | Qt::MetaModifier)) return -1;
  const bool alt = mods & Qt::AltModifier;
  switch (e->key()) {
    case Qt::Key_Return: return 13;
    case Qt::Key_Enter: return 3;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Delete: return 127;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return alt ? 128 : 28;
    case Qt::Key_Right: return alt ? 129 : 29;
    case Qt::Key_Up: return 30;
    case Qt::Key_Down: return 31;
    default: break;
  }
  if (alt) {
    // Option-1 .. Option-0 of a Mac keyboard, which the overlay keys use.
    static const int optionDigits[10] = {188, 193, 170, 163, 162, 176, 164, 166, 165, 187};
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) return optionDigits[e->key() - Qt::Key_0];
    return -1;
  }
  QString t = e->text();
  if (t.isEmpty()) return -1;
  char32_t cp = t.toUcs4().value(0);
  if (cp < 32) return -1;
  int b = unicodeToMacRoman(cp);
  return b < 0 ? 0 : b;
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
  int code = keyCodeFor(e);
  // A character outside the program's character set (code 0) means nothing to a window; the
  // keys typed in a window apart are its own.
  const Window* w = findWindow(id_);
  // A key with the command modifier is one of the window's own keys, as without it.
  if (code < 0) code = commandKeyCodeFor(e);
  // Escape is the close box of a window apart too.
  if (code == kEscapeKey && w && (w->attrs & kAttrApart) && (w->attrs & kAttrCloseBox) && acceptsUserInput()) {
    postEvent({EventKind::Dialog, 4, id_, 0, 0, {}});
    return;
  }
  if (code <= 0 || !acceptsUserInput() || !w || (w->attrs & kAttrApart)) {
    QWidget::keyPressEvent(e);
    return;
  }
  postEvent({EventKind::Dialog, 16, code, id_, 0, {}});
}

// Tab in a window no field of which has the keyboard gives it to the first field in reading order
// (Shift-Tab: the last), as Tab goes on from field to field.
bool WindowWidget::focusNextPrevChild(bool next) {
  Window* w = findWindow(id_);
  if (!w || fieldsInOrder(*w).empty()) return QWidget::focusNextPrevChild(next);
  tabToField(id_, 0, !next);
  return true;
}

// A move is the person's when the client area leaves the place the program gave it. Until the
// window manager has framed a shown window, a move is its placing of the window.
void WindowWidget::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  Window* w = findWindow(id_);
  if (!acceptsUserInput() || !w || w->dockedIn || (framedByManager(*w) && !w->framed)) return;
  const QPoint at = geometry().topLeft();
  if (at == expectedPos) return;
  expectedPos = at;
  postEvent({EventKind::Dialog, 22, id_, 0, 0, {}});
}

void WindowWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeDockedIn(id_);
  if (const Window* w = findWindow(id_); w && w->dockedIn) return;
  if (!acceptsUserInput() || e->size() == expectedSize) return;
  expectedSize = e->size();
  postEvent({EventKind::Dialog, 30, id_, 0, 0, {}});
}

QColor toQColor(RGB c) { return QColor(QRgba64::fromRgba64(c.red, c.green, c.blue, 0xFFFF)); }

// The windows docked in `host` at the top of its side column, level with its canvas.
void placeDockedIn(int host) {
  const Window* h = findWindow(host);
  if (!h || !h->widget || !h->canvas) return;
  for (auto& [id, w] : S().windows)
    if (w->dockedIn == host && w->widget) w->widget->move(h->widget->width() - h->sideColumn, h->canvas->y());
}

void attachMenuBar(Window& w);

}  // namespace qt

// --- windows ---------------------------------------------------------------------------

namespace {

// The menu bar takes its height above the content, also while the window is not shown yet.
int menuBarHeight(const Window& w) {
  if (!w.widget) return 0;
  auto* mb = w.widget->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  return mb && mb->isVisibleTo(w.widget) ? mb->sizeHint().height() : 0;
}

void placeWidget(Window& w, Rect r) {
  int mbh = menuBarHeight(w);
  QRect g(r.left, r.top - mbh, std::max(1, r.width()) + w.sideColumn, std::max(1, r.height()) + mbh);
  w.wanted = g;
  g = placedClear(w, g, frameOf(w));
  w.widget->expectedSize = g.size();
  w.widget->expectedPos = g.topLeft();
  w.widget->setGeometry(g);
  if (w.canvas) w.canvas->setFixedSize(std::max(1, r.width()), std::max(1, r.height()));
  if (w.attrs & kAttrResizable) {
    if (w.canvas) {
      w.canvas->setMinimumSize(1, 1);
      w.canvas->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
  }
}

}  // namespace

void openWindow(int id, std::string_view title, Rect r, int windowClass, unsigned attrs) {
  closeWindow(id);
  if (attrs & kAttrApart) attrs |= kAttrBeside;
  auto win = std::make_unique<Window>();
  Window& w = *win;
  w.id = id;
  w.cls = windowClass;
  w.attrs = attrs;
  w.opened = ++S().openings;
  w.title = std::string(title);
  w.widget = new WindowWidget(id);
  Qt::WindowFlags flags = Qt::Window;
  switch (windowClass) {
    case kFloatingWindowClass: flags = Qt::Tool | Qt::WindowStaysOnTopHint; break;
    case kSplashWindowClass: flags = Qt::SplashScreen | Qt::FramelessWindowHint; break;
    case kOverlayWindowClass: flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint; break;
    case kStripWindowClass: flags = Qt::ToolTip | Qt::FramelessWindowHint; break;
    case kPlainWindowClass: flags = Qt::Window | Qt::FramelessWindowHint; break;
    default: break;
  }
  if (!(attrs & kAttrCloseBox) && !(flags & Qt::FramelessWindowHint))
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
  // A floating bar's frame carries its close box alone, so that even a narrow one (the channel
  // picker) keeps a stretch of title to drag it by.
  else if (windowClass == kFloatingWindowClass)
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if ((attrs & kAttrBeside) && windowClass == kFloatingWindowClass) flags |= Qt::WindowDoesNotAcceptFocus;
  w.widget->setWindowFlags(flags);
  w.widget->setWindowTitle(QString::fromStdString(w.title));
  if (windowClass == kOverlayWindowClass) w.widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (attrs & kAttrBeside) w.widget->setAttribute(Qt::WA_ShowWithoutActivating);
  if (windowClass == kStripWindowClass) w.owner = S().output;
  auto* lay = new QVBoxLayout(w.widget);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  lay->setSizeConstraint((attrs & kAttrResizable) ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
  w.canvas = new Canvas(id, w.widget);
  lay->addWidget(w.canvas);
  QImage img = canvasImage(QSize(std::max(1, r.width()), std::max(1, r.height())));
  img.fill(toQColor(w.background));
  w.image = std::move(img);
  w.pen.back = w.background;
  w.pen.font = fontNumber("Lucida Grande");
  S().windows[id] = std::move(win);
  placeWidget(w, r);
  S().output = id;
  if (!(attrs & kAttrHidden)) showWindow(id);
  clearTheWayFor(w);
}

namespace {

// The strips that belong to window id go when it goes.
void hideStripsOf(int id) {
  for (auto& [sid, w] : S().windows)
    if (w->cls == kStripWindowClass && w->owner == id) hideWindow(sid);
}

bool hasKeyboard(const Window& w) { return w.widget && w.widget->isActiveWindow(); }

}  // namespace

void closeWindow(int id) {
  Window* w = findWindow(id);
  if (!w) return;
  // The windows docked in it go first: their widgets are its children.
  std::vector<int> docked;
  for (auto& [other, o] : S().windows)
    if (o->dockedIn == id) docked.push_back(other);
  for (int other : docked) closeWindow(other);
  w = findWindow(id);
  if (!w) return;
  w->closing = true;
  const bool keyboard = hasKeyboard(*w);
  endPainting(*w);
  if (w->widget) {
    w->widget->close();
    delete w->widget.data();
  }
  dropFromOrder(id);
  auto keep = std::move(S().windows[id]);
  S().windows.erase(id);
  keepCanvasImage(std::move(keep->image));
  if (S().output == id) S().output = S().zorder.empty() ? 0 : S().zorder.front();
  hideStripsOf(id);
  leaveUserWindow(id, keyboard);
  // The pointer leaves a control that goes with its window, though no leave event comes for it.
  if (S().hoveredWindow == id) {
    postEvent({EventKind::Dialog, 29, S().hoveredControl, 0, 0, {}});
    S().hoveredWindow = S().hoveredControl = 0;
  }
}

bool windowExists(int id) { return findWindow(id) != nullptr; }

uint64_t windowOpening(int id) {
  const Window* w = findWindow(id);
  return w ? w->opened : 0;
}

void showWindow(int id) {
  Window* w = findWindow(id);
  if (!w) return;
  if (!w->visible) {
    w->visible = true;
    if (w->widget) w->widget->show();
    if (isFrontCandidate(*w) || w->cls == kFloatingWindowClass || (w->attrs & kAttrApart)) raiseInOrder(id);
    takeUserWindow(*w);
    // Shown again (the tool bar after a tool, a docked picker), a window kept over the others
    // moves what it would cover.
    clearTheWayFor(*w);
  }
}

void hideWindow(int id) {
  Window* w = findWindow(id);
  if (!w || !w->visible) return;
  const bool keyboard = hasKeyboard(*w);
  w->visible = false;
  // Shown again, the window is framed anew.
  w->framed = false;
  if (w->widget) w->widget->hide();
  hideStripsOf(id);
  leaveUserWindow(id, keyboard);
}

bool windowVisible(int id) {
  Window* w = findWindow(id);
  return w && w->visible;
}

void setSideColumn(int id, int width) {
  Window* w = findWindow(id);
  if (!w || !w->widget || w->sideColumn == std::max(0, width)) return;
  w->sideColumn = std::max(0, width);
  if (auto* lay = w->widget->layout()) {
    lay->setContentsMargins(0, 0, w->sideColumn, 0);
    // The canvas takes its new width now: the caller reads it to draw.
    lay->activate();
  }
  if (w->canvas && !w->widget->isVisible()) w->canvas->resize(w->widget->width() - w->sideColumn, w->canvas->height());
  placeDockedIn(id);
}

int sideColumn(int id) {
  const Window* w = findWindow(id);
  return w ? w->sideColumn : 0;
}

void dockWindow(int id, int host) {
  Window* w = findWindow(id);
  Window* h = findWindow(host);
  if (!w || !h || !w->widget || !h->widget || id == host) return;
  const bool visible = w->visible;
  w->dockedIn = host;
  w->attrs |= kAttrBeside;
  w->widget->setParent(h->widget, Qt::Widget);
  w->widget->setFocusPolicy(Qt::NoFocus);
  placeDockedIn(host);
  if (visible) w->widget->show();
  w->widget->raise();
}

void setDragBand(int id, Rect band) {
  if (Window* w = findWindow(id)) w->dragBand = QRect(band.left, band.top, band.width(), band.height());
}

bool windowDocked(int id) {
  const Window* w = findWindow(id);
  return w && w->dockedIn != 0;
}

void setWindowBeside(int id, bool beside) {
  Window* w = findWindow(id);
  if (!w) return;
  if (!beside) {
    w->attrs &= ~unsigned(kAttrBeside);
    return;
  }
  w->attrs |= kAttrBeside;
  leaveUserWindow(id, hasKeyboard(*w));
}

void bringWindowForward(int id) {
  Window* w = findWindow(id);
  if (!w) return;
  showWindow(id);
  raiseInOrder(id);
  if (!w->widget) return;
  w->widget->raise();
  if (w->attrs & kAttrApart) {
    lendKeyboard(*w);
    return;
  }
  if (w->attrs & kAttrBeside) return;
  takeUserWindow(*w);
  w->widget->activateWindow();
}

int frontWindow() {
  for (int id : S().zorder) {
    Window* w = findWindow(id);
    if (w && isFrontCandidate(*w)) return id;
  }
  return 0;
}

std::vector<int> windowIds() {
  std::vector<int> ids;
  for (auto& [id, w] : S().windows) ids.push_back(id);
  return ids;
}

bool windowHasCloseBox(int id) {
  Window* w = findWindow(id);
  return w && (w->attrs & kAttrCloseBox);
}

bool windowFloats(int id) {
  Window* w = findWindow(id);
  return w && w->cls == kFloatingWindowClass;
}

void setOutputWindow(int id) {
  if (findWindow(id)) S().output = id;
}

int outputWindow() { return S().output; }

Rect windowContentRect(int id) {
  Window* w = findWindow(id);
  if (!w || !w->widget) return {};
  QPoint tl = onScreen(*w).topLeft() + w->canvas->pos();
  QSize sz = w->canvas->size();
  return {tl.x(), tl.y(), tl.x() + sz.width(), tl.y() + sz.height()};
}

void setWindowContentRect(int id, Rect r) {
  Window* w = findWindow(id);
  if (!w) return;
  placeWidget(*w, r);
}

void moveWindow(int id, int left, int top) {
  Rect r = windowContentRect(id);
  setWindowContentRect(id, {left, top, left + r.width(), top + r.height()});
}

void setWindowTitle(int id, std::string_view title) {
  Window* w = findWindow(id);
  if (!w) return;
  w->title = std::string(title);
  if (w->widget) w->widget->setWindowTitle(QString::fromStdString(w->title));
}

std::string windowTitle(int id) {
  Window* w = findWindow(id);
  return w ? w->title : std::string();
}

void setWindowMinSize(int id, int width, int height) {
  Window* w = findWindow(id);
  if (w && w->canvas && (w->attrs & kAttrResizable)) w->canvas->setMinimumSize(width, height);
}

void setWindowBackground(int id, RGB color) {
  Window* w = findWindow(id);
  if (!w) return;
  w->background = color;
  w->pen.back = color;
}

int windowFunction(int which) {
  int id = S().output;
  Rect r = windowContentRect(id);
  switch (which) {
    case 0: return id;
    case 1: return frontWindow();
    case 2: return r.width();
    case 3: return r.height();
    case 10:
    case 11: return 0;
    case 1000: return r.top;
    case 1001: return r.left;
    case 1002: return r.bottom;
    case 1003: return r.height();
    case 1004: return r.right;
    case 1005: return r.left;
    default: return 0;
  }
}

Rect screenRect() {
  if (QGuiApplication::platformName() == "offscreen" || !QGuiApplication::primaryScreen()) return {0, 0, 1440, 900};
  QRect g = QGuiApplication::primaryScreen()->availableGeometry();
  return {g.left(), g.top(), g.right() + 1, g.bottom() + 1};
}

bool saveWindowImage(int id, const std::string& path) {
  Window* w = findWindow(id);
  if (!w || !w->canvas) return false;
  endPainting(*w);
  QPixmap pm = w->canvas->grab();
  return pm.save(QString::fromStdString(path), "PNG");
}

RGB canvasPixel(int window, int x, int y) {
  Window* w = findWindow(window);
  if (!w) return {};
  endPainting(*w);
  if (x < 0 || y < 0 || x >= w->image.width() || y >= w->image.height()) return {};
  QColor c = w->image.pixelColor(x, y);
  QRgba64 v = c.rgba64();
  return {v.red(), v.green(), v.blue()};
}

void flushWindow(int id) {
  Window* w = findWindow(id);
  if (!w) return;
  endPainting(*w);
  if (w->canvas) w->canvas->repaint();
}

}  // namespace qv::rt
