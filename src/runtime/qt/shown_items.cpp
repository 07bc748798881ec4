// What a window shows, for the fit check: its controls measured in their fonts and style, and
// the records of what was drawn.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "runtime/menus.h"
#include "runtime/panels.h"
#include "runtime/qt/widgets.h"
#include "runtime/window_fit.h"

namespace qv::rt {

using namespace qt;

namespace qt {

namespace {

// Cap on a window's drawn records: reaching it drops the oldest half (10000) at once, before the
// next record is added.
constexpr size_t kMostDrawn = 20000;
// Called by pageFinished only when set through setPageFinishedHook.
std::function<void(int)> gPageFinished;

// QRect right() and bottom() are the last pixels inside, so shared edges count as contained.
bool contains(const QRect& outer, const QRect& r) {
  return r.left() >= outer.left() && r.top() >= outer.top() && r.right() <= outer.right() &&
         r.bottom() <= outer.bottom();
}

}  // namespace

namespace {

// Where the marks of a line drawn from `origin` on its base line lie (blanks make none).
QRect inkOf(const QFontMetrics& fm, const QString& text, QPoint origin) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first].isSpace()) ++first;
  while (last > first && text[last - 1].isSpace()) --last;
  // A text made only of blanks leaves no marks: the null rect tells callers to skip it.
  if (first == last) return {};
  const int lead = fm.horizontalAdvance(text.left(first));
  // The tight box is relative to the base-line origin and is shifted right by the width of the
  // leading blanks.
  return fm.tightBoundingRect(text.mid(first, last - first)).translated(origin + QPoint(lead, 0));
}

}  // namespace

// Adds each visible piece of a drawn line to w.drawn as a Text record, or removes an identical
// one.
void recordText(Window& w, const QFont& f, const QString& text, QPoint baseline, bool exclusiveOr) {
  const QFontMetrics fm(f);
  // A line with a wide gap is read as its pieces (a gap left for a subscript drawn into it).
  qsizetype start = 0;
  while (start < text.size()) {
    // Pieces split at every run of two or more blanks: "H  O" gives "H" at the line's start and
    // "O" at the advance of "H  ".
    qsizetype end = text.indexOf(QLatin1String("  "), start);
    if (end < 0) end = text.size();
    const QString piece = text.mid(start, end - start);
    const QPoint origin = baseline + QPoint(fm.horizontalAdvance(text.left(start)), 0);
    start = end;
    while (start < text.size() && text[start].isSpace()) ++start;
    const QRect ink = inkOf(fm, piece, origin);
    if (ink.isNull()) continue;
    // The box spans the piece's full advance and ascent plus descent, while ink is only where
    // marks fall.
    const QRect box(origin.x(), origin.y() - fm.ascent(), fm.horizontalAdvance(piece), fm.ascent() + fm.descent());
    const std::string s = piece.toStdString();
    // An earlier record is the same text only if both its ink rectangle and its string match
    // exactly.
    auto same = std::find_if(w.drawn.begin(), w.drawn.end(), [&](const DrawnItem& d) {
      return d.kind == DrawnItem::Kind::Text && d.ink == ink && d.text == s;
    });
    if (same != w.drawn.end()) {
      // Drawn twice in exclusive-or is gone; drawn again plainly is the same text.
      w.drawn.erase(same);
      // In exclusive-or mode the second drawing cancels the first and nothing is added; drawn
      // plainly, the old record is replaced by a new one at the end.
      if (exclusiveOr) continue;
    }
    if (w.drawn.size() >= kMostDrawn) w.drawn.erase(w.drawn.begin(), w.drawn.begin() + kMostDrawn / 2);
    // Text records start with pen 1 and an empty covered region.
    w.drawn.push_back({DrawnItem::Kind::Text, ink, box, s, f.pixelSize(), 1, QRegion()});
  }
}

