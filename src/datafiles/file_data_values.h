#pragma once
// What Edit File Data writes back: the typed texts checked and turned into the file's
// description. A field left as it was shown keeps its stored value exactly (the text shown
// is rounded); a refused field keeps its old value and is named to the user.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/recording.h"

namespace qv {

// The fields of the window, each as shown when it opened and as it stands now.
struct FieldText {
  std::string shown, typed;
  bool edited() const { return typed != shown; }
};

// Labels 1..n at 0..n-1; the file values the window edits; the settings apart.
struct FileDataEntry {
  std::vector<FieldText> labels;
  FieldText interval, flow, flowTemperature, pressure, effectiveVolume, bodyMass;
  FieldText date, time, fio2, fico2, rq;
};

// The description the fields edit: 30-character labels, the file values, the date and time
// texts, and the respirometry settings.
struct FileDescription {
  std::vector<std::string> labels;
  FileInfo info;
  std::string date, time;
  float fio2 = 0, fico2 = 0, rq = 0;
};

struct FileDataOutcome {
  bool fileChanged = false;          // labels, the file values, the date or the time
  std::vector<std::string> refused;  // the names of the fields kept at their old values
  std::vector<std::string> reasons;  // why each was refused, one sentence each, in that order
};

// A label typed into a 30-character cell: cut or blank-padded, counting characters.
std::string labelCell(std::string_view typed);
// Minutes after midnight of a start time "hh:mm:ss" (hours 00-23, minutes and seconds
// 00-59); nothing for any other text.
std::optional<float> startTimeMinutes(std::string_view text);
// A sample interval: a finite number above 0.
std::optional<float> intervalValue(std::string_view text);
// Any other value: the whole text read as a number (the rule of every field, core/typed_number.h).
std::optional<float> finiteValue(std::string_view text);
// Why a value typed for a parameter of the file (one of the six the window edits) cannot be
// kept: no number, beyond a float, or a value no recording has (a sample interval, flow rate, barometric
// pressure, effective volume or body mass of 0 or less, a flow temperature below absolute
// zero); nothing when it can.
std::optional<std::string> infoValueRefusal(float FileInfo::*value, std::string_view text);

// Applies the fields to the description.
FileDataOutcome applyFileData(const FileDataEntry& entry, FileDescription& d);

// The warning's lines for the refused fields: their names, and why each was refused.
std::vector<std::string> refusedFieldLines(const FileDataOutcome& out);

}  // namespace qv
