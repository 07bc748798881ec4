/*
 * Draws onto the current output window's image through Qt, covering QuickDraw-style pen state,
 * lines, rectangles, ovals, text, images and cursors. Every drawing call first asks outputWin for
 * the window. It then gets that window's shared painter through beginDraw, which resets
 * antialiasing and sets the composition mode from the pen mode. Pen position, size, mode, colors
 * and font live in the window's PenState and persist between calls. When S().recordDrawing is set,
 * frames, fills, text and images are also handed to record functions. Calls with no output window
 * do nothing, and queries then return defaults.
 */
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>

#include "runtime/app.h"
#include "runtime/qt/widgets.h"

namespace qv::rt {

using namespace qt;

// --- fonts ------------------------------------------------------------------------------

namespace {

enum class Family { Sans, Serif, Mono };

struct FontName {
  const char* name;
  int number;
  Family family;
};

// The Mac names the program asks for, with the numbers it knows them by.
constexpr FontName kFonts[] = {
    {"Chicago", 0, Family::Sans},
    {"Geneva", 3, Family::Sans},
    {"Monaco", 4, Family::Mono},
    {"Times", 20, Family::Serif},
    {"Helvetica", 21, Family::Sans},
    {"Courier", 22, Family::Mono},
    {"Symbol", 23, Family::Serif},
    {"Lucida Grande", 1024, Family::Sans},
    {"Century", 1025, Family::Serif},
    {"Copperplate", 1026, Family::Serif},
    {"Bookman Old Style", 1027, Family::Serif},
    {"American Typewriter", 1028, Family::Serif},
    {"Arial", 1029, Family::Sans},
    {"Verdana", 1030, Family::Sans},
    {"Times New Roman", 1031, Family::Serif},
    {"Courier New", 1032, Family::Mono},
    {"Menlo", 1033, Family::Mono},
    {"Lucida Grande Bold", 1034, Family::Sans},
};

// Linear search of kFonts. For example, 22 gives Mono, and any number not in the table, such as
// 999, falls back to Sans.
Family familyOf(int number) {
  for (auto& f : kFonts)
    if (f.number == number) return f.family;
  return Family::Sans;
}

QString familyName(Family f) {
  switch (f) {
    case Family::Serif: return "DejaVu Serif";
    case Family::Mono: return "DejaVu Sans Mono";
    default: return "DejaVu Sans";
  }
}

}  // namespace

// The match is exact and case-sensitive. An unknown name returns 0, the same number as the first
// entry, so callers cannot tell the two apart.
int fontNumber(std::string_view name) {
  for (auto& f : kFonts)
    if (name == f.name) return f.number;
  return 0;
}

// For example, "Menlo" is 1033, which gives Mono and so "DejaVu Sans Mono".
std::string fontFamily(int number) { return familyName(familyOf(number)).toStdString(); }

namespace qt {

QFont fontFor(int number, int size, int face) {
  Family fam = familyOf(number);
  QFont f(familyName(fam));
  // The style hint gives Qt a generic kind to fall back on if the named DejaVu family is not
  // installed.
  f.setStyleHint(fam == Family::Mono ? QFont::Monospace : fam == Family::Serif ? QFont::Serif : QFont::SansSerif);
  // The program's sizes are points of a 72-dpi screen: pixels.
  f.setPixelSize(std::max(1, size));
  // face is a bit set, so bold, italic and underline combine freely.
  f.setBold(face & kBold);
  f.setItalic(face & kItalic);
  f.setUnderline(face & kUnderline);
  return f;
}

}  // namespace qt

// --- pen ------------------------------------------------------------------------------------

namespace {

// Returns null without an output window, which turns each pen setter below into a no-op.
PenState* pen() {
  Window* w = outputWin();
  return w ? &w->pen : nullptr;
}

// The painter is shared across calls, so antialiasing and composition are reset here each time.
// Without this, oval, polyline, erase or image calls would leak their settings into later drawing.
// wOut is written even when it is null.
QPainter* beginDraw(Window*& wOut) {
  Window* w = outputWin();
  wOut = w;
  if (!w) return nullptr;
  QPainter& p = painterFor(*w);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (w->pen.mode == kPatXor) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  else p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  return &p;
}

// In exclusive-or mode everything is drawn in white, which inverts what is below, so
// that drawing the same thing twice restores the picture.
QColor drawColor(const PenState& ps) {
  if (ps.mode == kPatXor) return QColor(255, 255, 255);
  return toQColor(ps.fore);
}

}  // namespace

void moveTo(int x, int y) {
  if (auto* p = pen()) p->x = x, p->y = y;
}
void move(int dx, int dy) {
  if (auto* p = pen()) p->x += dx, p->y += dy;
}
Point penPosition() {
  auto* p = pen();
  return p ? Point{p->x, p->y} : Point{};
}
// Negative sizes clamp to 0. A zero dimension makes lineTo draw nothing, though it still moves the
// pen.
void penSize(int w, int h) {
  if (auto* p = pen()) p->w = std::max(0, w), p->h = std::max(0, h);
}
void penMode(int mode) {
  if (auto* p = pen()) p->mode = mode;
}
void penNormal() {
  // Only size and mode are reset; colors, position and font stay as they were.
  if (auto* p = pen()) p->w = p->h = 1, p->mode = kPatCopy;
}
void foreColor(RGB c) {
  if (auto* p = pen()) p->fore = c;
}
void backColor(RGB c) {
  if (auto* p = pen()) p->back = c;
}
RGB currentForeColor() {
  auto* p = pen();
  return p ? p->fore : RGB{};
}

// Channels are 16-bit, with 65535 as full. Numbers 0 to 6 give white, yellow, green, cyan, blue,
// magenta and red; every other number gives black.
RGB colorOfNumber(int n) {
  switch (n) {
    case 0: return {65535, 65535, 65535};
    case 1: return {65535, 65535, 0};
    case 2: return {0, 65535, 0};
    case 3: return {0, 65535, 65535};
    case 4: return {0, 0, 65535};
    case 5: return {65535, 0, 65535};
    case 6: return {65535, 0, 0};
    default: return {0, 0, 0};
  }
}
void colorNumber(int n) { foreColor(colorOfNumber(n)); }

// --- shapes -------------------------------------------------------------------------------

void lineTo(int x, int y) {
  Window* w;
  QPainter* p = beginDraw(w);
  if (!p) return;
  PenState& ps = w->pen;
  // A pen with zero width or height draws nothing here, but the pen still moves below.
  if (ps.w > 0 && ps.h > 0) {
    QColor c = drawColor(ps);
    if (ps.w == 1 && ps.h == 1) {
      p->setPen(QPen(c, 1, Qt::SolidLine, Qt::SquareCap));
      // When the endpoints are equal, a single point is drawn so that one pixel is set.
      if (ps.x == x && ps.y == y) p->drawPoint(x, y);
      else p->drawLine(ps.x, ps.y, x, y);
    } else {
      // A QuickDraw pen is a rectangle hanging below and right of the pen point.
      int x0 = std::min(ps.x, x), x1 = std::max(ps.x, x), y0 = std::min(ps.y, y), y1 = std::max(ps.y, y);
      // An axis-aligned move sweeps exactly one rectangle. For example, a 3x2 pen from (10,5) to
      // (20,5) fills QRect(10,5,13,2).
      if (ps.x == x || ps.y == y) {
        p->fillRect(QRect(x0, y0, x1 - x0 + ps.w, y1 - y0 + ps.h), c);
      } else {
        // The area swept by the pen rectangle: the convex hull of its two end positions.
        std::vector<QPoint> pts = {{ps.x, ps.y}, {ps.x + ps.w, ps.y}, {ps.x, ps.y + ps.h}, {ps.x + ps.w, ps.y + ps.h},
                                   {x, y},       {x + ps.w, y},       {x, y + ps.h},       {x + ps.w, y + ps.h}};
        // This is a monotone-chain hull, which needs the points sorted by x and then by y.
        std::sort(pts.begin(), pts.end(), [](QPoint a, QPoint b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
        auto cross = [](QPoint o, QPoint a, QPoint b) {
          // The products are taken in 64 bits so that large coordinates cannot overflow int.
          return qint64(a.x() - o.x()) * (b.y() - o.y()) - qint64(a.y() - o.y()) * (b.x() - o.x());
        };
        // The chain pushes at most 2n points, and n is 8, so 16 slots suffice.
        std::vector<QPoint> hull(16);
        size_t k = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
          while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
          hull[k++] = pts[i];
        }
        // Starting at t = k + 1 stops the upper pass from popping points of the finished lower
        // hull.
        for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
          while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
          hull[k++] = pts[i - 1];
        }
        QPolygon poly;
        // The chain ends by repeating the first point, so the last entry is skipped.
        for (size_t i = 0; i + 1 < k; ++i) poly << hull[i];
        p->setPen(Qt::NoPen);
        p->setBrush(c);
        p->drawPolygon(poly);
        // The brush is cleared so that later calls on the shared painter are not filled.
        p->setBrush(Qt::NoBrush);
      }
    }
  }
  // The pen always ends at the target, even when nothing was drawn.
  ps.x = x;
  ps.y = y;
}

void drawLines(std::span<const LineSegment> lines) {
  if (lines.empty()) return;
  Window* w;
  QPainter* p = beginDraw(w);
  if (!p) return;
  PenState& ps = w->pen;
  // Each segment then goes through moveTo and lineTo, so the pen also moves between segments.
  if (ps.w != 1 || ps.h != 1) {
    // A pen of another size sweeps its rectangle: lineTo's own way.
    for (const LineSegment& l : lines) {
      moveTo(l.from.x, l.from.y);
      lineTo(l.to.x, l.to.y);
    }
    return;
  }
  p->setPen(QPen(drawColor(ps), 1, Qt::SolidLine, Qt::SquareCap));
  // In order, a run of dots to the painter as points and a run of lines as lines: each is
  // drawn as it would be alone.
  static std::vector<QPoint> dots;
  static std::vector<QLine> segments;
  for (size_t i = 0; i < lines.size();) {
    dots.clear();
    segments.clear();
    // Alternating runs keep the original order, so overlapping XOR drawing gives the same result
    // as drawing each segment in turn.
    for (; i < lines.size() && lines[i].from == lines[i].to; ++i) dots.emplace_back(lines[i].from.x, lines[i].from.y);
    if (!dots.empty()) p->drawPoints(dots.data(), int(dots.size()));
    for (; i < lines.size() && lines[i].from != lines[i].to; ++i)
      segments.emplace_back(lines[i].from.x, lines[i].from.y, lines[i].to.x, lines[i].to.y);
    if (!segments.empty()) p->drawLines(segments.data(), int(segments.size()));
  }
  // As with lineTo, the pen ends at the last segment's end point.
  ps.x = lines.back().to.x;
  ps.y = lines.back().to.y;
}

void frameRect(Rect r) {
  Window* w;
  QPainter* p = beginDraw(w);
  if (!p || r.width() <= 0 || r.height() <= 0) return;
  PenState& ps = w->pen;
  QColor c = drawColor(ps);
  // The pen is clamped to the rectangle. For example, in a 10x6 rect with a 2x2 pen, the top band
  // covers rows 0 to 1, the bottom band rows 4 to 5, and each side band rows 2 to 3.
  int pw = std::min(ps.w, r.width()), ph = std::min(ps.h, r.height());
  // XOR frames are not recorded; the larger pen dimension is passed as the frame thickness.
  if (S().recordDrawing && ps.mode != kPatXor) recordFrame(*w, QRect(r.left, r.top, r.width(), r.height()), std::max(pw, ph));
  p->fillRect(QRect(r.left, r.top, r.width(), ph), c);
  // When the top band already covers the whole height, the bottom band is skipped, so XOR mode
  // does not invert those pixels twice.
  if (r.height() > ph) p->fillRect(QRect(r.left, r.bottom - ph, r.width(), ph), c);
  int inner = r.height() - 2 * ph;
  if (inner > 0) {
    p->fillRect(QRect(r.left, r.top + ph, pw, inner), c);
    if (r.width() > pw) p->fillRect(QRect(r.right - pw, r.top + ph, pw, inner), c);
  }
}

void paintRect(Rect r) {
  Window* w;
  QPainter* p = beginDraw(w);
  if (!p || r.width() <= 0 || r.height() <= 0) return;
  if (S().recordDrawing && w->pen.mode != kPatXor) recordPainted(*w, QRect(r.left, r.top, r.width(), r.height()), false);
  p->fillRect(QRect(r.left, r.top, r.width(), r.height()), drawColor(w->pen));
}

void eraseRect(Rect r) {
  Window* w;
  QPainter* p = beginDraw(w);
  if (!p || r.width() <= 0 || r.height() <= 0) return;
  // Erasing always paints the back color, even in XOR mode, and it is recorded regardless of mode.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (S().recordDrawing) recordPainted(*w, QRect(r.left, r.top, r.width(), r.height()), false);
  p->fillRect(QRect(r.left, r.top, r.width(), r.height()), toQColor(w->pen.back));
}

void invertRect(Rect r) {
  Window* w;
  QPainter* p = beginDraw(w);
  if (!p || r.width() <= 0 || r.height() <= 0) return;
  // Inversion always uses XOR with white, whatever the pen mode, and it is not recorded.
  p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p->fillRect(QRect(r.left, r.top, r.width(), r.height()), QColor(255, 255, 255));
}

void frameOval(Rect r) {
  Window* w;
  QPainter* p = beginDraw(w);
  if (!p || r.width() <= 0 || r.height() <= 0) return;
  // Antialiasing is off in XOR mode so that edges stay hard and a second draw restores each pixel.
  p->setRenderHint(QPainter::Antialiasing, w->pen.mode != kPatXor);
  p->setPen(QPen(drawColor(w->pen), std::max(1, w->pen.w)));
  p->setBrush(Qt::NoBrush);
  // The half-pixel inset and the size reduced by one keep a 1-pixel stroke inside r.
  p->drawEllipse(QRectF(r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1));
}

void paintOval(Rect r) {
  Window* w;
  QPainter* p = beginDraw(w);
  if (!p || r.width() <= 0 || r.height() <= 0) return;
  p->setRenderHint(QPainter::Antialiasing, w->pen.mode != kPatXor);
  p->setPen(Qt::NoPen);
  p->setBrush(drawColor(w->pen));
  p->drawEllipse(QRectF(r.left, r.top, r.width(), r.height()));
  p->setBrush(Qt::NoBrush);
}

void clearWindow() {
  Window* w = outputWin();
  if (!w) return;
  // Painting is ended first so that the image is not being painted while it is refilled. Clearing
  // drawn drops the recorded drawing, and markDirty asks for a repaint.
  endPainting(*w);
  w->image.fill(toQColor(w->pen.back));
  w->drawn.clear();
  markDirty(*w);
}

// The stroke uses the color argument rather than the pen color, except in XOR mode. The pen
// position is neither read nor moved.
void strokePolyline(const PointF* pts, size_t n, double width, RGB color, bool antialias) {
  Window* w;
  QPainter* p = beginDraw(w);
  if (!p || n == 0) return;
  p->setRenderHint(QPainter::Antialiasing, antialias && w->pen.mode != kPatXor);
  QPen pen(w->pen.mode == kPatXor ? QColor(255, 255, 255) : toQColor(color), width, Qt::SolidLine, Qt::RoundCap,
           Qt::RoundJoin);
  p->setPen(pen);
  // A single point is drawn as a dot the width of the round-capped pen.
  if (n == 1) {
    p->drawPoint(QPointF(pts[0].x, pts[0].y));
    return;
  }
  std::vector<QPointF> q(n);
  for (size_t i = 0; i < n; ++i) q[i] = QPointF(pts[i].x, pts[i].y);
  p->drawPolyline(q.data(), int(n));
}

// --- text -----------------------------------------------------------------------------------

void textFont(int number) {
  if (auto* p = pen()) p->font = number;
}
void textSize(int size) {
  if (auto* p = pen()) p->size = size;
}
void textFace(int style) {
  if (auto* p = pen()) p->face = style;
}
int currentTextSize() {
  auto* p = pen();
  // 12 matches the size of the fallback font used by stringWidth and fontAscent.
  return p ? p->size : 12;
}

void drawString(std::string_view utf8) {
  Window* w;
  QPainter* p = beginDraw(w);
  if (!p) return;
  PenState& ps = w->pen;
  QFont f = fontFor(ps.font, ps.size, ps.face);
  p->setFont(f);
  p->setRenderHint(QPainter::TextAntialiasing, ps.mode != kPatXor);
  p->setPen(drawColor(ps));
  QString t = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  // The pen point is the text's baseline start, and afterwards the pen advances by the text's
  // width.
  p->drawText(QPoint(ps.x, ps.y), t);
  // XOR text is still recorded, with the mode passed along as a flag.
  if (S().recordDrawing) recordText(*w, f, t, QPoint(ps.x, ps.y), ps.mode == kPatXor);
  ps.x += QFontMetrics(f).horizontalAdvance(t);
}

int stringWidth(std::string_view utf8) {
  auto* ps = pen();
  QFont f = ps ? fontFor(ps->font, ps->size, ps->face) : fontFor(0, 12, 0);
  return QFontMetrics(f).horizontalAdvance(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

int fontAscent() {
  auto* ps = pen();
  QFont f = ps ? fontFor(ps->font, ps->size, ps->face) : fontFor(0, 12, 0);
  return QFontMetrics(f).ascent();
}

// --- images ---------------------------------------------------------------------------------

struct ImageData {
  QImage image;
};

// The path is tried as given first, and then as the same stem with ".png". Failure returns an
// empty Image.
Image loadImage(const std::string& folder, const std::string& name) {
  std::string path = resourcePath(folder, name);
  QImageReader reader(QString::fromStdString(path));
  QImage img = reader.read();
  if (img.isNull()) {
    // Our pictures are PNG under the stem the program names (a ".gif" name finds the ".png").
    auto dot = path.rfind('.');
    if (dot != std::string::npos) {
      QImageReader r2(QString::fromStdString(path.substr(0, dot) + ".png"));
      img = r2.read();
    }
  }
  if (img.isNull()) return {};
  // The caller owns the new data and must pass the handle to releaseImage.
  return Image{new ImageData{img}};
}

void drawImage(Image img, Rect r) {
  if (!img) return;
  Window* w;
  QPainter* p = beginDraw(w);
  if (p && r.width() > 0 && r.height() > 0) {
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (S().recordDrawing) recordPainted(*w, QRect(r.left, r.top, r.width(), r.height()), true);
    // The image is scaled to fill r, with smooth filtering.
    p->drawImage(QRect(r.left, r.top, r.width(), r.height()), img.data->image);
  }
}

// The handle is passed by value, so any other copy still points at the freed data.
void releaseImage(Image img) { delete img.data; }

// --- cursors -------------------------------------------------------------------------------

void setCursor(Cursor c) {
  // Without a QApplication, as when running headless, there is no cursor to set.
  if (!QApplication::instance()) return;
  Qt::CursorShape shape = c == Cursor::Cross ? Qt::CrossCursor
                          : c == Cursor::IBeam ? Qt::IBeamCursor
                          : c == Cursor::Wait  ? Qt::WaitCursor
                                               : Qt::ArrowCursor;
  // An existing override is replaced rather than pushed, so repeated calls do not build up a stack
  // that would need matching restores.
  if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(QCursor(shape));
  else QApplication::setOverrideCursor(QCursor(shape));
}

void setImageCursor(const std::string& imageName, int hotX, int hotY) {
  if (!QApplication::instance()) return;
  Image img = loadImage("DUdoderi", imageName);
  if (!img) return;
  // QCursor holds its own pixmap, so the image can be released right away.
  QCursor cur(QPixmap::fromImage(img.data->image), hotX, hotY);
  releaseImage(img);
  if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(cur);
  else QApplication::setOverrideCursor(cur);
}

}  // namespace qv::rt
