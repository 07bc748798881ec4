// File > Import > Text: window 14 shows the first lines of the chosen file, the user picks the
// first data line, the columns, the label line and the interval; the chosen columns are then
// read into a file object, which the open road commits like any other load.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/typed_number.h"
#include "core/help.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "core/warning_layout.h"
#include "datafiles/open_road.h"
#include "formats/text_import.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/macroman.h"
#include "runtime/menus.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int16_t kWindow = 14, kDecimalComma = 15, kSeparatorPopup = 16, kLabelBox = 18, kOk = 19, kCancel = 20,
                  kHelp = 198, kNone = 95, kAll = 96, kPreviousColumns = 97, kNextColumns = 98, kCountField = 218,
                  kIntervalField = 215, kColumnsShown = 216, kLeftOutField = 217, kMarksField = 219,
                  kDamagedField = 220, kNamesNoteField = 221, kIntervalSourceField = 222, kLabelField = 71,
                  kLinesField = 299, kCaptionFields = 300, kValueFields = 400;
// The window as built; the user may make it wider (up to 2,500) and taller, never narrower.
constexpr int kLeft = 20, kTop = 45, kWidth = 660, kMaxWidth = 2500, kHeight = 796;
// The lines under the rows: the lines left out, the rows read as gaps, the decimal marks.
constexpr int kLeftOutTop = 318, kDamagedTop = 336, kMarksTop = 354;
// Column boxes shown at once: five to a row, eight rows; more columns are paged. Each box has
// the column's caption beside it and its first values under it.
constexpr int kBoxesShown = 40, kBoxesTop = 376, kBoxPitch = 34;
// The rows under the boxes: the choices, where the interval came from, the names line and what
// the window says of its fit.
constexpr int kSelectTop = kBoxesTop + 8 * kBoxPitch + 14, kLabelTop = kSelectTop + 34;
constexpr int kSeparatorMenu = 1106;

struct ImportSetup {
  std::span<const uint8_t> bytes;
  ImportPreview preview;
  ImportRequest request;
  // The separators the popup offers: comma, semicolon, TAB, space, and the one a "sep=" line
  // names when it is none of them.
  std::vector<char> separators;
  int columns = 0;
  int page = 0;          // columns page * 40 + 1 .. are shown
  int height = kHeight;  // of the window as last laid out
  // What the column heads and the lines left out were last shown for.
  bool labels = false;
  std::string labelTyped;
};

// An interval as the field shows it: its shortest digits.
std::string intervalText(double seconds) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, seconds).ptr);
}

// The file's line shown in row k.
int lineOfRow(const ImportSetup& s, int k) { return s.preview.firstLine + k - 1; }

void showSelected(const ImportSetup& s) {
  rt::setEditTextIn(kWindow, kCountField, std::to_string(selectedColumns(s.request)));
}

bool loaded(const ImportSetup& s, int column) {
  return size_t(column) < s.request.load.size() && s.request.load[size_t(column)];
}

// The buttons that end the set-up ride on the window's bottom edge.
rt::Rect bottomButton(int16_t id, int height) {
  const int y = height - 50;
  switch (id) {
    case kHelp: return {10, y, 40, y + 20};
    case kCancel: return {420, y, 510, y + 20};
    default: return {515, y, 650, y + 20};
  }
}

// After the user resized window 14: the size kept within its limits, the bottom buttons
// moved with its bottom edge.
void followSize(ImportSetup& s) {
  rt::Rect r = rt::windowContentRect(kWindow);
  const int width = std::clamp(r.width(), kWidth, kMaxWidth), height = std::max(r.height(), kHeight);
  if (width != r.width() || height != r.height()) {
    r = {r.left, r.top, r.left + width, r.top + height};
    rt::setWindowContentRect(kWindow, r);
  }
  if (height == s.height) return;
  s.height = height;
  rt::setOutputWindow(kWindow);
  for (int16_t id : {kHelp, kCancel, kOk}) rt::setControlRect(id, bottomButton(id, height));
}

// The request as the window holds it now: the label line its field names while the box is ticked,
// read from the column that line's first field names.
ImportRequest shownRequest(const ImportSetup& s) {
  ImportRequest r = s.request;
  const double line = typedNumber(s.labelTyped).value_or(0.0);
  // The first values follow a line number only: "1.5" names no line until it is mended.
  takeNamesLine(r, s.bytes, s.preview, s.labels && line >= 1 && line <= 1e9 && line == std::trunc(line) ? int(line) : 0);
  return r;
}

