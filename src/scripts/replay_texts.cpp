#include "scripts/replay_texts.h"

#include "runtime/numtext.h"
#include "scripts/script_steps.h"

namespace qv {

namespace {

// The notice field of the header holds about 45 characters: a long name keeps its start.
constexpr size_t kNameInNotice = 22;

std::string shortName(const std::string& name) {
  if (name.size() <= kNameInNotice) return name;
  size_t cut = kNameInNotice - 1;
  // Never cut a UTF-8 sequence in two.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut) + "\u2026";
}

}  // namespace

std::vector<std::string> replayStopLines(const ReplayStop& stop) {
  const std::string label = ScriptLabel(stop.code);
  std::vector<std::string> lines;
  lines.push_back("Step" + rt::PSstrLong(stop.step) + (label.empty() ? "" : " (" + label + ")") +
                  " stopped the script on");
  lines.push_back("\"" + stop.file + "\".");
  if (!stop.why.empty()) lines.push_back(stop.why);
  lines.push_back("The steps after it were not run on this file.");
  if (stop.chainEnds) lines.push_back("The script opens no further file.");
  if (stop.stillArmed) {
    lines.push_back("The script stays armed: it runs on the next file opened.");
  } else {
    lines.push_back("The script is no longer armed: files opened from now on");
    lines.push_back("are not replayed until Run Script arms it again.");
  }
  return lines;
}

std::string replayStopNote(int16_t step) { return " Script stopped at step" + rt::PSstrLong(step) + "; not armed"; }

std::string replayProgressText(int16_t step, int ordinal, int total, const std::string& file) {
  std::string text = " Script Running... Step" + rt::PSstrLong(step);
  if (ordinal < 1) return text;
  text += ", file " + std::to_string(ordinal);
  if (total >= ordinal) return text + " of " + std::to_string(total);
  return text + ": " + shortName(file);
}

}  // namespace qv
