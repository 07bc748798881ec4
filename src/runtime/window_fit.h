#pragma once
// Whether a window shows all it holds. The runtime knows every control's rectangle, text and
// font, and (while drawing is recorded) what the program drew that a person reads (text) or
// that bounds it (frames, pictures). A window fits when nothing reaches past its edges or
// crosses a frame's line, nothing lies on anything else, and every text has the room its font
// needs. Drawn pages are windows too: the page is read just before it goes to the printer.
#include <functional>
#include <string>
#include <vector>

#include "runtime/geometry.h"

namespace qv::rt {

enum class ShownKind { Button, Field, StaticText, Popup, Tabs, TextView, Bar, Text, Picture, Frame };

struct ShownItem {
  ShownKind kind = ShownKind::Text;
  int id = 0;        // control number; 0 for what was drawn
  std::string text;  // its text (a popup: the item it shows)
  Rect box;          // what it covers in the window
  Rect ink;          // where its text and marks lie (the box for controls that fill it)
  Rect room;         // controls: where their text may lie; empty when they hold none
  bool filled = false;  // a control that shows its whole box (a field, a push button)
  bool enabled = true;  // a control that takes clicks (not dimmed)
  int buttonType = 0;   // buttons: 1 push, 2 check box, 3 radio button, 4 default push button
  std::vector<int> choices;  // popups and tab bars: the items that can be chosen (from 1)
  int size = 0;      // drawn text: the font's size in pixels
  Rect covered;      // drawn text and frames: what was painted over them since; empty when none
  int pen = 1;       // frame: the width of its line
};

// Drawing is recorded for shownItems only while this is on (the check turns it on).
void recordDrawing(bool on);
// What window `id` shows now: its visible controls and what is drawn on it.
std::vector<ShownItem> shownItems(int id);
// The window's content (or the page) in its own pixels.
Rect shownBounds(int id);
// Called with the page's window number when a drawn page is finished, before it is printed.
void setPageFinishedHook(std::function<void(int window)> hook);

// Two things meant to lie on each other in a window (a frame round its fields, a picture
// behind its labels).
using MeantOverlap = std::function<bool(int window, const ShownItem&, const ShownItem&)>;

// What is meant to be larger than the room it is shown in: the view of a long text read by
// scrolling (a help page), a picture that runs on past its window's edge.
using MeantLarger = std::function<bool(int window, const ShownItem&)>;

// The faults of what a window shows, one line each naming the window's number and title, the
// items and the pixels at stake.
std::vector<std::string> fitFaults(int window, const std::string& title, const std::vector<ShownItem>& items,
                                   Rect bounds, const MeantOverlap& meant = {}, const MeantLarger& larger = {});
// The smallest drawn text a person reads, in pixels.
constexpr int kReadableTextSize = 7;

}  // namespace qv::rt