// Over each box of the page shown, the caption its channel takes and the first values it reads.
void showHeads(const ImportSetup& s) {
  rt::setOutputWindow(kWindow);
  const MeasureText measure = [](std::string_view t) { return rt::stringWidth(t); };
  const int last = std::min(s.columns, (s.page + 1) * kBoxesShown);
  const std::vector<ColumnHead> heads = columnHeads(s.bytes, shownRequest(s), last);
  for (int k = 1; k <= kBoxesShown; ++k) {
    const int column = s.page * kBoxesShown + k;
    if (column > last) continue;
    const ColumnHead& h = heads[size_t(column) - 1];
    SetTextStyle(KestrixFont, 12, 1);
    rt::setEditTextIn(kWindow, int16_t(kCaptionFields + k), fitWithEllipsis(h.caption, 128 - 42 - 6, measure));
    SetTextStyle(KestrixFont, 10, 0);
    rt::setEditTextIn(kWindow, int16_t(kValueFields + k), fitWithEllipsis(h.values, 124 - 6, measure));
  }
  SetTextStyle(KestrixFont, 11, 0);
  rt::setEditTextIn(kWindow, kNamesNoteField, fitWithEllipsis(namesNote(s.bytes, shownRequest(s)), 640 - 6, measure));
}

// What the data leave out between the names and the end of the lines read, and the columns
// whose marks read both ways with nothing in the file to decide.
void showNotes(const ImportSetup& s) {
  rt::setOutputWindow(kWindow);
  const MeasureText measure = [](std::string_view t) { return rt::stringWidth(t); };
  const ImportRequest r = shownRequest(s);
  const ImportNotes notes = importNotes(s.bytes, s.preview, r);
  SetTextStyle(KestrixFont, 11, 0);
  rt::setEditTextIn(kWindow, kLeftOutField,
                    fitWithEllipsis(leftOutText(notes.leftOut, int64_t(notes.leftOut.size())), 640 - 6, measure));
  std::string damaged = damagedText(notes.damaged, int64_t(notes.damaged.size()), r.tableFields);
  if (const std::string clock = clockStepsText(notes.clockSteps, int64_t(notes.clockSteps.size())); !clock.empty())
    damaged += (damaged.empty() ? "" : "; ") + clock;
  rt::setEditTextIn(kWindow, kDamagedField, fitWithEllipsis(damaged, 640 - 6, measure));
  rt::setEditTextIn(kWindow, kMarksField,
                    fitWithEllipsis(undecidedMarksText(s.preview.undecidedMarks, s.preview.undecidedExample,
                                                       r.layout.decimalComma),
                                    640 - 6, measure));
}

// The boxes of the columns on the page shown, each with its caption and first values; the page
// buttons when the file has more columns than one page holds.
void showColumns(const ImportSetup& s) {
  rt::setOutputWindow(kWindow);
  for (int k = 1; k <= kBoxesShown; ++k) {
    rt::removeControl(20 + k);
    rt::removeControl(kCaptionFields + k);
    rt::removeControl(kValueFields + k);
    const int column = s.page * kBoxesShown + k;
    if (column > s.columns) continue;
    const int x = 10 + ((k - 1) % 5) * 130, y = kBoxesTop + ((k - 1) / 5) * kBoxPitch;
    rt::FBButton(20 + k, loaded(s, column) ? 2 : 1, std::to_string(column), {x, y, x + 40, y + 18}, 2);
    buildef(0, int16_t(kCaptionFields + k), "", x + 42, y, x + 128, y + 18, 7, 0);
    rt::setEditFont(int16_t(kCaptionFields + k), KestrixFont, 12, 1);
    buildef(0, int16_t(kValueFields + k), "", x + 4, y + 17, x + 128, y + 31, 7, 0);
    rt::setEditFont(int16_t(kValueFields + k), KestrixFont, 10, 0);
  }
  showHeads(s);
  if (s.columns <= kBoxesShown) return;
  const int last = std::min(s.columns, (s.page + 1) * kBoxesShown);
  rt::setEditTextIn(kWindow, kColumnsShown,
                    "columns " + std::to_string(s.page * kBoxesShown + 1) + " to " + std::to_string(last));
  rt::setButtonStateIn(kWindow, kPreviousColumns, s.page > 0 ? 1 : 0);
  rt::setButtonStateIn(kWindow, kNextColumns, last < s.columns ? 1 : 0);
}

