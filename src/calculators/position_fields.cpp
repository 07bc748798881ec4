/*
 * Shows a signed latitude and longitude in a window as two unsigned degree fields plus North/South
 * and West/East button pairs, and reads them back. showPositionFields writes both magnitudes and
 * chooses one button of each pair from the sign. chooseHemisphere keeps exactly one button of the
 * clicked pair chosen. typedPosition checks both fields, warns about the first bad one and selects
 * its text. Otherwise it returns the signed position, with South and East negative.
 * isHemisphereButton assumes the four button ids run without a gap from North to East.
 */
#include "calculators/position_fields.h"

#include <cmath>
#include <string>
#include <vector>

#include "calculators/calculator_frame.h"
#include "core/sounds.h"
#include "core/typed_number.h"
#include "core/warning.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

void showPositionFields(int16_t window, float latitude, float longitude) {
  rt::setEditTextIn(window, kLatitudeField, calculatorNumberText(std::fabs(latitude)));
  rt::setEditTextIn(window, kLongitudeField, calculatorNumberText(std::fabs(longitude)));
  // The sign's bit, so that 0 degrees south shows South.
  const bool south = std::signbit(latitude), east = std::signbit(longitude);
  rt::setButtonStateIn(window, kNorthButton, south ? 1 : 2);
  rt::setButtonStateIn(window, kSouthButton, south ? 2 : 1);
  rt::setButtonStateIn(window, kWestButton, east ? 1 : 2);
  rt::setButtonStateIn(window, kEastButton, east ? 2 : 1);
}

bool isHemisphereButton(int id) { return id >= kNorthButton && id <= kEastButton; }

void chooseHemisphere(int16_t window, int id) {
  const bool latitudeButtons = id == kNorthButton || id == kSouthButton;
  // a and b are the two buttons of the clicked pair. Whichever was clicked gets state 2 and the
  // other gets 1.
  const int16_t a = latitudeButtons ? kNorthButton : kWestButton, b = latitudeButtons ? kSouthButton : kEastButton;
  rt::setButtonStateIn(window, a, id == a ? 2 : 1);
  rt::setButtonStateIn(window, b, id == b ? 2 : 1);
}

std::optional<MapPosition> typedPosition(int16_t window) {
  std::vector<std::string> why;
  auto degrees = [&](int16_t field, double most, const char* name) -> std::optional<float> {
    const TypedReading r = readTyped(rt::editTextIn(window, field));
    if (r.value && *r.value >= 0.0 && *r.value <= most) return float(*r.value);
    // Only the first failure is explained. When both fields are bad, the warning speaks of the
    // latitude.
    if (why.empty())
      why = {std::string("The ") + name + " must be a number of degrees from 0 to " + (most == 90.0 ? "90" : "180") +
                 " (the hemisphere is its button).",
             r.value ? "It is" + rt::PSstr(*r.value) + "." : r.why};
    return std::nullopt;
  };
  const std::optional<float> lat = degrees(kLatitudeField, 90.0, "latitude");
  const std::optional<float> lon = degrees(kLongitudeField, 180.0, "longitude");
  if (!lat || !lon) {
    bzot();
    Warn(kWarningWindow, "Position: ", why);
    rt::setOutputWindow(window);
    // If the latitude read correctly, the longitude was the bad field. Its whole text is selected
    // for retyping.
    rt::selectEditField(lat ? kLongitudeField : kLatitudeField, 0, 32767);
    return std::nullopt;
  }
  // Example: 33.9 with South chosen gives -33.9. East chosen likewise negates the longitude.
  return MapPosition{rt::buttonStateIn(window, kSouthButton) == 2 ? -*lat : *lat,
                     rt::buttonStateIn(window, kEastButton) == 2 ? -*lon : *lon};
}

}  // namespace qv
