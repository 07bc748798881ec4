// "Plot and Block Colors": the user's colours changed while the previews show them.
#include <algorithm>
#include <string>

#include "app/dispatcher.h"
#include "core/help.h"
#include "core/color_dialog.h"
#include "core/colors.h"
#include "core/commands.h"
#include "core/cursors.h"
#include "core/event_state.h"
#include "core/filetable.h"
#include "core/kit.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/prefs_file.h"
#include "core/saved_handlers.h"
#include "core/sounds.h"
#include "core/view_state.h"
#include "plot/plot.h"
#include "runtime/events.h"
#include "runtime/panels.h"
#include "runtime/windows.h"

namespace qv {

namespace {

// Window id of the dialog. The other constants are control ids: overlay buttons take ids 1 to n,
// and n never exceeds 40, so they stay below kDark (41) and the ids from 121 up.
constexpr int16_t kColorWindow = 9;
// kHistogram has the same id as the Histogram Bars row in kPickers; pick() uses it to tell that
// row apart.
constexpr int16_t kLight = 127, kDark = 41, kStored = 128, kSave = 129, kHistogram = 130, kHelp = 135, kDone = 134;
constexpr int16_t kSubplotPopup = 200, kSubplotMenu = 200;

// One colour button: its control id, its label, the prompt shown by the system picker, and the
// global colour that the picker overwrites in place.
struct Picker {
  int16_t id;
  const char* label;
  const char* prompt;
  rt::RGB* colour;
};

// Row order sets the button position: row i is placed at top 232 + 24*i. The seventh row
// (histogram) therefore sits at 376 to 396.
const Picker kPickers[] = {
    {121, "Text , Frame, Dots...", "pick plot frame color", &plotForeColor},
    {122, "Plot Background...", "pick plot background color", &plotBackColor},
    {123, "Data Line...", "pick data line color", &PlotDataLineColor},
    {124, "Markers, Zero Line...", "pick markers color", &Pwhite},
    {125, "Block Frame, Data...", "pick block data color", &BlockForeColor},
    {126, "Block Background...", "pick block background color", &BlockBackColor},
    {130, "Histogram Bars...", "pick histogram bar color", &HistogramBarColor},
};

// Number of overlay colour buttons: the channel count of the file in use, held to 0 to 40. It is 0
// when no slot is open, so no button id counts as an overlay.
int channelsOfFileInUse() { return slotIsOpen(TheFileInUse) ? std::clamp<int>(nChannels[TheFileInUse], 0, 40) : 0; }

// The window height grows with n. The Help and Done buttons are placed 32 pixels above the bottom
// so that they move with it.
void buildWindow(int n) {
  const int left = ColorWindowLeft(ScreenWidth);
  const int height = ColorWindowHeight(n);
  BuildWINDOW(kColorWindow, "Plot and Block Colors", int16_t(left), 45, int16_t(left + kColorWindowWidth),
              int16_t(45 + height), 6);
  rt::setWindowBackground(kColorWindow, LightGray);
  rt::clearWindow();
  DrawOverlayColors(n);
  EmbossPrint(1, "Screen colors", 28, 10, 36);
  SetTextStyle(KestrixFont, 12, 0);
  rt::foreColor(RGBblack);
  PrintAt(8, 62, "Overlay");
  PrintAt(8, 76, "colors");
  PrintAt(516, 64, "Subplot colors");
  // Seven is the number of rows in kPickers.
  for (int i = 0; i < 7; ++i) {
    const int top = 232 + 24 * i;
    rt::FBButton(kPickers[i].id, 1, kPickers[i].label, {110, top, 290, top + 20}, 1);
  }
  SubplotColorsPopup(kSubplotMenu);
  // A stored preference outside 1 to 4 is shown as the nearest popup item.
  rt::FBAppearanceButton(kSubplotPopup, 1, std::clamp<int>(prefsArray[kPrefSubplotColors], 1, 4), kSubplotMenu, 0, "",
                         {480, 140, 634, 162}, rt::kControlPopupButton);
  rt::FBButton(kLight, 1, "Standard Light Colors", {480, 170, 634, 190}, 1);
  rt::FBButton(kDark, 1, "Standard Dark Colors", {480, 194, 634, 214}, 1);
  rt::FBButton(kStored, 1, "Use Stored Preferences", {480, 218, 634, 238}, 1);
  rt::FBButton(kSave, 1, "Save These Settings", {480, 242, 634, 262}, 1);
  rt::FBButton(kHelp, 1, "?", {480, height - 32, 515, height - 10}, 1);
  rt::FBButton(kDone, 1, "Done", {540, height - 32, 634, height - 10}, 4);
  DrawFakeColoredPlot();
  DrawFakeSubplot();
}

// Used after a preset set of colours is applied. Only the plot preview and the overlay swatches
// are drawn again; the subplot preview is not.
void redrawPreviews(int n) {
  DrawFakeColoredPlot();
  DrawOverlayColors(n);
}

// A picker of one colour; true when it was opened for a plot or block colour (121 to 126).
bool pick(const Picker& p, int n) {
  // A cancelled picker returns no value, so the colour stays as it was. The output window is then
  // set back so that the redraws land in the colour window.
  if (auto c = rt::pickColor(p.prompt, *p.colour)) *p.colour = *c;
  rt::setOutputWindow(kColorWindow);
  DrawFakeColoredPlot();
  // Only the background picker (122) also redraws the overlay swatches.
  if (p.id == 122) DrawOverlayColors(n);
  // The histogram row returns false, so on its own it never sets pickerOpened.
  return p.id != kHistogram;
}

void pickOverlay(int c, int n) {
  if (auto picked = rt::pickColor("pick overlay color", OverlayColor[c])) OverlayColor[c] = *picked;
  rt::setOutputWindow(kColorWindow);
  DrawOverlayColors(n);
}

// The dialog has no Cancel button. Done, the close box, a pending Quit or a click in any other
// window all end it, and every change is kept.
bool endsDialog(int a, int id) {
  return gQuitPending || (a == kActionButton && id == kDone) || a == kActionCloseBox ||
         (a == kActionWindowClick && id != kColorWindow);
}

}  // namespace

// Returns 1 when the plot must be drawn again and 0 otherwise.
int16_t SETCOLORS() {
  SavedHandlers savedHandlers;
  PlotForward();
  HideTheToolBar();
  // The active channel is put back after the loop, whatever the previews left in it.
  const int16_t savedChannel = ActiveChannel;
  // Compared with a second snapshot at return, so any colour change at all asks for a redraw.
  const ColorSnapshot before = TakeColorSnapshot();
  const int n = channelsOfFileInUse();
  SeedColorPreviews();
  buildWindow(n);
  wssst();
  installModalHandlers();
  bool pickerOpened = false;
  while (true) {
    const auto [a, id] = takeAction(kColorWindow);
    if (endsDialog(a, id)) break;
    rt::setOutputWindow(kColorWindow);
    if (a == kActionButton) {
      // Button ids are looked up in kPickers first. Ids that are not there and lie in 1..n are
      // overlay buttons.
      const Picker* p = std::find_if(std::begin(kPickers), std::end(kPickers), [want = id](const Picker& k) { return k.id == want; });
      if (p != std::end(kPickers)) {
        pickerOpened = pick(*p, n) || pickerOpened;
      } else if (id >= 1 && id <= n) {
        pickOverlay(id, n);
      } else if (id == kLight || id == kDark || id == kStored) {
        if (id == kLight) DefaultColors();
        else if (id == kDark) StandardDarkColors();
        // The colours of the stored record, read again: what "Use Stored Preferences" says.
        else ReloadStoredColors();
        redrawPreviews(n);
      } else if (id == kSave) {
        SaveSettings(0);
      } else if (id == kSubplotPopup) {
        // The popup value is held to 1 to 4 and written straight into the preferences. Only the
        // subplot preview is redrawn.
        prefsArray[kPrefSubplotColors] = int16_t(std::clamp(rt::controlValue(kSubplotPopup), 1, 4));
        DrawFakeSubplot();
      } else if (id == kHelp) {
        HelpSubject = 265;
        OpenHelpBook();
        // The help window opens in front, so the colour window is brought back above it.
        rt::bringWindowForward(kColorWindow);
      }
    }
  }
  ActiveChannel = savedChannel;
  rt::closeWindow(kColorWindow);
  PlotForward();
  RestoreTheToolBar();
  rt::setCursor(rt::Cursor::Arrow);
  // A background counts as dark only when all three 16-bit components are below 17000. For
  // example, 16000/16000/16000 is dark, but 16000/16000/20000 is not. The cross cursor is set only
  // for a dark background with the preference at 1.
  const bool dark = plotBackColor.red < 17000 && plotBackColor.green < 17000 && plotBackColor.blue < 17000;
  if (prefsArray[kPrefCrossCursor] == 1 && dark) SetCrossCursor();
  playIfSoundsOn("piiing.mp3");
  // The plot is drawn again whenever anything it shows changed, not only after a picker.
  return pickerOpened || !(TakeColorSnapshot() == before) ? 1 : 0;
}

}  // namespace qv