// The rows of the lines shown, each beside a button titled with the line's number.
void showRows(const ImportSetup& s) {
  rt::setOutputWindow(kWindow);
  const MeasureText measure = [](std::string_view t) { return rt::stringWidth(t); };
  for (int k = 1; k <= kImportPreviewLines; ++k) {
    rt::removeControl(k);
    rt::removeControl(100 + k);
    if (k > int(s.preview.lines.size())) continue;
    const int y = 90 + (k - 1) * 20;
    const int line = lineOfRow(s, k);
    rt::FBButton(k, line == s.request.firstDataLine ? 2 : 1, std::to_string(line), {8, y, 48, y + 18}, 3);
    // Each row is clipped to its field, so that no line runs on over the next.
    SetTextStyle(KestrixFont, 12, 0);
    buildef(0, 100 + k, fitWithEllipsis(s.preview.lines[size_t(k) - 1], 650 - 52 - 6, measure), 52, y, 650, y + 18, 7, 0);
  }
}

// Everything the file's layout decides: the rows, the columns and their boxes, the decimal
// mark, the label line and the columns ticked.
void showLayout(ImportSetup& s) {
  showRows(s);
  s.columns = s.preview.columns;
  s.page = 0;
  rt::setEditTextIn(kWindow, 100, "There are " + std::to_string(s.preview.columns) + " variables in this file.");
  rt::removeControl(kPreviousColumns);
  rt::removeControl(kColumnsShown);
  rt::removeControl(kNextColumns);
  if (s.columns > kBoxesShown) {
    rt::FBButton(kPreviousColumns, 0, "<", {300, 296, 330, 314}, 1);
    buildef(0, kColumnsShown, "", 335, 296, 470, 314, 7, 1);
    rt::FBButton(kNextColumns, 1, ">", {475, 296, 505, 314}, 1);
  }
  rt::setButtonStateIn(kWindow, kDecimalComma, s.request.layout.decimalComma ? 2 : 1);
  rt::setEditTextIn(kWindow, kIntervalField, intervalText(s.request.interval));
  const MeasureText measure = [](std::string_view t) { return rt::stringWidth(t); };
  SetTextStyle(KestrixFont, 10, 0);
  rt::setEditTextIn(kWindow, kIntervalSourceField, fitWithEllipsis(intervalSource(s.preview), 650 - 370 - 6, measure));
  s.labels = s.request.labelLine > 0;
  s.labelTyped = std::to_string(std::max(s.request.labelLine, 1));
  rt::setButtonStateIn(kWindow, kLabelBox, s.labels ? 2 : 1);
  rt::setEditTextIn(kWindow, kLabelField, s.labelTyped);
  showColumns(s);
  showNotes(s);
  showSelected(s);
}

