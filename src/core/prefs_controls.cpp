/*
 * Maps each control id of the preferences page to the setting it changes and to the mark it shows.
 * ApplyPreferenceControl tries the ids in a fixed order: prefsArray switches flipped through
 * TogglePrefs, then named switches, then radio buttons that write a fixed value, then ids whose
 * settings are tied together. It returns a PrefsFollowUp that tells the caller what else to do.
 * PreferenceControlMark reads the same tables to give 2 for marked, 1 for unmarked, 0 for no mark
 * and -1 for an id not on the page. ChooseTextFont sets KestrixFont and StandardFont from the
 * fonts the system has.
 */
#include "core/prefs_controls.h"

#include "core/kit.h"
#include "core/prefs.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// 0 becomes 1; any non-zero value, such as 25 or -99, becomes 0.
int16_t flipped(int16_t v) { return v == 0 ? 1 : 0; }

// Page controls that set one switch of prefsArray by flipping it.
int flippedIndex(int id) {
  // prefsArray word 0 is unused, so returning 0 can mean that the id flips no switch.
  switch (id) {
    case 666: return kPrefShowZoomFactor;
    case 30: return kPrefTimeScale;
    case 166: return kPrefStartupSound;
    case 43: return kPrefToolBarLocked;
    case 144: return kPrefWarnBeforeCut;
    case 21: return kPrefWarnBeforeClosing;
    case 32: return kPrefFilterNewFiles;
    case 44: return kPrefAppendAsksNothing;
    case 9: return kPrefGasLagCorrection;
    case 10: return kPrefGasBaselineCorrection;
    case 11: return kPrefGasNewChannel;
    case 6: return kPrefShowTriggers;
    default: return 0;
  }
}

// Page controls that flip a named switch.
int16_t* flippedGlobal(int id) {
  // Returns nullptr for an id not listed, so the caller moves on to the radio table.
  switch (id) {
    case 165: return &TimeGridLimit;
    case 14: return &AutoSS;
    case 20: return &DoSMOOTH;
    case 5: return &SEP;
    case 19: return &GetFlowRateFromChannel;
    case 18: return &MultiHist;
    case 22: return &DumpHist;
    default: return nullptr;
  }
}

// Radio buttons: the setting they write and the value they stand for.
struct RadioChoice {
  int id;
  int16_t* target;
  int16_t value;
};

// Linear search of a static table in which each id appears once. Several ids share a target: 26,
// 42 and 23 write kPrefToolBarPosition with 0, 2 and 1.
const RadioChoice* radioChoice(int id) {
  static const RadioChoice kRadios[] = {
      {40, &prefsArray[kPrefNoteButtonsTop], 1},
      {41, &prefsArray[kPrefNoteButtonsTop], 0},
      {26, &prefsArray[kPrefToolBarPosition], 0},
      {42, &prefsArray[kPrefToolBarPosition], 2},
      {23, &prefsArray[kPrefToolBarPosition], 1},
      {29, &ToolBarBackground, 1},
      {38, &ToolBarBackground, 20},
      {31, &ToolBarBackground, 14},
      {27, &prefsArray[kPrefShowMarkers], 0},
      {28, &prefsArray[kPrefShowMarkers], 1},
      {300, &prefsArray[kPrefQuartzOnly], 1},
      {301, &prefsArray[kPrefQuartzOnly], 0},
      {102, &WindowTitleFont, 0},
      {103, &WindowTitleFont, 2},
      {104, &WindowTitleFont, 1},
      {12, &OpenAsk, 0},
      {13, &OpenAsk, 1},
      {401, &UseExcelFormat, 0},
      {402, &UseExcelFormat, 1},
      {15, &prefsArray[kPrefSmoothingDefault], 0},
      {16, &prefsArray[kPrefSmoothingDefault], 1},
      {7, &DsLx, 0},
      {8, &DsLx, 1},
  };
  for (const RadioChoice& r : kRadios)
    if (r.id == id) return &r;
  return nullptr;
}

// 2 is the marked state and 1 the unmarked one.
int mark(bool on) { return on ? 2 : 1; }

}  // namespace

bool BookmanAvailable() { return rt::fontNumber("Bookman Old Style") != 0; }

std::string ChooseTextFont(int id) {
  // The fallback sets KestrixFont 3 and StandardFont 0 and names "Geneva".
  auto geneva = [] {
    KestrixFont = 3;
    StandardFont = 0;
    return std::string("Geneva");
  };
  // Id 106 prefers Bookman (StandardFont 5), then American Typewriter (3); with neither, both
  // fonts stay as they were. Either way it returns "Lucida Grande" when that exists, else
  // "Geneva".
  if (id == 106) {
    if (int f = rt::fontNumber("Bookman Old Style")) {
      KestrixFont = int16_t(f), StandardFont = 5;
    } else if (int g = rt::fontNumber("American Typewriter")) {
      KestrixFont = int16_t(g), StandardFont = 3;
    }
    return rt::fontNumber("Lucida Grande") ? "Lucida Grande" : "Geneva";
  }
  if (id == 107) {
    const int f = rt::fontNumber("Century");
    if (!f) return geneva();
    KestrixFont = int16_t(f), StandardFont = 1;
    return rt::fontNumber("Lucida Grande") ? "Lucida Grande" : "Geneva";
  }
  // Every other id, 105 included, takes Lucida Grande.
  const int f = rt::fontNumber("Lucida Grande");
  if (!f) return geneva();
  KestrixFont = int16_t(f), StandardFont = 0;
  return "Lucida Grande";
}

