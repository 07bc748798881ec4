// On-line notes: one note in window 1990, the notes list in window 6000 "notes", and the
// notes file written from that list.
#include <algorithm>
#include <string>

#include "core/colors.h"
#include "core/cursors.h"
#include "core/destinations.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/warning.h"
#include "core/saved_handlers.h"
#include "core/text_format.h"
#include "plot/notes_list.h"
#include "formats/notes_table.h"
#include "plot/plot.h"
#include "plot/plot_state.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/panels.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// The note's window and the id of its text field.
constexpr int kNoteWindow = 1990, kNoteText = 100;
constexpr int kNotesWindow = 6000, kNotesView = 1, kDone = 2, kSave = 11;
// Height of the bottom band of window 6000 that holds Done and Save; the list view stops this many
// pixels above the bottom.
constexpr int kBand = 56;

// Any press of the mouse button ends the note's window.
void endOnMouse() {
  // Sets an action that is neither a button nor a key, which is what ends the wait loop of
  // ShowOnLineNOTE.
  action = -999;
  eventID = 0;
}

void buildNoteWindow(int f, int k) {
  const int width = rt::windowContentRect(1000 + f).width();
  // The note is centred where the pointer stands, as plot::noteWindowCentre works it out for the
  // plot's width, and HorizPosition is moved to that centre.
  const int centre = plot::noteWindowCentre(HorizPosition, width);
  HorizPosition = int16_t(centre);
  const rt::Rect plot = rt::windowContentRect(1000 + f);
  // The window is 460 wide around the centre and 75 high, starting at the bottom of the plot area;
  // with plot.left 10 and centre 400 it spans x 180 to 640.
  const int left = plot.left + centre - 230, top = plot.top + BottomOfPlotArea;
  // Notes are numbered from 1, so note k is entry k - 1; ShowOnLineNOTE has already checked that k
  // is in range.
  const OnlineNote& note = fileRemarks[f][size_t(k - 1)];
  BuildWINDOW(kNoteWindow, plot::noteTitle(k, note), int16_t(left), int16_t(top), int16_t(left + 460),
              int16_t(top + 75), 5);
  rt::setCursor(rt::Cursor::Arrow);
  rt::foreColor(darkGray);
  // The dark backdrop is painted larger than the 460 by 75 content, so all of it is covered.
  rt::paintRect({0, 0, 600, 100});
  EFForeColor = 0;
  EFBackColor = 8;
  rt::textFont(3);
  rt::textSize(12);
  // The text field sits 5 pixels inside each edge of the window.
  buildef(0, kNoteText, note.text, 5, 5, 455, 70, 7, 0);
}

}  // namespace

void ShowOnLineNOTE(int16_t k) {
  const int f = TheFileInUse;
  // Buttons run to 5300 while a file may carry fewer notes: a button past them shows nothing.
  if (!slotIsOpen(f) || !rt::windowExists(1000 + f)) return;
  if (k < 1 || k > NumberOfNotes[f] || k > int(fileRemarks[f].size())) return;
  SavedHandlers saved;
  buildNoteWindow(f, k);
  rt::setHandler(rt::Vector::Mouse, endOnMouse);
  rt::setHandler(rt::Vector::Dialog, DoDIALOG);
  for (;;) {
    const int a = takeAction(kNoteWindow, [] { return rt::Button(); }).action;
    // A button or a key keeps the note open; any other action, such as the one endOnMouse sets,
    // closes it.
    if (a != kActionButton && a != kActionKey) break;  // a key or the note's text: not an end
  }
  // Flushing drops the click that ended the note, so the plot window does not receive it
  // afterwards.
  rt::FlushEvents();
  rt::closeWindow(kNoteWindow);
}

void ShowNotes() {
  const int f = TheFileInUse;
  if (!slotIsOpen(f)) return;
  // SaveNotes writes from TempContainer, so this text must be built before the notes window opens.
  TempContainer = plot::notesListText(fileRemarks[f], NumberOfNotes[f]);
  // Any notes window already open is closed first, so only one window 6000 exists.
  rt::closeWindow(kNotesWindow);
  HideTheToolBar();
  BuildScrollingNOTESWindow();
  RestoreTheToolBar();
}

void FitNotesWindow() {
  const rt::Rect r = rt::windowContentRect(kNotesWindow);
  const int w = r.width(), h = r.height();
  rt::setOutputWindow(kNotesWindow);
  rt::removeControl(kDone);
  rt::removeControl(kSave);
  rt::setControlShown(kNotesView, true);
  rt::removeControl(kNotesView);
  // The list fills the width and everything above the band.
  rt::FBTextView(kNotesView, {0, 0, w, h - kBand}, false);
  TxtViewSetMargins(kNotesView, 8, 0, 0, 0);
  TextViewSetTextFromMyNotes(kNotesView);
  rt::eraseRect({0, 0, w, h});
  rt::foreColor(VeryLightGray);
  rt::paintRect({0, h - kBand, w, h});
  rt::foreColor(RGBblack);
  // The double line falls one pixel below the top of the band at h - 56.
  DoubleLINE(0, int16_t(w), int16_t(h - 55));
  // Buttons are placed from the right edge: with w = 540, Done spans 420 to 520 and Save spans 310
  // to 410.
  rt::FBButton(kDone, 1, "Done", {w - 120, h - 31, w - 20, h - 12}, 1);
  rt::FBButton(kSave, 1, "Save", {w - 230, h - 31, w - 130, h - 12}, 1);
  EmbossPrint(1, "Real-time notes", 28, 30, int16_t(h - 14));
}

void BuildScrollingNOTESWindow() {
  SavedHandlers saved;
  rt::openWindow(kNotesWindow, "notes", {50, 100, 590, 314}, rt::kDocumentWindowClass,
                 rt::kAttrCloseBox | rt::kAttrResizable);
  rt::setWindowMinSize(kNotesWindow, 360, 200);
  installModalHandlers();
  rt::Rect drawn{};
  // drawn starts empty, so the first call lays out the window; later calls lay it out again only
  // when the width or height has changed.
  const auto followSize = [&drawn] {
    const rt::Rect now = rt::windowContentRect(kNotesWindow);
    if (now.width() != drawn.width() || now.height() != drawn.height()) {
      FitNotesWindow();
      drawn = now;
    }
    return false;
  };
  followSize();
  for (;;) {
    const auto [a, id] = takeAction(kNotesWindow, followSize);
    // Save leaves the window open; only Done or the close box ends the loop.
    if (a == kActionButton && id == kSave) SaveNotes();
    else if ((a == kActionButton && id == kDone) || (a == kActionCloseBox && id == kNotesWindow)) break;
  }
  rt::closeWindow(kNotesWindow);
  PlotForward();
}

void SaveNotes() {
  // The save panel asks before it replaces a file; the notes never overwrite a file unasked.
  const auto path = ChooseFileToWrite("Notes file", "notes.txt");
  // A cancelled save panel writes nothing.
  if (!path) return;
  const std::string text = plot::notesFileText(TempContainer);
  std::string error;
  // On failure the warning names the path and the error text.
  if (!rt::writeFileAtomic(*path, text.data(), text.size(), &error))
    Warn(kWarningWindow, "The notes file could not be written.", {*path, error});
}

}  // namespace qv