void build(ImportSetup& s, const std::string& name) {
  rt::openWindow(kWindow, " Load ASCII File  '" + name + " ' ", {kLeft, kTop, kLeft + kWidth, kTop + kHeight},
                 rt::kDocumentWindowClass, rt::kAttrCloseBox | rt::kAttrResizable);
  rt::setWindowMinSize(kWindow, kWidth, kHeight);
  rt::setWindowBackground(kWindow, {0xECEC, 0xECEC, 0xECEC});
  rt::setOutputWindow(kWindow);
  rt::clearWindow();
  rt::textFont(KestrixFont);
  rt::textSize(12);
  rt::textFace(0);
  CurrentlyActiveWindow = kWindow;
  EmbossPrint(1, "Import text data", 30, 85, 32);
  // Printed, not a text field: field numbers from 301 on belong to the column texts.
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(85, 50, "Click the button next to the row where data input should begin.");
  // The separator as found, and the others to choose from.
  const std::string delimiters = "Delimiters: \u2022 = ";
  PrintAt(85, 78, delimiters);
  const int x = 85 + rt::stringWidth(delimiters) + 4;
  std::string items;
  for (char sep : s.separators) items += (items.empty() ? "" : ";") + separatorName(sep);
  beginPopup(kSeparatorMenu);
  rt::menuSetItems(kSeparatorMenu, 1, items);
  const auto chosen = std::find(s.separators.begin(), s.separators.end(), s.request.layout.separator);
  rt::FBAppearanceButton(kSeparatorPopup, 1, int(chosen - s.separators.begin()) + 1, kSeparatorMenu, 0, "",
                         {x, 63, x + 110, 83}, rt::kControlPopupButton);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(int16_t(x + 116), 78, "; " + rt::macRomanChar(0xA8) + " = carriage return");
  buildef(0, 100, "", 10, 296, 300, 316, 7, 0);
  for (const auto& [id, top] : {std::pair{kLeftOutField, kLeftOutTop}, std::pair{kDamagedField, kDamagedTop},
                                std::pair{kMarksField, kMarksTop}, std::pair{kNamesNoteField, kLabelTop + 21}}) {
    buildef(0, id, "", 10, int16_t(top), 650, int16_t(top + 16), 7, 0);
    rt::setEditFont(id, KestrixFont, 11, 0);
  }
  // The decimal mark of the numbers, as the file's lines show it (in a comma-separated file,
  // of its quoted cells).
  rt::FBButton(kDecimalComma, 1, "Decimal comma", {520, 296, 650, 314}, 2);
  SetTextStyle(KestrixFont, 12, 0);
  PrintAt(10, kSelectTop + 12, "Select variables to load:");
  PrintAt(200, kSelectTop + 12, "number selected:");
  buildef(0, kCountField, "", 310, kSelectTop, 350, kSelectTop + 16, 7, 0);
  PrintAt(370, kSelectTop + 12, "interval (sec):");
  buildef(1, kIntervalField, "1", 470, kSelectTop, 530, kSelectTop + 16, 1, 0);
  // Where the interval the field starts with came from (the step of the file's clock).
  buildef(0, kIntervalSourceField, "", 370, kSelectTop + 18, 650, kSelectTop + 31, 7, 0);
  rt::setEditFont(kIntervalSourceField, KestrixFont, 10, 0);
  rt::FBButton(kLabelBox, 1, " Get Variable Names From Row", {10, kLabelTop, 250, kLabelTop + 18}, 2);
  buildef(1, kLabelField, "1", 255, kLabelTop, 290, kLabelTop + 18, 1, 0);
  rt::FBButton(kNone, 1, "Deselect All", {300, kLabelTop, 400, kLabelTop + 18}, 1);
  rt::FBButton(kAll, 1, "Select All", {405, kLabelTop, 500, kLabelTop + 18}, 1);
  rt::FBButton(kHelp, 1, "?", bottomButton(kHelp, kHeight), 1);
  rt::FBButton(kCancel, 1, "Cancel", bottomButton(kCancel, kHeight), 1);
  rt::FBButton(kOk, 1, "Setup OK: Load File", bottomButton(kOk, kHeight), 4);
  showLayout(s);
}

// The file read again at the separator the user chose: what the window offers for it.
void chooseSeparator(ImportSetup& s, char separator) {
  s.preview = previewImport(s.bytes, separator);
  ImportRequest r = defaultImportRequest(s.preview);
  r.name = s.request.name;
  r.year = s.request.year;
  s.request = r;
  showLayout(s);
}

void setAll(ImportSetup& s, bool on) {
  for (int k = 1; k <= s.columns; ++k) s.request.setLoad(k, on);
  for (int k = 1; k <= kBoxesShown && s.page * kBoxesShown + k <= s.columns; ++k)
    rt::setButtonStateIn(kWindow, 20 + k, on ? 2 : 1);
  showSelected(s);
}

