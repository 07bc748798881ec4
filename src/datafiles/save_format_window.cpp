// Window 6 "File Format Selection" of Save As: one of the formats the program writes; the one
// written in columns (the csv export) brings the column options to life.
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/typed_number.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/images.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/saved_handlers.h"
#include "core/warning.h"
#include "datafiles/save_names.h"
#include "datafiles/save_options.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

// Column options kept between openings of the window; clickOption switches each between 0 and 1,
// and chooseWithColumns shows them again.
int16_t showinterpolationstatus = 0;
int16_t timecounter = 0;
// Hours between time-counter marks; takeHours replaces it only with a number above 0 and below
// 1,000,000.
float timecountervalue = 1.0f;
int16_t eightcharacters = 0;
int16_t ninedigits = 0;
// The value the conditional save tests against, set by the Conditional Data Save window.
float selectionvalue = 0.0f;

namespace {

// The same window number that the Conditional Data Save window uses.
constexpr int16_t kWindow = 6;
// Button ids up to 19, the hours field 101, and the two note fields 150 and 151.
enum : int16_t {
  kBinary = 1, kText = 2, kCsv = 4, kTimeIndex = 5, kTimeInComment = 6, kOk = 7, kSable = 8, kConditional = 10,
  kInterpolation = 11, kTimeCounter = 12, kEightCharacters = 13, kIncludeDate = 14, kDayOfYear = 16,
  kMonthDayYear = 17, kMarkers = 18, kNineDigits = 19, kHours = 101, kTwoOptionsNote = 150, kTimeNote = 151,
};
// The options that only the csv format has.
constexpr std::initializer_list<int16_t> kCsvOptions = {kTimeIndex,        kTimeInComment, kConditional,
                                                        kInterpolation,    kTimeCounter,   kEightCharacters,
                                                        kIncludeDate,      kDayOfYear,     kMonthDayYear,
                                                        kMarkers,          kNineDigits};

// Button state 2 is on and 1 is off; state 0, set in build and chooseWithoutColumns, is the dimmed
// look of a column option.
int marked(bool on) { return on ? 2 : 1; }

std::string numberText(float v) {
  const std::string s = rt::PSstr(v);
  return !s.empty() && s[0] == ' ' ? s.substr(1) : s;
}

// The window's choice of each format (format_table.h gives its label and picture); the one
// with the column options is written a little narrower, above them.
struct FormatButton {
  int16_t id;
  FormatId format;
  rt::Rect rect;
};
constexpr FormatButton kFormatButtons[] = {
    {kBinary, FormatId::OwnBinary, {15, 16, 259, 34}},
    {kText, FormatId::OwnText, {15, 44, 259, 62}},
    {kSable, FormatId::Sable, {15, 72, 259, 90}},
    {kCsv, FormatId::DelimitedText, {15, 103, 192, 121}},
};

// Null for any id not in kFormatButtons, which is how click tells an option from a format.
const FileFormat* formatOfButton(int16_t id) {
  for (const FormatButton& b : kFormatButtons)
    if (b.id == id) return &fileFormat(b.format);
  return nullptr;
}

void showFormatPicture(int16_t format) {
  const FileFormat* f = formatSavedAs(format);
  // A format code with no row shows the own binary picture; the old picture's area is erased
  // first.
  const std::string_view name = f ? f->savePicture : fileFormat(FormatId::OwnBinary).savePicture;
  rt::eraseRect({263, 0, 379, 119});
  DrawThisImage(CreateCGImageFromBundleResource("DUdoderi", std::string(name)), 263, 1, 379, 119);
}

// Opens with own binary chosen, every column option in state 0, and the own binary picture shown.
void build() {
  BuildWINDOW(kWindow, "File Format Selection", 80, 55, 470, 562, 262);
  // The own binary format is chosen until another is.
  for (const FormatButton& b : kFormatButtons)
    rt::FBButton(b.id, b.format == FormatId::OwnBinary ? 2 : 1, fileFormat(b.format).saveLabel, b.rect, 3);
  rt::foreColor(gray);
  rt::frameRect({10, 132, 377, 260});
  rt::FBButton(kIncludeDate, 0, "Include Date With Each Sample", {29, 157, 372, 174}, 2);
  rt::FBButton(kDayOfYear, 0, "Day of Year", {49, 176, 152, 195}, 3);
  rt::FBButton(kMonthDayYear, 0, "mm/dd/yyyy", {180, 176, 350, 195}, 3);
  rt::FBButton(kTimeIndex, 0, "Include Time Index With Each Sample", {49, 203, 352, 222}, 3);
  rt::FBButton(kTimeInComment, 0, "Place Time Interval in Comment String", {49, 239, 352, 257}, 3);
  EFForeColor = 3;
  EFBackColor = 6;
  buildef(0, kTwoOptionsNote, "These two options each occupy 1 variable", 11, 136, 375, 152, 7, 0);
  rt::setEditFont(kTwoOptionsNote, KestrixFont, 12, 0);
  rt::FBButton(kConditional, 0, "Conditional Save", {29, 273, 300, 293}, 2);
  rt::FBButton(kInterpolation, 0, "Show Interpolation Status", {29, 303, 300, 323}, 2);
  rt::FBButton(kTimeCounter, 0, "Create Time Counter Every", {29, 336, 225, 356}, 2);
  EFForeColor = 0;
  EFBackColor = 1;
  buildef(1, kHours, numberText(timecountervalue), 230, 338, 290, 355, 1, 0);
  SetTextStyle(KestrixFont, 14, 0);
  rt::foreColor(RGBblack);
  PrintAt(298, 351, "hour(s) ");
  EFForeColor = 0;
  EFBackColor = 6;
  buildef(0, kTimeNote, "Use this option to include time data for use in a plotting program or a spreadsheet.", 50, 360,
          360, 390, 7, 0);
  rt::FBButton(kEightCharacters, 0, "Limit Variable Names to 8 Characters", {29, 406, 360, 426}, 2);
  rt::FBButton(kMarkers, 0, "Include Marker Data", {29, 436, 180, 456}, 2);
  rt::FBButton(kNineDigits, 0, "Nine Digits for Every Sample", {29, 466, 300, 486}, 2);
  rt::FBButton(kOk, 1, "Selection OK", {205, 439, 355, 459}, 4);
  showFormatPicture(kSaveOwnBinary);
}

// Presses the format's button, releases the others and dims all eleven column options; click calls
// it only with a listed format id, so formatOfButton is not null here.
void chooseWithoutColumns(int16_t id, SaveFormatChoice& c) {
  for (const FormatButton& b : kFormatButtons) rt::setButtonState(b.id, b.id == id ? 2 : 1);
  for (int16_t b : kCsvOptions) rt::setButtonState(b, 0);
  c.format = formatOfButton(id)->saveCode;
}

void showTimeInformation(const SaveFormatChoice& c) {
  rt::setButtonState(kTimeIndex, marked(c.timeInformation == kTimeIndexEachRow));
  rt::setButtonState(kTimeInComment, marked(c.timeInformation == kTimeIntervalInComment));
}

// Brings the column options back from what is stored, so choosing csv again shows the earlier
// settings; the conditional box is on whenever the filter channel preference is not 0.
void chooseWithColumns(int16_t id, SaveFormatChoice& c) {
  rt::setButtonState(id, 2);
  for (const FormatButton& b : kFormatButtons)
    if (b.id != id) rt::setButtonState(b.id, 1);
  showTimeInformation(c);
  rt::setButtonState(kIncludeDate, marked(c.includeDate));
  rt::setButtonState(kInterpolation, marked(showinterpolationstatus));
  rt::setButtonState(kConditional, marked(prefsArray[kPrefExportFilterChannel]));
  rt::setButtonState(kMarkers, marked(prefsArray[kPrefExportInterpolation]));
  rt::setButtonState(kTimeCounter, marked(timecounter));
  rt::setButtonState(kEightCharacters, marked(eightcharacters));
  rt::setButtonState(kNineDigits, marked(ninedigits));
  // dateForm 1 is day of year; any other value shows mm/dd/yyyy.
  rt::setButtonState(kDayOfYear, marked(c.dateForm == 1));
  rt::setButtonState(kMonthDayYear, marked(c.dateForm != 1));
  c.format = formatOfButton(id)->saveCode;
}

// A nonzero flag becomes 0 and a zero one becomes onValue: with -1, the filter channel goes from 0
// to -1 and back, and marked shows -1 as on.
void toggle(int16_t id, int16_t& flag, int16_t onValue = 1) {
  flag = flag ? 0 : onValue;
  rt::setButtonState(id, marked(flag));
}

bool takesColumns(int16_t format) {
  const FileFormat* f = formatSavedAs(format);
  return f && f->takesColumns;
}

// A column option answers only while a format with columns is chosen (a dimmed box takes no
// click).
void clickOption(int16_t id, SaveFormatChoice& c) {
  if (!takesColumns(c.format)) return;
  if (id == kTimeIndex) {
    // Time index switches on and off, while time in comment only switches on; each replaces the
    // other, since both live in timeInformation.
    c.timeInformation = c.timeInformation != kTimeIndexEachRow ? kTimeIndexEachRow : kNoTimeInformation;
    showTimeInformation(c);
  } else if (id == kTimeInComment) {
    c.timeInformation = kTimeIntervalInComment;
    showTimeInformation(c);
  } else if (id == kConditional) {
    // The filter channel is stored as -1 while conditional save is switched on here;
    // ConditionalSaveWindow sets it to a channel number.
    toggle(id, prefsArray[kPrefExportFilterChannel], -1);
  } else if (id == kInterpolation) {
    toggle(id, showinterpolationstatus);
  } else if (id == kTimeCounter) {
    toggle(id, timecounter);
  } else if (id == kEightCharacters) {
    toggle(id, eightcharacters);
  } else if (id == kNineDigits) {
    toggle(id, ninedigits);
  } else if (id == kIncludeDate) {
    toggle(id, c.includeDate);
  } else if (id == kMarkers) {
    toggle(id, prefsArray[kPrefExportInterpolation]);
  } else if (id == kDayOfYear || id == kMonthDayYear) {
    c.dateForm = id == kDayOfYear ? 1 : 0;
    rt::setButtonState(kDayOfYear, marked(c.dateForm == 1));
    rt::setButtonState(kMonthDayYear, marked(c.dateForm != 1));
  }
}

// Format buttons change the choice and its picture; any other id goes to clickOption.
void click(int16_t id, SaveFormatChoice& c) {
  const FileFormat* format = formatOfButton(id);
  if (!format) {
    clickOption(id, c);
    return;
  }
  if (format->takesColumns) chooseWithColumns(id, c);
  else chooseWithoutColumns(id, c);
  showFormatPicture(c.format);
}

// The hours between time-counter marks: taken when the field holds a number above 0.
bool takeHours() {
  // Returns false, leaving timecountervalue as it was, when the text is no number or lies outside
  // (0, 1e6).
  const std::optional<double> v = typedNumber(rt::editTextIn(kWindow, kHours));
  if (!v || *v <= 0 || *v >= 1e6) return false;
  timecountervalue = float(*v);
  return true;
}

void refuseHours() {
  const std::string text = rt::editTextIn(kWindow, kHours);
  const TypedReading r = readTyped(text);
  // A readable number that is out of range gets the range named; unreadable text gets readTyped's
  // reason.
  Warn(kWarningWindow, "Time counter: ", {"\u201C" + text + "\u201D is not a number of hours.",
                                          r.value ? std::string("Please type a number above 0 and below 1,000,000.") : r.why});
  rt::setOutputWindow(kWindow);
  // The field goes back to the last hours accepted.
  rt::setEditTextIn(kWindow, kHours, numberText(timecountervalue));
}

}  // namespace

// Every action except OK is applied, then the hours field is read whatever the action was, so
// timecountervalue follows each valid entry. OK ends the window unless the refusal below holds;
// the close box ends it with cancelled set, while a quit ends it leaving cancelled as it was.
SaveFormatChoice FileFormatSelection() {
  SavedHandlers saved;
  build();
  installModalHandlers();
  SaveFormatChoice choice;
  for (bool done = false; !done;) {
    const auto [what, id] = takeAction(kWindow);
    // Quit ends the window; the save road then stops.
    if (gQuitPending) break;
    if (what == kActionCloseBox && id == kWindow) {
      choice.cancelled = true;
      break;
    }
    // Drawing caused by the click goes to this window.
    if (rt::windowExists(kWindow)) rt::setOutputWindow(kWindow);
    if (what == kActionButton && id != kOk) click(id, choice);
    const bool hoursTaken = takeHours();
    if (!(what == kActionButton && id == kOk)) continue;
    // A time counter the csv file is to have needs its hours: the window stays until they are a number.
    if (!hoursTaken && takesColumns(choice.format) && timecounter) {
      refuseHours();
      continue;
    }
    done = true;
  }
  rt::closeWindow(kWindow);
  return choice;
}

}  // namespace qv