// Drops the drawn records that painting rectangle r hides, and records r as a Picture when asked.
void recordPainted(Window& w, QRect r, bool picture) {
  // What lies outside the canvas was never shown: painting over the rest erases it.
  const QRect canvas = w.image.isNull() ? QRect() : w.image.rect();
  std::erase_if(w.drawn, [&](DrawnItem& d) {
    // With a canvas, only the part of the ink inside it counts; ink wholly outside, or no canvas,
    // keeps the whole rectangle.
    const QRect shown = canvas.isNull() || !d.ink.intersects(canvas) ? d.ink : d.ink.intersected(canvas);
    if (contains(r, shown)) return true;
    // Records that r does not touch are kept unchanged.
    if (!d.ink.intersects(r)) return false;
    // A frame keeps what is painted over its lines (a fill inside it touches none of them).
    if (d.kind == DrawnItem::Kind::Frame) {
      // The lines are the ring pen pixels wide inside the frame's edges: a 100x50 frame with pen 2
      // keeps only its 2-pixel border.
      const QRegion lines = QRegion(d.ink).subtracted(QRegion(d.ink.adjusted(d.pen, d.pen, -d.pen, -d.pen)));
      d.covered += lines.intersected(r);
      // Coverage adds up in d.covered across calls, so a frame goes once every part of its ring
      // has been painted over, in any number of strokes.
      return QRegion(lines).subtracted(d.covered).isEmpty();
    }
    // Text painted over piece by piece is gone once every piece of it is.
    if (d.kind != DrawnItem::Kind::Text) return false;
    d.covered += d.ink.intersected(r);
    return QRegion(shown).subtracted(d.covered).isEmpty();
  });
  // The picture is added after the erasure, so it cannot erase itself.
  if (picture) w.drawn.push_back({DrawnItem::Kind::Picture, r, r, {}, 0, 1, QRegion()});
}

void recordFrame(Window& w, QRect r, int pen) {
  // Drawing a frame with the same rectangle again replaces the old record, so its coverage and pen
  // start afresh.
  std::erase_if(w.drawn, [&](const DrawnItem& d) { return d.kind == DrawnItem::Kind::Frame && d.ink == r; });
  w.drawn.push_back({DrawnItem::Kind::Frame, r, r, {}, 0, pen, QRegion()});
}

void pageFinished(int window) {
  if (gPageFinished) gPageFinished(window);
}

}  // namespace qt

