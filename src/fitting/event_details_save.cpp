// The details file's panel and writing: the text itself is eventDetailsText's.
#include <ctime>
#include <optional>
#include <string>

#include "core/destinations.h"
#include "core/filetable.h"
#include "core/popups.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "core/output_state.h"
#include "core/warning.h"
#include "fitting/event_count.h"
#include "fitting/event_details.h"
#include "fitting/event_window.h"
#include "plot/plot_state.h"
#include "runtime/clock.h"
#include "runtime/files.h"
#include "runtime/menus.h"
#include "runtime/numtext.h"
#include "runtime/panels.h"
#include "runtime/utf8.h"
#include "stats/analysis_window.h"

namespace qv {

// Numbered from 1, the five choices line up with eventRateUnit's items: "no rate" falls to its
// default and "per day" is 5.
void RateUnitPopup() {
  beginPopup(kRateMenu);
  rt::menuSetItems(kRateMenu, 1, "no rate;per second;per minute;per hour;per day");
}

// A cancelled choice writes nothing. The minimum duration is applied only when useMinimum is set,
// and the file is tab-delimited for Excel and comma-delimited otherwise.
void SaveEventCountDetails(float lower, float upper, int32_t first, int32_t last, bool useMinimum,
                           float minimumSeconds, int item) {
  const int f = TheFileInUse;
  const auto v = analysisSamples(f, ch);
  if (v.empty()) return;
  const bool excel = UseExcelFormat != 0;
  const std::optional<std::string> path =
      ChooseFileToWrite("Save event count details to:", excel ? "Event Count Results.xls" : "Event Count Results.csv");
  if (!path || path->empty()) {
    if (prefsArray[kPrefSoundLevel]) PlaySound("downvip.mp3");
    return;
  }
  EventFileFacts facts;
  facts.fileName = FileName[f];
  facts.nCases = nCases[f];
  facts.nChannels = nChannels[f];
  facts.today = rt::localClockText("%m/%d/%y");
  facts.interval = recording(f).info.interval;
  facts.channel = ch;
  facts.label = rt::trimRight(RetrieveLabel(ch));
  facts.first = first;
  facts.last = last;
  facts.upper = upper;
  facts.lower = lower;
  facts.startTime = StartTime[f];
  facts.delimiter = excel ? '\t' : ',';
  facts.digits = rt::gFBFloatMaxDigits;
  facts.rateItem = item;
  // countEvents times only runs lasting longer than the minimum, and raising it by 1.0001 keeps
  // out a run at the minimum itself. With a 2 s minimum and a 0.5 s interval, a 4-case run of 2.0
  // s is not over 2.0002, so it is not timed.
  const double m = useMinimum ? double(minimumSeconds) * 1.0001 : 0.0;
  const EventCount c = countEvents(v, first, last, upper, lower, facts.interval, m);
  // The reference stays valid as long as c, which outlives the text built from it.
  const std::vector<TimedEvent>& events = eventsInCaseOrder(c);
  const std::string text = eventDetailsText(v, events, facts);
  std::string why;
  // On failure the reason given by the write is shown, or a general one if it is empty.
  if (!rt::writeFileAtomic(*path, text.data(), text.size(), &why)) {
    Warn(kWarningWindow, "Not saved: ", {"The event details could not be written as", rt::fileNameOf(*path) + ":",
                               why.empty() ? "the disk refused it." : why});
    return;
  }
  if (prefsArray[kPrefSoundLevel]) EndBeep();
}

}  // namespace qv
