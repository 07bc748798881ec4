// The location whose sun cycle gives the costs their dawn and dusk: typed or picked on the
// world map; "Do Calculations" keeps it and fills the year's table.
#include <cmath>
#include <optional>

#include "calculators/position_fields.h"
#include "calculators/sun_cycle_plot.h"
#include "calculators/world_map.h"
#include "core/colors.h"
#include "core/event_state.h"
#include "core/kit.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "core/typed_number.h"
#include "runtime/windows.h"
#include "thermoreg/option_windows.h"

namespace qv {

namespace {

// The field and hemisphere ids are the shared position-field ids, so showPositionFields and
// chooseHemisphere work on this window's controls.
constexpr int16_t kLatitude = kLatitudeField, kLongitude = kLongitudeField, kNorth = kNorthButton,
                  kSouth = kSouthButton, kWest = kWestButton, kEast = kEastButton, kDoCalculations = 241, kFromMap = 242;
// Shown while no position has been kept.
constexpr float kDefaultLatitude = 40.0f, kDefaultLongitude = 105.0f;

// Opens at the left edge of the options window when that window is open, and at 10 otherwise.
void buildLocationWindow() {
  const int16_t left = rt::windowExists(kCostOptionsWindow)
                           ? int16_t(rt::windowContentRect(kCostOptionsWindow).left)
                           : int16_t(10);
  BuildWINDOW(kLocationWindow, "Location", left, 120, int16_t(left + 490), 300, 6);
  SetTextStyle(KestrixFont, 12, 0);
  EFForeColor = 0, EFBackColor = 0;
  buildef(0, 10, "Latitude in degrees (0 - 90) ", 12, 16, 220, 34, 7, 0);
  buildef(0, 11, "Longitude in degrees (0 - 180) ", 12, 46, 220, 64, 7, 0);
  EFBackColor = 6;
  buildef(1, kLatitude, "", 224, 14, 300, 34, 3, 2);
  buildef(1, kLongitude, "", 224, 44, 300, 64, 3, 2);
  rt::FBButton(kNorth, 1, "North", {312, 14, 382, 34}, 3);
  rt::FBButton(kSouth, 1, "South", {390, 14, 470, 34}, 3);
  rt::FBButton(kWest, 1, "West", {312, 44, 382, 64}, 3);
  rt::FBButton(kEast, 1, "East", {390, 44, 470, 64}, 3);
  SetTextStyle(KestrixFont, 11, 0);
  PrintAt(12, 92, " Enter latitude and longitude in ");
  rt::foreColor(RGBblue);
  rt::drawString("fractional degrees");
  rt::foreColor(RGBblack);
  rt::drawString("(not in degrees and minutes) ");
  rt::FBButton(kFromMap, 1, "Get Location From Map", {12, 130, 220, 150}, 1);
  rt::FBButton(kDoCalculations, 1, "Do Calculations", {300, 130, 470, 150}, 4);
  // A kept position is any with a nonzero coordinate, so 0, 0 counts as none and the defaults 40
  // and 105 are shown.
  const bool kept = latitude != 0.0f || longitude != 0.0f;
  // The hemisphere flags are kept with the position: a latitude of 0 in the south shows South.
  const float lat = kept ? std::fabs(latitude) : kDefaultLatitude, lon = kept ? std::fabs(longitude) : kDefaultLongitude;
  // Each shown coordinate is negated when its kept flag is 0, so a kept south latitude of 33.5 is
  // passed as -33.5.
  showPositionFields(kLocationWindow, !kept || northLatitude ? lat : -lat, !kept || westLongitude ? lon : -lon);
  // The whole latitude text is selected so typing replaces it.
  rt::selectEditField(kLatitude, 0, 32767);
}

// Returns false, leaving the window open, when the typed position does not read. Otherwise it
// keeps the position and reads the hemisphere flags from the buttons: state 2 on South or East
// clears the flag, and any other state sets it.
bool doCalculations() {
  const std::optional<MapPosition> p = typedPosition(kLocationWindow);
  if (!p) return false;
  latitude = p->latitude, longitude = p->longitude;
  northLatitude = rt::buttonStateIn(kLocationWindow, kSouth) == 2 ? 0 : 1;
  westLongitude = rt::buttonStateIn(kLocationWindow, kEast) == 2 ? 0 : 1;
  rt::closeWindow(kLocationWindow);
  showAnnualSunCycle(latitude, longitude);
  return true;
}

}  // namespace

// A map choice only fills the fields; nothing is kept until Do Calculations succeeds. The loop
// also ends on a pending quit, and the window is closed after the loop for every way out.
void SetLocation() {
  buildLocationWindow();
  for (bool done = false; !done && !gQuitPending;) {
    const OptionEvent e = nextOptionEvent(kLocationWindow);
    if (e.kind == kActionButton && isHemisphereButton(e.id)) {
      chooseHemisphere(kLocationWindow, e.id);
    } else if (e.kind == kActionButton && e.id == kFromMap) {
      const MapChoice c = GetMapCoordinates(kLocationWindow);
      if (c.chosen) showPositionFields(kLocationWindow, c.position.latitude, c.position.longitude);
    } else if (e.kind == kActionButton && e.id == kDoCalculations) {
      done = doCalculations();
    } else if (e.kind == kActionCloseBox && e.id == kLocationWindow) {
      done = true;  // cancelled: the kept position stays
    }
  }
  rt::closeWindow(kLocationWindow);
  if (rt::windowExists(kCostOptionsWindow)) rt::bringWindowForward(kCostOptionsWindow);
}

}  // namespace qv