PrefsFollowUp ApplyPreferenceControl(int id) {
  // The order matters: an id found in an earlier table never reaches a later one.
  if (int index = flippedIndex(id)) {
    TogglePrefs(int16_t(index));
    return PrefsFollowUp::None;
  }
  if (int16_t* g = flippedGlobal(id)) {
    *g = flipped(*g);
    return PrefsFollowUp::None;
  }
  if (const RadioChoice* r = radioChoice(id)) {
    *r->target = r->value;
    // Only some radios ask for more. Button 26 (tool bar position 0) returns FrontAgain, while 42
    // and 23 return None.
    switch (id) {
      case 27:
      case 28: return PrefsFollowUp::MarkersChanged;
      case 26: return PrefsFollowUp::FrontAgain;
      case 300: return PrefsFollowUp::QuartzWarning;
      case 402: return PrefsFollowUp::SpreadsheetWarning;
      case 102:
      case 103:
      case 104: return PrefsFollowUp::RedrawSample;
      default: return PrefsFollowUp::None;
    }
  }
  switch (id) {
    // The label size follows the switch: 12 when large labels are on, else 10.
    case 25:
      TogglePrefs(kPrefLargeLabels);
      prefsArray[kPrefLabelTextSize] = prefsArray[kPrefLargeLabels] ? 12 : 10;
      return PrefsFollowUp::None;
    case 161: prefsArray[kPrefSoundLevel] = 0; return PrefsFollowUp::None;
    case 162: prefsArray[kPrefSoundLevel] = 25; return PrefsFollowUp::NormalSounds;
    // 163 alternates: from 0 or 25 it sets 50 and asks for StrangeSounds; from 50 or more it drops
    // back to 25.
    case 163:
      if (prefsArray[kPrefSoundLevel] < 50) {
        prefsArray[kPrefSoundLevel] = 50;
        return PrefsFollowUp::StrangeSounds;
      }
      prefsArray[kPrefSoundLevel] = 25;
      return PrefsFollowUp::None;
    case 164:
      TogglePrefs(kPrefBlockSounds);
      return prefsArray[kPrefBlockSounds] ? PrefsFollowUp::BlockBeep : PrefsFollowUp::None;
    // Turning embossed labels off also clears aqua labels.
    case 111:
      TogglePrefs(kPrefEmbossedLabels);
      if (prefsArray[kPrefEmbossedLabels] == 0) prefsArray[kPrefAquaLabels] = 0;
      return PrefsFollowUp::RedrawSample;
    // Turning aqua labels on also sets embossed labels, so aqua on always implies embossed on.
    case 24:
      TogglePrefs(kPrefAquaLabels);
      if (prefsArray[kPrefAquaLabels]) prefsArray[kPrefEmbossedLabels] = 1;
      return PrefsFollowUp::RedrawSample;
    // Nothing is set here; the caller acts on TextFont.
    case 105:
    case 106:
    case 107: return PrefsFollowUp::TextFont;
    default: return PrefsFollowUp::NotAPageControl;
  }
}

int PreferenceControlMark(int id) {
  if (int index = flippedIndex(id)) return mark(prefsArray[index] != 0);
  if (int16_t* g = flippedGlobal(id)) return mark(*g != 0);
  // Example: kPrefShowMarkers holding 3 marks button 28 (value 1) and leaves 27 (value 0)
  // unmarked.
  if (const RadioChoice* r = radioChoice(id)) {
    // A switch that holds any non-zero value is on.
    if (r->value == 1 &&
        (r->target == &prefsArray[kPrefShowMarkers] || r->target == &prefsArray[kPrefQuartzOnly] ||
         r->target == &OpenAsk || r->target == &UseExcelFormat || r->target == &prefsArray[kPrefSmoothingDefault] ||
         r->target == &DsLx || r->target == &prefsArray[kPrefNoteButtonsTop]))
      return mark(*r->target != 0);
    // Other radios are marked only on an exact match: ToolBarBackground 14 marks 31 alone.
    return mark(*r->target == r->value);
  }
  const int16_t level = prefsArray[kPrefSoundLevel];
  // A level other than 0, 25 or 50, such as 30, gives 0 (no mark) for all three sound buttons.
  const bool known = level == 0 || level == 25 || level == 50;
  switch (id) {
    case 25: return mark(prefsArray[kPrefLargeLabels] != 0);
    case 161: return known ? mark(level == 0) : 0;
    // 162 is marked for 50 too, so at level 50 both 162 and 163 show marked.
    case 162: return known ? mark(level != 0) : 0;
    case 163: return known ? mark(level == 50) : 0;
    case 164: return mark(prefsArray[kPrefBlockSounds] != 0);
    case 111: return mark(prefsArray[kPrefEmbossedLabels] != 0);
    case 24: return mark(prefsArray[kPrefAquaLabels] != 0);
    case 105: return mark(StandardFont == 0);
    case 107: return mark(StandardFont == 1);
    // 106 is marked for either of its two fonts.
    case 106: return mark(StandardFont == 3 || StandardFont == 5);
    default: return -1;
  }
}

}  // namespace qv
