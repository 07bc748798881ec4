/*
 * Builds and runs the program's modal warning windows. buildWarningWindow joins the red tail to
 * the last line, opens the window at the asked place and lets layoutWarning choose a width and
 * wrapped lines, building the window again when these differ. ShowWarning then draws stripes,
 * icons, heading, lines and buttons, and loops on takeAction until a button, a key, the close box
 * or, when asked, a click in another window ends it. SavedHandlers puts the earlier handlers back
 * on return, and the earlier output window is set again when it still exists.
 */
#include "core/warning.h"

#include <algorithm>

#include "core/colors.h"
#include "core/event_state.h"
#include "core/kit.h"
#include "core/warning_layout.h"
#include "runtime/events.h"
#include "runtime/panels.h"
#include "runtime/sound.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Handlers in force before a nested modal window, put back when it ends.
struct SavedHandlers {
  // The members take the handlers in force when the object is made, so it must be made before
  // installModalHandlers replaces them.
  rt::Handler menu = rt::handler(rt::Vector::Menu), mouse = rt::handler(rt::Vector::Mouse),
              dialog = rt::handler(rt::Vector::Dialog), edit = rt::handler(rt::Vector::Edit);
  ~SavedHandlers() {
    rt::setHandler(rt::Vector::Menu, menu);
    rt::setHandler(rt::Vector::Mouse, mouse);
    rt::setHandler(rt::Vector::Dialog, dialog);
    rt::setHandler(rt::Vector::Edit, edit);
  }
};

constexpr int kHeadingSize = 18, kLineSize = 14;

// The window at the asked place, grown (or its lines wrapped) so that every line fits.
// The red tail is laid out as the end of the last line, so it wraps and fits with it.
std::vector<std::string> linesWithTail(const WarningSpec& spec) {
  // Lines {"A", "B"} with tail "now" become {"A", "B now"}; with no lines the tail is the only
  // line.
  std::vector<std::string> lines = spec.lines;
  if (!spec.redTail.empty()) {
    if (lines.empty()) lines.push_back(spec.redTail);
    else lines.back() += " " + spec.redTail;
  }
  return lines;
}

WarningLayout buildWarningWindow(const WarningSpec& spec) {
  const int16_t w = int16_t(spec.window);
  const std::vector<std::string> lines = linesWithTail(spec);
  const auto build = [&](int width, int height) {
    BuildWINDOW(w, spec.title, int16_t(spec.left), int16_t(spec.top), int16_t(spec.left + width),
                int16_t(spec.top + height), 6);
  };
  // The first window gives the heading a font to be measured in; its height is 118 plus one line
  // step for each line.
  build(spec.width, 118 + kWarningLineStep * int(lines.size()));
  SetTextStyle(KestrixFont, kHeadingSize, rt::kBold);
  const int headingWidth = rt::stringWidth(spec.heading);
  SetTextStyle(KestrixFont, kLineSize, 0);
  const MeasureText measure = [](std::string_view t) { return rt::stringWidth(t); };
  const WarningLayout l = layoutWarning(spec.width, rt::screenRect().width() - 40, headingWidth, lines,
                                        int(spec.buttons.size()), measure);
  // Built again only when the layout widened the window or wrapped lines, which changes the line
  // count.
  if (l.width != spec.width || l.lines.size() != lines.size()) build(l.width, l.height);
  return l;
}

}  // namespace

int ShowWarning(const WarningSpec& spec) {
  SavedHandlers saved;
  const int savedOutput = rt::outputWindow();
  const int n = int(spec.buttons.size());
  const int16_t w = int16_t(spec.window);
  const WarningLayout l = buildWarningWindow(spec);
  const int width = l.width, height = l.height;
  WARNINGSTRIPES(1, 10, 33, 8);
  if (!spec.sound.empty()) rt::playSound(spec.sound);
  if (spec.icon) DrawIcon(int16_t(spec.icon), 20, 60);
  if (spec.secondIcon) DrawIcon(int16_t(spec.secondIcon), 20, 100);
  SetTextStyle(KestrixFont, kHeadingSize, rt::kBold);
  rt::foreColor(spec.blueHeading ? RGBblue : RGBred);
  PrintAt(kWarningTextX, 44, spec.heading);
  SetTextStyle(KestrixFont, kLineSize, 0);
  rt::foreColor(RGBblack);
  int y = 68;
  for (size_t i = 0; i < l.lines.size(); ++i) {
    const std::string& line = l.lines[i];
    // The tail wraps with the last line, so it is found at that line's end; the text before it is
    // drawn first and the tail follows at its measured width.
    const bool tail = i + 1 == l.lines.size() && !spec.redTail.empty() && line.ends_with(spec.redTail);
    const std::string black = tail ? line.substr(0, line.size() - spec.redTail.size()) : line;
    const bool red = spec.lastLineRed && i + 1 == l.lines.size();
    rt::foreColor(red ? RGBred : RGBblack);
    PrintAt(kWarningTextX, y, black);
    if (tail) {
      rt::foreColor(RGBred);
      PrintAt(kWarningTextX + rt::stringWidth(black), y, spec.redTail);
      rt::foreColor(RGBblack);
    }
    y += kWarningLineStep;
  }
  // Right to left; a title longer than the usual button gets a wider one.
  int right = width - 2 * kWarningButtonGap;
  // Button n takes the right edge; each is at least kWarningButtonWidth wide, or its title's width
  // plus 24.
  for (int i = n - 1; i >= 0; --i) {
    const int w = std::max(kWarningButtonWidth, rt::stringWidth(spec.buttons[size_t(i)]) + 24);
    rt::FBButton(i + 1, 1, spec.buttons[size_t(i)], {right - w, height - 40, right, height - 18},
                 i + 1 == spec.defaultButton ? 4 : 1);
    right -= w + kWarningButtonGap;
  }
  installModalHandlers();
  int result = -1;
  // A key chooses the default button clamped to 1..n: a default of 3 with two buttons gives 2.
  // With no buttons only the close box or, when asked, a click in another window ends the loop,
  // with 0.
  while (result < 0) {
    const auto [a, id] = takeAction(w);
    if (a == kActionButton && id >= 1 && id <= n) result = id;
    else if (a == kActionKey && n > 0) result = std::clamp(spec.defaultButton, 1, std::max(1, n));
    else if (a == kActionCloseBox && id == w) result = 0;
    else if (spec.endsOnWindowClick && a == kActionWindowClick && id != w) result = 0;
  }
  rt::closeWindow(w);
  if (rt::windowExists(savedOutput)) rt::setOutputWindow(savedOutput);
  return result;
}

void Warn(int window, const std::string& heading, const std::vector<std::string>& lines) {
  WarningSpec s;
  s.window = window;
  s.heading = heading;
  s.lines = lines;
  ShowWarning(s);
}

}  // namespace qv

namespace qv {

std::vector<std::string> withPrintFailure(std::vector<std::string> lines) {
  // The reason gets a period and becomes a line of its own; an empty reason adds nothing.
  if (const std::string why = rt::printFailure(); !why.empty()) lines.push_back(why + ".");
  return lines;
}

}  // namespace qv
