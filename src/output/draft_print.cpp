// "Output Results" and the "P" key of the analysis windows: the report of the last analysis
// into the open route, the busy icon, and the count of results on the plot window.
#include <string>

#include "core/filetable.h"
#include "core/kit.h"
#include "core/menu_state.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "output/commands.h"
#include "output/output.h"
#include "output/report_writer.h"
#include "plot/results_count.h"
#include "core/route_state.h"
#include "output/route_texts.h"
#include "plot/plot_state.h"
#include "runtime/files.h"
#include "runtime/numtext.h"
#include "runtime/windows.h"

namespace qv {

namespace {

bool slotInUse(int f) { return f >= 0 && f < kMaxOpenFiles; }

// Said at once, with what the file holds: the count on the plot window stays the count of
// reports in the file, which the failed one never reached.
void writeFailed(int16_t code, const std::string& why) {
  const std::string path = rt::openFilePath(PortForResultsOutput);
  WarningSpec s;
  s.window = kWarningWindow;
  s.title = "Output Port Alert";
  s.heading = "Not saved: ";
  s.lines = {"The " + reportTitle(code) + " report could not be written to",
             (path.empty() ? ResultsFileName : path) + ":", why + ".",
             "The file holds the" + rt::PSstrLong(Nresults) + " results counted before it."};
  ShowWarning(s);
}

class KeepOutputWindow {
 public:
  KeepOutputWindow() : saved_(rt::outputWindow()) {}
  ~KeepOutputWindow() {
    if (saved_ && rt::windowExists(saved_)) rt::setOutputWindow(saved_);
  }
  KeepOutputWindow(const KeepOutputWindow&) = delete;
  KeepOutputWindow& operator=(const KeepOutputWindow&) = delete;

 private:
  int saved_;
};

}  // namespace

bool DRAFTPRINT(std::string_view text) {
  if (!hasReport(AnalysisCode)) return true;
  // A results file replaced or removed under the route is said before this report is made, so
  // that it goes, whole and with its line's notes, where the person chooses.
  if (!FollowRouteFile()) return false;
  KeepOutputWindow keep;
  const int f = TheFileInUse;
  ThisFileName = slotInUse(f) ? FileName[f] : std::string();
  ReportInputs in = publishedReportInputs(f, ch);
  in.significantFigures = SignificantFigures;
  const SpreadsheetOptions options = currentSpreadsheetOptions();
  const SpreadsheetLine line{NMultipleResults, NResultsPrinted};
  const bool statisticsOfNothing = reportsNothing(in);
  if (PortForResultsOutput == kRouteSpreadsheet && !statisticsOfNothing &&
      spreadsheetRowWantsNotes(in.AnalysisCode, options, line))
    TabFileComments();

  const DraftPrintOutcome out = draftPrint(in, PortForResultsOutput, text, options, line, Nresults, ScreenWidth,
                                           {note1, note2});
  if (out.noValidCases) {
    // The statistics block says "no valid cases"; there is no result to write.
    bzot();
    return true;
  }
  if (!out.reported) return true;
  if (out.noDestination) {
    NoOutputPortAlert();
    return true;
  }
  if (out.icon == ReportIcon::Disk) DRAWDISK(text);
  else if (out.icon == ReportIcon::Page) DRAWPAGE();
  std::string why;
  if (!out.text.empty() && !writeReportToRoute(out.text, &why)) {
    writeFailed(in.AnalysisCode, why);
    return false;
  }
  // A line left open for more results is ended when the file closes, whenever that is: the
  // file's last line then has its line end as every other one.
  if (PortForResultsOutput == kRouteSpreadsheet && !out.text.empty())
    rt::setClosingText(PortForResultsOutput, out.lineOpen ? "\n" : "");
  EndBeep();
  Nresults = out.count.Nresults;
  NResultsPrinted = out.NResultsPrinted;
  if (!out.count.field18.empty()) showResultsCount(out.count.field18);
  return true;
}

}  // namespace qv
