// "Notes for Tabular Data File": the note cells of a spreadsheet line.
#include <algorithm>
#include <string>

#include "core/colors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/menu_gate.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "output/output.h"
#include "core/output_state.h"
#include "output/spreadsheet.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kNotesWindow = 30;

// Places window 30 at the plot window of the file in use (window 1000 plus its slot), shifted 321
// pixels right, or from 10, 40 when that plot window is missing. It lays out one note field, or
// two when `two` is set.
void buildWindow(bool two) {
  int left = 10, top = 40;
  const int f = TheFileInUse;
  if (f >= 0 && f < kMaxOpenFiles && rt::windowExists(1000 + f)) {
    const rt::Rect plot = rt::windowContentRect(1000 + f);
    left = plot.left;
    top = plot.top;
  }
  // The width is the screen width capped at 1100, less 321, and never under 360; a 1440-pixel
  // screen gives 1100 − 321 = 779.
  const int width = std::max(std::min(ScreenWidth - 1, 1100) - 321, 360);
  const int height = two ? 65 : 45;
  int y = top + BottomOfPlotArea + 148;
  const rt::Rect screen = rt::screenRect();
  // A window that would run past the screen bottom is moved up to end at it, but not above 0.
  if (y + height > screen.bottom) y = std::max(0, screen.bottom - height);
  BuildWINDOW(kNotesWindow, "Notes for Tabular Data File", int16_t(left + 321), int16_t(y), int16_t(left + 321 + width),
              int16_t(y + height), 6);
  rt::setWindowBackground(kNotesWindow, LightGray);
  rt::clearWindow();
  SetTextStyle(KestrixFont, 13, 0);
  rt::foreColor(RGBblack);
  PrintAt(4, 15, "# 1:");
  rt::FBEditField(1, note1, {30, 3, width - 10, 18}, 3);
  if (two) {
    PrintAt(4, 37, "# 2:");
    rt::FBEditField(2, note2, {30, 25, width - 10, 40}, 3);
  }
  PrintAt(30, two ? 58 : 36, "hit  'return ' or click close box when notes are correct");
  // Field 1 opens with all its text selected, so typing replaces the notes offered from last time.
  rt::selectEditField(1, 0, int(rt::editText(1).size()));
}

// The note cells are asked by the results route, whichever command reports: the window keeps
// Help and the calculators whoever asks.
void notesMenu() { ShowSpecificHelpWindow(); }
[[maybe_unused]] const bool kNotesKeep = menuHandlerOfItsOwn(notesMenu, MenuKeeps::HelpAndCalculators);

}  // namespace

void TabFileComments() {
  SavedHandlers savedHandlers;
  const int savedOutput = rt::outputWindow();
  const int16_t savedHelp = HelpSubject;
  const bool two = Note_2 != 0;
  if (prefsArray[kPrefSoundLevel] >= 26) PlaySound("bub3.mp3");
  buildWindow(two);
  installModalHandlers();
  rt::setHandler(rt::Vector::Menu, notesMenu);
  // The help subject is cleared while the window is up and restored before return.
  HelpSubject = 0;
  for (;;) {
    const auto [a, id] = takeAction(kNotesWindow);
    // A key action or this window's own close box ends the loop; every other action keeps it
    // waiting.
    if (a == kActionKey || (a == kActionCloseBox && id == kNotesWindow)) break;
  }
  // The notes are read before the window closes, since the fields are in it, and each is cut to
  // kMaxNoteChars characters.
  note1 = rt::leftChars(rt::editTextIn(kNotesWindow, 1), kMaxNoteChars);
  if (two) note2 = rt::leftChars(rt::editTextIn(kNotesWindow, 2), kMaxNoteChars);
  rt::closeWindow(kNotesWindow);
  HelpSubject = savedHelp;
  // Output goes back to the window that had it, if that window still exists.
  if (savedOutput && rt::windowExists(savedOutput)) rt::setOutputWindow(savedOutput);
}

}  // namespace qv
