#include "datafiles/file_data_values.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/filetable.h"
#include "core/input_limits.h"
#include "core/typed_number.h"
#include "formats/calendar.h"
#include "runtime/utf8.h"

namespace qv {

namespace {

// The file values the window edits: the field's text, the value, its name in a list and in a
// sentence, and what it can be at all.
struct EditedValue {
  FieldText FileDataEntry::*text;
  float FileInfo::*value;
  const char* name;
  const char* noun;
  Limit limit;
};
const EditedValue kEditedValues[] = {
    // every time axis and rate divides by it
    {&FileDataEntry::interval, &FileInfo::interval, "sample interval", "sample interval (seconds)", Limit::AboveZero},
    // every gas-exchange rate multiplies by it
    {&FileDataEntry::flow, &FileInfo::flow, "flow", "flow rate (ml/min)", Limit::AboveZero},
    // the corrections to STP divide by it in kelvin
    {&FileDataEntry::flowTemperature, &FileInfo::flowTemperature, "flow temperature", "flow temperature (°C)",
     Limit::Temperature},
    // the corrections to STP divide by it
    {&FileDataEntry::pressure, &FileInfo::pressure, "B.P.", "barometric pressure (torr)", Limit::AboveZero},
    // the washout correction divides by it
    {&FileDataEntry::effectiveVolume, &FileInfo::effectiveVolume, "effective volume", "effective volume (ml)",
     Limit::AboveZero},
    // every figure per gram divides by it
    {&FileDataEntry::bodyMass, &FileInfo::bodyMass, "mass", "body mass (g)", Limit::AboveZero},
};

const EditedValue* editedValue(float FileInfo::*value) {
  for (const EditedValue& e : kEditedValues)
    if (e.value == value) return &e;
  return nullptr;
}

bool twoDigits(std::string_view s, size_t at, int most) {
  const char a = s[at], b = s[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  return (a - '0') * 10 + (b - '0') <= most;
}

bool sameValue(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void refuse(FileDataOutcome& out, const std::string& name, const std::string& why) {
  out.refused.push_back(name);
  out.reasons.push_back(why);
}

std::string quotedText(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Sets a file value from its edited field, or refuses its text with the reason.
void takeInfoValue(const FileDataEntry& entry, const EditedValue& e, FileInfo& info, FileDataOutcome& out) {
  const FieldText& field = entry.*e.text;
  if (!field.edited()) return;
  if (const std::optional<std::string> why = infoValueRefusal(e.value, field.typed)) refuse(out, e.name, *why);
  else info.*e.value = *finiteValue(field.typed);
}

// Sets a respirometry setting from an edited field, or refuses its text with the reason: an
// incurrent fraction lies within 0-100 %, and an RQ above 0 (the balances divide by it).
void takeSetting(const FieldText& field, float& value, const char* name, const char* noun, Limit limit,
                 FileDataOutcome& out) {
  if (!field.edited()) return;
  const TypedReading r = readTyped(field.typed);
  if (!r.value) refuse(out, name, refusalAbout(noun, r));
  else if (withinLimit(*r.value, limit)) value = float(*r.value);
  else refuse(out, name, outsideLimitText(noun, calculatorNumberText(*r.value), limit));
}

}  // namespace

std::string labelCell(std::string_view typed) { return rt::fitChars(typed, kLabelWidth); }

std::optional<float> startTimeMinutes(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  if (!twoDigits(text, 0, 23) || !twoDigits(text, 3, 59) || !twoDigits(text, 6, 59)) return std::nullopt;
  const std::optional<int32_t> seconds = parseStartTimeSeconds(text);
  if (!seconds) return std::nullopt;
  return float(*seconds / 60.0);
}

std::optional<float> finiteValue(std::string_view text) {
  const std::optional<double> v = typedNumber(text);
  if (!v) return std::nullopt;
  return float(*v);
}

std::optional<float> intervalValue(std::string_view text) {
  if (infoValueRefusal(&FileInfo::interval, text)) return std::nullopt;
  return finiteValue(text);
}

std::optional<std::string> infoValueRefusal(float FileInfo::*value, std::string_view text) {
  const EditedValue* e = editedValue(value);
  if (!e) return std::nullopt;
  const TypedReading r = readTyped(text);
  if (!r.value) return refusalAbout(e->noun, r);
  if (withinLimit(*r.value, e->limit)) return std::nullopt;
  return outsideLimitText(e->noun, calculatorNumberText(*r.value), e->limit);
}

FileDataOutcome applyFileData(const FileDataEntry& entry, FileDescription& d) {
  FileDataOutcome out;
  const FileDescription before = d;
  for (size_t i = 0; i < entry.labels.size() && i < d.labels.size(); ++i)
    if (entry.labels[i].edited()) d.labels[i] = labelCell(entry.labels[i].typed);
  for (const EditedValue& e : kEditedValues) takeInfoValue(entry, e, d.info, out);
  if (entry.time.edited()) {
    if (const std::optional<float> minutes = startTimeMinutes(entry.time.typed)) {
      d.time = entry.time.typed;
      d.info.start = *minutes;
    } else {
      refuse(out, "start time",
             "The start time " + quotedText(entry.time.typed) +
                 " is not hh:mm:ss (hours 00-23, minutes and seconds 00-59).");
    }
  }
  if (entry.date.edited()) {
    // A file may have no date; a date it has is a real one, as the date columns read it.
    if (rt::trimRight(entry.date.typed).empty() || parseStartDate(entry.date.typed)) d.date = entry.date.typed;
    else refuse(out, "start date", "The start date " + quotedText(entry.date.typed) + " is not a date mm-dd-yyyy.");
  }
  takeSetting(entry.fio2, d.fio2, "FiO2", "incurrent O2 (FiO2, %)", Limit::Percent, out);
  takeSetting(entry.fico2, d.fico2, "FiCO2", "incurrent CO2 (FiCO2, %)", Limit::Percent, out);
  takeSetting(entry.rq, d.rq, "RQ", "RQ", Limit::AboveZero, out);
  out.fileChanged = d.labels != before.labels || d.date != before.date || d.time != before.time;
  for (const EditedValue& e : kEditedValues)
    out.fileChanged = out.fileChanged || !sameValue(d.info.*e.value, before.info.*e.value);
  out.fileChanged = out.fileChanged || !sameValue(d.info.start, before.info.start);
  return out;
}

std::vector<std::string> refusedFieldLines(const FileDataOutcome& out) {
  std::string list;
  for (size_t i = 0; i < out.refused.size(); ++i) list += (i ? ", " : "") + out.refused[i];
  std::vector<std::string> lines{"These values were not taken and keep their old values:", list + "."};
  lines.insert(lines.end(), out.reasons.begin(), out.reasons.end());
  return lines;
}

}  // namespace qv
