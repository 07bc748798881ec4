#pragma once
// The choices of the save road's windows. The csv options stay from one save to the next
// (the csv writer reads them); the others hold for one save.
#include <cstdint>

namespace qv {

// csv columns: the interpolation status, a time counter every `timecountervalue` hours,
// channel names cut to 8 characters; samples written with nine significant digits, the digits
// that give back every 32-bit sample, whatever View > Significant Digits holds.
extern int16_t showinterpolationstatus;
extern int16_t timecounter;
extern float timecountervalue;
extern int16_t eightcharacters;
extern int16_t ninedigits;
// Conditional save: the rows kept are those whose value of channel prefsArray[kPrefExportFilterChannel] passes the
// test prefsArray[kPrefExportFilterTest] (125 "<", 126 "=<", 127 "=", 128 ">=", 129 ">") against this value.
extern float selectionvalue;

// Time information of a csv file.
constexpr int16_t kTimeIndexEachRow = 0, kTimeIntervalInComment = 1, kNoTimeInformation = 2;

struct SaveFormatChoice {
  int16_t format = 0;  // SaveFormat
  int16_t timeInformation = kNoTimeInformation;
  int16_t includeDate = 0;
  int16_t dateForm = 0;  // 1 day of the year, 0 "mm/dd/yyyy"
  bool cancelled = false;  // the window was closed (its close box or Escape): nothing is saved
};

// Window 6 "File Format Selection": the format and the csv options; ends on "Selection OK"
// or Return, or cancelled by its close box or Escape.
SaveFormatChoice FileFormatSelection();

// Window 6 "Conditional Data Save": the channel, the test and the value of the conditional
// save. `firstSaved` is the first channel flagged for saving.
// False when it was closed (its close box or Escape): nothing is saved.
bool ConditionalSaveWindow(int16_t firstSaved);

// Bottom edge of the conditional window for a file of `channels` channels.
inline int conditionalWindowBottom(int channels) { return channels * 17 + 115 < 265 ? 265 : channels * 17 + 115; }

}  // namespace qv