namespace {

// Rect takes exclusive right and bottom edges: QRect(10, 20, 30, 40) becomes {10, 20, 40, 60}; a
// null QRect becomes an empty Rect.
Rect toRect(const QRect& r) { return r.isNull() ? Rect{} : Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Where a line of text drawn in `room` puts its marks.
QRect lineInk(const QFontMetrics& fm, const QString& text, const QRect& room, Qt::Alignment align, bool middle) {
  if (text.isEmpty()) return {};
  const int advance = fm.horizontalAdvance(text);
  int x = room.left();
  // Centering divides the leftover room by two with integer division; text wider than the room
  // starts left of it.
  if (align & Qt::AlignHCenter) x = room.left() + (room.width() - advance) / 2;
  else if (align & Qt::AlignRight) x = room.left() + room.width() - advance;
  // When middle is set the line is centered vertically, with the +1 rounding odd leftovers down;
  // otherwise its base line sits one ascent below the top.
  const int base = middle ? room.top() + (room.height() - fm.height() + 1) / 2 + fm.ascent() : room.top() + fm.ascent();
  return inkOf(fm, text, QPoint(x, base));
}

ShownItem buttonItem(QAbstractButton* b, const QRect& g) {
  ShownItem it;
  it.kind = ShownKind::Button;
  // The reported text shows "&&" as a single "&"; other ampersands are left as they are.
  it.text = b->text().replace(QStringLiteral("&&"), QStringLiteral("&")).toStdString();
  it.box = toRect(g);
  QStyleOptionButton opt;
  opt.initFrom(b);
  // Style rectangles are asked for at the widget's own origin and then moved by g.topLeft() into
  // window coordinates.
  opt.rect = QRect(QPoint(0, 0), g.size());
  opt.text = b->text();
  const QFontMetrics fm(b->font());
  const bool check = qobject_cast<QCheckBox*>(b) != nullptr, radio = qobject_cast<QRadioButton*>(b) != nullptr;
  // For check boxes and radio buttons the ink is the indicator joined with the label's marks, the
  // room is the whole box, and they are not marked filled.
  if (check || radio) {
    const QRect indicator =
        b->style()->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, b);
    const QRect contents =
        b->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
    QRect ink = indicator;
    if (!b->text().isEmpty()) ink = ink.united(lineInk(fm, b->text(), contents, Qt::AlignLeft, true));
    it.ink = toRect(ink.translated(g.topLeft()));
    it.room = it.box;
    return it;
  }
  it.filled = true;
  // A push button with no text keeps an empty room and ink.
  if (b->text().isEmpty()) return it;
  const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
  it.room = toRect(contents.translated(g.topLeft()));
  it.ink = toRect(lineInk(fm, b->text(), contents, Qt::AlignHCenter, true).translated(g.topLeft()));
  return it;
}

ShownItem labelItem(QLabel* l, const QRect& g) {
  ShownItem it;
  it.kind = ShownKind::StaticText;
  it.text = l->text().toStdString();
  it.box = toRect(g);
  it.room = it.box;
  it.filled = l->autoFillBackground();
  const QString t = l->text();
  if (t.isEmpty()) return it;
  const QFontMetrics fm(l->font());
  const QRect room(g.topLeft(), g.size());
  if (l->wordWrap() || t.contains('\n')) {
    const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
    // Wrapped or multi-line labels are measured in a very tall rectangle, so the height never
    // limits the wrapping.
    it.ink = toRect(fm.boundingRect(QRect(room.left(), room.top(), room.width(), 1 << 20), flags, t));
  } else {
    it.ink = toRect(lineInk(fm, t, room, l->alignment(), false));
  }
  return it;
}

ShownItem fieldItem(QLineEdit* le, const QRect& g) {
  ShownItem it;
  it.kind = ShownKind::Field;
  it.text = le->text().toStdString();
  it.box = toRect(g);
  it.filled = true;
  // A line edit keeps two pixels clear at each side of its text. A text longer than that room
  // (with the insertion point after it) is scrolled to show its end: its start is hidden.
  const QRect room = QRect(g.topLeft(), g.size()).adjusted(2, 0, -2, 0);
  it.room = toRect(room);
  const QFontMetrics fm(le->font());
  // The extra pixel is for the insertion point after the text.
  const int used = fm.horizontalAdvance(le->text()) + 1;
  QRect shown = room;
  if (used > room.width()) {
    // An overflowing text is aligned to the room's right edge: room width 100 and used 130 put the
    // start 30 pixels left of the room, laid out left-aligned.
    shown.setLeft(room.left() - (used - room.width()));
    shown.setWidth(used);
  }
  it.ink = toRect(lineInk(fm, le->text(), shown, used > room.width() ? Qt::AlignLeft : le->alignment(), true));
  return it;
}

ShownItem popupItem(QComboBox* cb, QLabel* label, const QRect& g) {
  ShownItem it;
  it.kind = ShownKind::Popup;
  it.text = cb->currentText().toStdString();
  QRect box = g;
  // A visible label beside the popup is included in its box.
  if (label && !label->isHidden()) box = box.united(label->geometry());
  it.box = toRect(box);
  it.filled = true;
  QStyleOptionComboBox opt;
  opt.initFrom(cb);
  opt.rect = QRect(QPoint(0, 0), g.size());
  opt.currentText = cb->currentText();
  const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
  it.room = toRect(field.translated(g.topLeft()));
  it.ink = toRect(lineInk(QFontMetrics(cb->font()), cb->currentText(), field, Qt::AlignLeft, true).translated(g.topLeft()));
  return it;
}

ShownItem tabsItem(QTabBar* tb, const QRect& g) {
  ShownItem it;
  it.kind = ShownKind::Tabs;
  it.box = toRect(g);
  it.filled = true;
  QRect tabs;
  // The ink is the union of all tab rectangles in bar coordinates; a bar with no tabs yields an
  // empty Rect.
  for (int i = 0; i < tb->count(); ++i) tabs = tabs.united(tb->tabRect(i));
  it.room = it.box;
  it.ink = toRect(tabs.translated(g.topLeft()));
  return it;
}

// A page to read (not to edit) shows its whole text, unless the check is told it is a long one
// meant to be scrolled through (help).
ShownItem viewItem(QTextBrowser* view, const QRect& g) {
  ShownItem it;
  it.kind = ShownKind::TextView;
  it.box = toRect(g);
  it.filled = true;
  const QRect port = view->viewport()->geometry().translated(g.topLeft());
  const int height = int(std::ceil(view->document()->size().height()));
  // Only read-only views report a room and an ink as tall as the whole document; editable ones
  // leave both empty.
  if (view->isReadOnly()) {
    it.room = toRect(port);
    it.ink = toRect(QRect(port.left(), port.top(), port.width(), height));
  }
  return it;
}

// Id that shownBounds answers with the drawn page's rectangle instead of looking up a window.
constexpr int kPageWindow = -128;

}  // namespace

