#include "window_fit/check.h"

#include <cctype>
#include <cstdlib>

#include "runtime/window_fit.h"
#include "runtime/windows.h"
#include "window_fit/meant.h"

namespace fit {

using namespace qv;

namespace {

constexpr int kPageWindow = -128;

}  // namespace

void FitCheck::operator()(const Seen& s) {
  const std::string title = s.window == kPageWindow ? "printed page" : s.title;
  windows_.insert(std::to_string(s.window) + " " + title);
  // A state: the window's controls as they stand and the texts drawn on it.
  std::string state = std::to_string(channels_) + " " + s.key;
  for (const rt::ShownItem& i : s.items)
    if (i.kind == rt::ShownKind::Text) state += "|" + i.text;
  states_.insert(state);

  // A field shows what the person typed into it as they typed it, scrolled when it is long.
  std::vector<rt::ShownItem> items = s.items;
  for (rt::ShownItem& i : items)
    if (i.kind == rt::ShownKind::Field && i.text == kTypedNotANumber) i.room = {};
  std::vector<std::string> found =
      rt::fitFaults(s.window, title, items, rt::shownBounds(s.window), meantOverlap, meantLarger);
  if (s.window != kPageWindow) {
    const rt::Rect r = rt::windowContentRect(s.window), screen = rt::screenRect();
    if (r.left < screen.left || r.top < screen.top || r.right > screen.right || r.bottom > screen.bottom)
      found.push_back("window " + std::to_string(s.window) + " \"" + title + "\" reaches past the 1440 x 900 screen");
  }

  bool fresh = false;
  for (const std::string& f : found) {
    if (!seen_.insert(f).second) continue;
    lines_.push_back(f + " [" + std::to_string(channels_) + " channels]");
    fresh = true;
  }
  // With QV_FIT_SHOTS naming a folder, a picture of each window where a fault was first seen,
  // for the person who mends it; with QV_FIT_SHOTS_ALL=1 also of each window as first seen at
  // each channel count, for the person who looks them over.
  static const char* shots = std::getenv("QV_FIT_SHOTS");
  static const bool all = std::getenv("QV_FIT_SHOTS_ALL") != nullptr;
  const bool firstSight = all && shot_.insert(std::to_string(channels_) + " " + title).second;
  if ((fresh || firstSight) && shots && s.window != kPageWindow) {
    // The title's letters and digits name the picture too, so that it can be found.
    std::string words;
    for (char c : title)
      if (std::isalnum(static_cast<unsigned char>(c)) && words.size() < 32) words += c;
    const std::string name = std::to_string(++shots_) + "-w" + std::to_string(s.window) + "-" +
                             std::to_string(channels_) + "-" + words + ".png";
    rt::saveWindowImage(s.window, std::string(shots) + "/" + name);
    if (fresh) lines_.push_back("  (picture " + name + ")");
  }
}

}  // namespace fit