// Reads what the window holds into the request; says why not when it cannot be used.
std::vector<std::string> takeRequest(ImportSetup& s, bool labels) {
  const std::string intervalText = rt::editTextIn(kWindow, kIntervalField);
  const std::optional<double> interval = importInterval(intervalText);
  if (!interval) {
    const TypedReading r = readTyped(intervalText);
    return {"The interval must be a number of seconds above 0.", r.value ? "It is" + rt::PSstr(*r.value) + "." : r.why};
  }
  s.request.interval = *interval;
  const TypedReading typedLine = readTyped(rt::editTextIn(kWindow, kLabelField));
  const double line = typedLine.value.value_or(0.0);
  if (labels && (!typedLine.value || line < 1 || line > 1e9 || line != std::trunc(line)))
    return {"The row of variable names must be a line number from 1.", typedLine.value ? "It is" + rt::PSstr(line) + "." : typedLine.why};
  takeNamesLine(s.request, s.bytes, s.preview, labels ? int(line) : 0);
  const int n = selectedColumns(s.request);
  if (n < 1 && s.preview.namesOnly > 0)
    return {"The file holds no lines of data: its one line, line " + std::to_string(s.preview.namesOnly) + ",",
            "holds names only."};
  if (n < 1 && s.preview.firstDataLine == 0)
    return {"Please select at least one column to load.",
            "No line of the first " + std::to_string(s.preview.scannedLines) + " holds a number when cut at the " +
                separatorName(s.request.layout) + ":",
            "choose the separator of the file under Delimiters."};
  if (n < 1) return {"Please select at least one column to load."};
  if (n > kImportColumns)
    return {std::to_string(n) + " columns are selected; at most " + std::to_string(kImportColumns) +
            " can be loaded."};
  return {};
}

// The captions and the lines left out follow the row of names as it is typed.
void followNames(ImportSetup& s) {
  const std::string typed = rt::editTextIn(kWindow, kLabelField);
  if (typed == s.labelTyped) return;
  s.labelTyped = typed;
  if (s.labels) showHeads(s), showNotes(s);
}

// Window 14's loop: true when the user asked to load with a usable request.
bool runWindow(ImportSetup& s) {
  installModalHandlers();
  for (;;) {
    followSize(s);
    // After every pass of the wait, so that each key typed into the names field shows its captions
    // before Return can import with them.
    const auto [a, id] = takeAction(kWindow, [&s] {
      followNames(s);
      return false;
    });
    rt::setOutputWindow(kWindow);
    if (a == kActionCloseBox) return false;
    followNames(s);
    if (a != kActionButton) continue;
    if (id >= 1 && id <= int(s.preview.lines.size())) {
      s.request.firstDataLine = lineOfRow(s, id);
      for (int k = 1; k <= int(s.preview.lines.size()); ++k) rt::setButtonStateIn(kWindow, k, k == id ? 2 : 1);
      showHeads(s);
      showNotes(s);
    } else if (id == kSeparatorPopup) {
      const int item = rt::controlValueIn(kWindow, kSeparatorPopup);
      const bool other = item >= 1 && item <= int(s.separators.size()) &&
                         s.separators[size_t(item) - 1] != s.request.layout.separator;
      if (other) chooseSeparator(s, s.separators[size_t(item) - 1]);
    } else if (id == kLabelBox) {
      s.labels = !s.labels;
      rt::setButtonStateIn(kWindow, kLabelBox, s.labels ? 2 : 1);
      showHeads(s);
      showNotes(s);
    } else if (id > 20 && id <= 20 + kBoxesShown && s.page * kBoxesShown + id - 20 <= s.columns) {
      const int column = s.page * kBoxesShown + id - 20;
      const bool on = !loaded(s, column);
      s.request.setLoad(column, on);
      rt::setButtonStateIn(kWindow, id, on ? 2 : 1);
      showSelected(s);
    } else if ((id == kPreviousColumns && s.page > 0) ||
               (id == kNextColumns && (s.page + 1) * kBoxesShown < s.columns)) {
      s.page += id == kNextColumns ? 1 : -1;
      showColumns(s);
    } else if (id == kDecimalComma) {
      s.request.layout.decimalComma = !s.request.layout.decimalComma;
      rt::setButtonStateIn(kWindow, kDecimalComma, s.request.layout.decimalComma ? 2 : 1);
      showHeads(s);
      showNotes(s);
    } else if (id == kNone || id == kAll) {
      setAll(s, id == kAll);
    } else if (id == kHelp) {
      HelpSubject = 234;
      OpenHelpBook();
      rt::bringWindowForward(kWindow);
    } else if (id == kCancel) {
      return false;
    } else if (id == kOk) {
      const std::vector<std::string> why = takeRequest(s, s.labels);
      if (why.empty()) return true;
      bzot();
      Warn(kWarningWindow, "Import: ", why);
      rt::setOutputWindow(kWindow);
    }
  }
}

