#include "core/unsaved_changes.h"

#include <algorithm>
#include <string>

#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/warning_layout.h"
#include "runtime/sound.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int16_t kQuestionWindow = 67;
constexpr int kPlotWindowBase = 1000;
constexpr int kWidth = 385, kHeight = 125, kMostWidth = 700;

constexpr const char* kQuestion = "Do you want to save it before continuing?";

// The question stands over the plot of the file it asks about, which is brought in front of
// the others: with several files changed, the person sees which one is meant. Without a plot
// window it stands where it always stood.
rt::Point placeOver(int16_t slot) {
  const int plot = kPlotWindowBase + slot;
  if (!rt::windowExists(plot)) return {55, 110};
  rt::bringWindowForward(plot);
  const rt::Rect r = rt::windowContentRect(plot);
  return {r.left + 55, r.top + 110};
}

// A floating window with a close box (kind 5): on a desktop the window manager gives every
// window one, and it must answer as Cancel does. It names the file, under the first line.
void buildQuestion(int16_t slot) {
  const rt::Point at = placeOver(slot);
  BuildWINDOW(kQuestionWindow, "Data Loss Warning", int16_t(at.x), int16_t(at.y), int16_t(at.x + kWidth),
              int16_t(at.y + kHeight), 5);
  // The window grows when the question or the name is wider in the desktop's font than it was
  // drawn for.
  SetTextStyle(KestrixFont, 15, rt::kBold);
  const std::string name = fitWithEllipsis(FileName[slot], kMostWidth - 65 - 14,
                                           [](std::string_view t) { return rt::stringWidth(t); });
  const int nameWidth = rt::stringWidth(name);
  SetTextStyle(KestrixFont, 15, 0);
  const int width = std::max({kWidth, 65 + rt::stringWidth(kQuestion) + 14, 65 + nameWidth + 14});
  if (width > kWidth)
    BuildWINDOW(kQuestionWindow, "Data Loss Warning", int16_t(at.x), int16_t(at.y), int16_t(at.x + width),
                int16_t(at.y + kHeight), 5);
  WARNINGSTRIPES(1, 10, 33, 5);
  rt::foreColor(RGBblack);
  SetTextStyle(KestrixFont, 20, 0);
  PrintAt(75, 29, "This file has been changed.");
  SetTextStyle(KestrixFont, 15, rt::kBold);
  rt::foreColor(RGBblue);
  PrintAt(65, 50, name);
  rt::foreColor(RGBblack);
  SetTextStyle(KestrixFont, 15, 0);
  PrintAt(65, 69, kQuestion);
  DrawIcon(129, 15, 48);
  GrayBOX(1, 10, 76, int16_t(width - 10), 110);
  rt::FBButton(1, 1, "Save...", {17, 82, 105, 102}, 4);
  rt::FBButton(2, 1, "Do Not Save", {117, 82, 222, 102}, 1);
  rt::FBButton(3, 1, "Cancel", {width - 100, 82, width - 15, 102}, 1);
  DrawIcon(130, 228, 109);
}

}  // namespace

CheckDumpAnswer CHECKDUMP(int16_t slot) {
  if (slot < 0 || slot >= kSlots || FileSHORTS[slot][kChangeMarkWord] != 1 || prefsArray[kPrefWarnBeforeClosing] != 1)
    return CheckDumpAnswer::DontSave;
  rt::playSound(prefsArray[kPrefSoundLevel] < 26 ? "bzot.mp3" : "ahem.mp3");

  SavedHandlers saved;
  const int savedOutput = rt::outputWindow();
  buildQuestion(slot);
  installModalHandlers();
  // The three buttons and Return end the question; the close box and Escape are its Cancel,
  // which closes nothing, quits nothing and saves nothing.
  CheckDumpAnswer answer = CheckDumpAnswer::DontSave;
  for (bool answered = false; !answered;) {
    const auto [a, id] = takeAction(kQuestionWindow);
    if (a == kActionButton && id == 1) answer = CheckDumpAnswer::Save, answered = true;
    else if (a == kActionButton && id == 2) answer = CheckDumpAnswer::DontSave, answered = true;
    else if (a == kActionButton && id == 3) answer = CheckDumpAnswer::Cancel, answered = true;
    else if (a == kActionCloseBox && id == kQuestionWindow) answer = CheckDumpAnswer::Cancel, answered = true;
  }
  if (answer == CheckDumpAnswer::DontSave) Rip();
  rt::closeWindow(kQuestionWindow);
  if (rt::windowExists(savedOutput)) rt::setOutputWindow(savedOutput);
  return answer;
}

}  // namespace qv
