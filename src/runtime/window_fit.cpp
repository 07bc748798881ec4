#include "runtime/window_fit.h"

#include <algorithm>
#include <cstdlib>

namespace qv::rt {

namespace {

bool empty(const Rect& r) { return r.width() <= 0 || r.height() <= 0; }

Rect intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return empty(r) ? Rect{} : r;
}

bool inside(const Rect& r, const Rect& outer) {
  return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

bool isControl(const ShownItem& i) {
  return i.kind != ShownKind::Text && i.kind != ShownKind::Picture && i.kind != ShownKind::Frame;
}

std::string shortText(const std::string& t) {
  std::string s;
  for (char c : t) s += c == '\n' || c == '\r' ? ' ' : c;
  if (s.size() > 48) {
    size_t cut = 45;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s = s.substr(0, cut) + "...";
  }
  return s;
}

std::string px(const Rect& r) { return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " px"; }

std::string at(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

std::string name(const ShownItem& i) {
  switch (i.kind) {
    case ShownKind::Text: return "text \"" + shortText(i.text) + "\" " + at(i.ink);
    case ShownKind::Picture: return "picture " + at(i.box);
    case ShownKind::Frame: return "frame " + at(i.box);
    default: break;
  }
  std::string n = "control " + std::to_string(i.id);
  if (!i.text.empty()) n += " \"" + shortText(i.text) + "\"";
  return n + " " + at(i.box);
}

// The part that reaches past `outer`, on the side it reaches furthest.
std::string pastEdge(const Rect& r, const Rect& outer) {
  struct Side {
    const char* name;
    int by;
  } sides[] = {{"right", r.right - outer.right},
               {"left", outer.left - r.left},
               {"bottom", r.bottom - outer.bottom},
               {"top", outer.top - r.top}};
  const Side* worst = &sides[0];
  for (const Side& s : sides)
    if (s.by > worst->by) worst = &s;
  return std::string("the ") + worst->name + " edge by " + std::to_string(worst->by) + " px";
}

// What of an item lies on others: a text's marks, a control's face (its box when it fills it).
Rect face(const ShownItem& i) {
  return i.kind == ShownKind::Picture || i.kind == ShownKind::Frame || i.filled ? i.box : i.ink;
}

// The four lines of a frame.
std::vector<Rect> frameLines(const ShownItem& f) {
  const Rect& r = f.box;
  const int p = std::max(1, f.pen);
  return {{r.left, r.top, r.right, r.top + p},
          {r.left, r.bottom - p, r.right, r.bottom},
          {r.left, r.top, r.left + p, r.bottom},
          {r.right - p, r.top, r.right, r.bottom}};
}

// The same text drawn again at (nearly) the same place: a title printed in relief.
bool sameTextRedrawn(const ShownItem& a, const ShownItem& b) {
  return a.text == b.text && std::abs(a.ink.left - b.ink.left) <= 3 && std::abs(a.ink.top - b.ink.top) <= 3;
}

// Two pieces of one line, the second drawn where the first ended (a subscript, another face):
// their marks may touch as the letters of one word do.
bool onePieceAfterAnother(const ShownItem& a, const ShownItem& b) {
  return a.box.right <= b.box.left || b.box.right <= a.box.left;
}

// The least room between text and a control beside it.
constexpr int kClearance = 2;

Rect grown(const Rect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// A letter's stroke may stand out of its line's room at either side by as much as the font
// lets it (the hook of a "j"); more is a cut.
constexpr int kOverhang = 2;
bool textFits(const Rect& ink, const Rect& room) {
  return inside(ink, {room.left - kOverhang, room.top, room.right + kOverhang, room.bottom});
}

}  // namespace

std::vector<std::string> fitFaults(int window, const std::string& title, const std::vector<ShownItem>& items,
                                   Rect bounds, const MeantOverlap& meant, const MeantLarger& larger) {
  std::vector<std::string> faults;
  const std::string where = "window " + std::to_string(window) + " \"" + shortText(title) + "\": ";
  auto fault = [&](const std::string& s) { faults.push_back(where + s); };

  for (const ShownItem& i : items) {
    if (i.kind == ShownKind::Frame) {
      if (!empty(i.covered)) fault(name(i) + " has a piece of its line painted over, " + px(i.covered));
      continue;
    }
    const Rect r = i.kind == ShownKind::Text ? i.ink : i.box;
    const bool meantLarger = larger && larger(window, i);
    if (!empty(r) && !inside(r, bounds) && !meantLarger) fault(name(i) + " reaches past " + pastEdge(r, bounds));
    if (isControl(i) && !meantLarger && !empty(i.room) && !empty(i.ink) && !textFits(i.ink, i.room))
      fault(name(i) + ": its text is cut at " + pastEdge(i.ink, i.room));
    if (i.kind == ShownKind::Text && !empty(i.covered))
      fault(name(i) + " is covered by what was drawn over it, " + px(i.covered));
    if (i.kind == ShownKind::Text && i.size > 0 && i.size < kReadableTextSize)
      fault(name(i) + " is drawn at " + std::to_string(i.size) + " px, too small to read");
  }

  for (size_t x = 0; x < items.size(); ++x) {
    for (size_t y = x + 1; y < items.size(); ++y) {
      const ShownItem* a = &items[x];
      const ShownItem* b = &items[y];
      if (a->kind == ShownKind::Frame && b->kind == ShownKind::Frame) continue;
      if (a->kind == ShownKind::Picture && b->kind == ShownKind::Picture) continue;
      if ((a->kind == ShownKind::Frame || a->kind == ShownKind::Picture) &&
          (b->kind == ShownKind::Frame || b->kind == ShownKind::Picture))
        continue;
      if (b->kind == ShownKind::Frame) std::swap(a, b);
      if (meant && meant(window, *a, *b)) continue;
      if (a->kind == ShownKind::Frame) {
        // Text or a control across a frame's line: cut by its panel, or touching it.
        const Rect f = face(*b);
        if (empty(f)) continue;
        Rect worst;
        for (const Rect& line : frameLines(*a)) {
          const Rect o = intersect(f, line);
          if (o.width() * o.height() > worst.width() * worst.height()) worst = o;
        }
        if (!empty(worst)) fault(name(*b) + " crosses the line of " + name(*a) + ", " + px(worst));
        continue;
      }
      if (a->kind == ShownKind::Text && b->kind == ShownKind::Text &&
          (sameTextRedrawn(*a, *b) || onePieceAfterAnother(*a, *b)))
        continue;
      const Rect o = intersect(face(*a), face(*b));
      if (!empty(o)) {
        fault(name(*a) + " and " + name(*b) + " overlap by " + px(o));
        continue;
      }
      // Text keeps a little room from the control beside it: letters that touch a button or
      // a field read as part of it.
      const bool aText = a->kind == ShownKind::Text || !a->filled, bText = b->kind == ShownKind::Text || !b->filled;
      const bool textAndControl = (aText && isControl(*b) && b->filled) || (bText && isControl(*a) && a->filled) ||
                                  (isControl(*a) && isControl(*b) && aText && bText);
      if (textAndControl && !empty(intersect(grown(face(*a), kClearance), face(*b))))
        fault(name(*a) + " and " + name(*b) + " touch: less than " + std::to_string(kClearance) + " px apart");
    }
  }
  return faults;
}

}  // namespace qv::rt