// Cells that held text are gaps now, and columns read a point both ways: the user keeps the
// data so, or imports nothing.
bool keepDespiteText(const ImportResult& r) {
  const std::vector<std::string> text = textCellsMessage(r), points = mixedPointsMessage(r);
  if (text.empty() && points.empty()) return true;
  WarningSpec w;
  w.window = kWarningWindow;
  w.title = "Import";
  w.heading = text.empty() ? "Decimal marks: " : "Not numbers: ";
  w.lines = text;
  w.lines.insert(w.lines.end(), points.begin(), points.end());
  w.lines.push_back(text.empty() ? "Import the data so?" : "Import the data with these gaps?");
  w.buttons = {"Import", "Cancel"};
  w.defaultButton = 1;
  return ShowWarning(w) == 1;
}

int currentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts.tm_year + 1900;
}

}  // namespace

std::optional<DataFile> ImportTextFile(const std::string& path) {
  const std::optional<std::vector<uint8_t>> read = rt::readWholeFile(path);
  if (!read) {
    Warn(kWarningWindow, "Import: ", {"The file " + rt::fileNameOf(path) + " could not be read."});
    return std::nullopt;
  }
  // UTF-16 (as some spreadsheets and Windows tools save "Unicode text") is read as its text.
  const std::optional<std::vector<uint8_t>> decoded = utf8FromUtf16(*read);
  const std::vector<uint8_t>& bytes = decoded ? *decoded : *read;
  // A text holds no zero byte; a recording or a program does, and its bytes read as text are
  // nothing a person could choose columns from.
  const size_t head = std::min<size_t>(bytes.size(), 4096);
  if (std::find(bytes.begin(), bytes.begin() + std::ptrdiff_t(head), uint8_t(0)) != bytes.begin() + std::ptrdiff_t(head)) {
    Warn(kWarningWindow, "Import: ", {"The file " + rt::fileNameOf(path) + " is not a text file:", "it holds binary data.",
                            "Nothing was imported."});
    return std::nullopt;
  }
  ImportSetup s;
  s.bytes = bytes;
  s.preview = previewImport(bytes);
  if (s.preview.lines.empty()) {
    Warn(kWarningWindow, "Import: ", {"The file " + rt::fileNameOf(path) + " is empty."});
    return std::nullopt;
  }
  s.request = defaultImportRequest(s.preview);
  s.separators = {',', ';', '\t', ' '};
  if (std::find(s.separators.begin(), s.separators.end(), s.request.layout.separator) == s.separators.end())
    s.separators.push_back(s.request.layout.separator);
  s.request.name = rt::fileNameOf(path);
  s.request.year = currentYear();
  SavedHandlers saved;
  HideTheToolBar();
  build(s, s.request.name);
  const bool go = runWindow(s);
  std::optional<DataFile> file;
  if (go) {
    rt::setControlTitle(kHelp, "Stop Input");
    // Under the bottom buttons.
    const int y = s.height;
    buildProgressBAR(50, int16_t(y - 22), 285, int16_t(y - 10), 1000, kWindow);
    SetTextStyle(KestrixFont, 17, 0);
    PrintAt(300, int16_t(y - 10), "cases loaded:");
    buildef(0, kLinesField, "", 420, int16_t(y - 24), 500, int16_t(y - 8), 7, 0);
    const double total = double(std::max<size_t>(bytes.size(), 1));
    ImportResult r = stageImport(bytes, s.request, [&](size_t at, int64_t lines) {
      UpdateProgressBar(int32_t(double(at) * 1000 / total));
      rt::setEditTextIn(kWindow, kLinesField, std::to_string(lines));
      rt::refreshPump();
      return rt::takeQueuedClick(kHelp);  // "Stop Input"
    });
    if (!r.file) Warn(kWarningWindow, "Import refused: ", {r.refusal});
    else if (!keepDespiteText(r)) r.file.reset();
    else if (const std::vector<std::string> caution = importCaution(bytes, s.preview, s.request, r); !caution.empty())
      Warn(kWarningWindow, "Caution: ", caution);
    file = std::move(r.file);
  }
  rt::closeWindow(kWindow);
  RestoreTheToolBar();
  return file;
}

}  // namespace qv