void recordDrawing(bool on) { S().recordDrawing = on; }

void setPageFinishedHook(std::function<void(int window)> hook) { gPageFinished = std::move(hook); }

Rect shownBounds(int id) {
  if (id == kPageWindow) return drawnPageRect();
  Window* w = findWindow(id);
  // An unknown window, or one without a canvas, gives an empty Rect.
  if (!w || !w->canvas) return {};
  return {0, 0, w->canvas->width(), w->canvas->height()};
}

std::vector<ShownItem> shownItems(int id) {
  std::vector<ShownItem> items;
  Window* w = findWindow(id);
  if (!w) return items;
  // Controls are listed first, then the drawn records in the order they are stored.
  for (auto& [cid, c] : w->controls) {
    QWidget* wd = c.widget.data();
    // Controls whose widget is deleted or hidden are left out.
    if (!wd || wd->isHidden()) continue;
    const QRect g = wd->geometry();
    ShownItem it;
    // The first matching cast wins; check boxes and radio buttons take the button branch.
    if (auto* b = qobject_cast<QAbstractButton*>(wd)) it = buttonItem(b, g);
    else if (auto* l = qobject_cast<QLabel*>(wd)) it = labelItem(l, g);
    else if (auto* le = qobject_cast<QLineEdit*>(wd)) it = fieldItem(le, g);
    else if (auto* cb = qobject_cast<QComboBox*>(wd)) it = popupItem(cb, qobject_cast<QLabel*>(c.label.data()), g);
    else if (auto* tb = qobject_cast<QTabBar*>(wd)) it = tabsItem(tb, g);
    else if (auto* view = qobject_cast<QTextBrowser*>(wd)) it = viewItem(view, g);
    else {
      // Any other widget reports only its box, as a TextView or a Bar according to its control
      // type.
      it.kind = c.type == ControlType::TextView ? ShownKind::TextView : ShownKind::Bar;
      it.box = toRect(g);
      it.filled = true;
    }
    it.id = cid;
    // A control counts as enabled only if its state is nonzero and its widget is enabled.
    it.enabled = c.state != 0 && wd->isEnabled();
    if (c.type == ControlType::Button) it.buttonType = c.buttonType;
    if (c.type == ControlType::Tabs)
      for (int k = c.min; k <= c.max; ++k) it.choices.push_back(k);
    if (c.type == ControlType::Popup)
      for (int k = 1; k <= menuItemCount(c.menu); ++k)
        if (!menuItemIsSeparator(c.menu, k) && menuItemState(c.menu, k) != 0) it.choices.push_back(k);
    items.push_back(std::move(it));
  }
  for (const DrawnItem& d : w->drawn) {
    ShownItem it;
    it.kind = d.kind == DrawnItem::Kind::Text ? ShownKind::Text
              : d.kind == DrawnItem::Kind::Picture ? ShownKind::Picture
                                                   : ShownKind::Frame;
    it.text = d.text;
    it.ink = toRect(d.ink);
    it.box = toRect(d.box);
    it.size = d.size;
    it.pen = d.pen;
    // The covered region is reported as its bounding rectangle only.
    it.covered = toRect(d.covered.boundingRect());
    items.push_back(std::move(it));
  }
  return items;
}

}  // namespace qv::rt
