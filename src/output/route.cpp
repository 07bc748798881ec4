// The output route: opening a destination, writing into it, closing it and printing the
// spool file.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/destinations.h"
#include "core/command_table.h"
#include "core/filetable.h"
#include "core/help.h"
#include "core/kit.h"
#include "plot/label_strip.h"
#include "core/menu_state.h"
#include "core/prefs.h"
#include "core/sounds.h"
#include "core/warning.h"
#include "output/file_headers.h"
#include "output/output.h"
#include "output/printed_text.h"
#include "core/route_state.h"
#include "output/route_texts.h"
#include "plot/plot.h"
#include "runtime/app.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/menus.h"
#include "runtime/panels.h"
#include "runtime/utf8.h"
#include "runtime/windows.h"

namespace qv {

namespace {

constexpr int kRouteHelp = 203;
constexpr int kOutputAlertWindow = kWarningWindow;
constexpr int kDataBarField = 54;
constexpr size_t kResultsNameChars = 51;

int16_t gTextRoute = kRouteNone;

// The file whose header the route's last reports stand under: a report of another file (a
// replay that went on to the next file) gets that file's header first. A slot holds another file
// once it has been closed since.
struct HeaderFile {
  int slot = -1;
  uint32_t closings = 0;
  bool is(int f) const { return f >= 0 && f < kSlots && slot == f && closings == SlotClosings[f]; }
};
HeaderFile gHeaderFile;
// The printed header of the spool names the file its first reports are of, and is kept as that
// file was when the route opened, for when it is closed before the print.
HeaderFile gSpoolFirst;
FileHeaderInfo gSpoolFirstFile;

HeaderFile headerFileOf(int f) { return f >= 0 && f < kSlots ? HeaderFile{f, SlotClosings[f]} : HeaderFile{}; }

void spoolStartsWith(int f) {
  gHeaderFile = gSpoolFirst = headerFileOf(f);
  gSpoolFirstFile = slotIsOpen(f) ? fileHeaderInfo(f) : FileHeaderInfo{};
}

bool isRoute(int r) { return r == kRouteTextFile || r == kRouteSpreadsheet || r == kRoutePrinter; }
bool slotInUse(int f) { return f >= 0 && f < kMaxOpenFiles; }
int plotWindow(int f) { return 1000 + f; }

void routeWarning(const std::vector<std::string>& lines) {
  WarningSpec s;
  s.window = kOutputAlertWindow;
  s.title = "Output Port Alert";
  s.lines = lines;
  ShowWarning(s);
}

void writeToTextRoute(std::string_view text) { rt::writeToFile(gTextRoute, text); }

// A spool that still holds reports (a run that ended with the printer route open, a print
// that was cancelled) is emptied only when the user says so; closing the question keeps it.
bool keepEarlierReports() {
  const std::string path = spoolFilePath();
  if (!rt::fileExists(path) || rt::fileSize(path) == 0) return false;
  return rt::alert("Printer File", "The printer file still holds results that were not printed.",
                   {"Keep Them", "Empty It"}) != 2;
}

// The printer route of another instance of the program holds the spool: its reports are kept,
// these go after them (said, when the person asked for the spool emptied).
bool openSpoolFile() {
  if (!rt::makeFolders(rt::userDataDir())) return false;
  const bool holding = rt::fileSize(spoolFilePath()) > 0;
  const bool keep = keepEarlierReports();
  // The person said what happens to what it holds: emptied, however lately it was written.
  rt::OutputOpening opening = rt::openOutputFile(kRoutePrinter, spoolFilePath(), keep, true);
  if (opening == rt::OutputOpening::InUse) {
    opening = rt::openOutputFile(kRoutePrinter, spoolFilePath(), true);
    if (holding && !keep && opening == rt::OutputOpening::Opened)
      routeWarning({"The printer file was not emptied: another window of the program",
                    "(another instance of it) is sending its results there now.",
                    "These results go after the ones it holds, and print with them."});
  }
  return opening == rt::OutputOpening::Opened;
}

bool isResultsFileRoute(int r) { return r == kRouteTextFile || r == kRouteSpreadsheet; }

std::string panelPrompt(int16_t route) {
  return route == kRouteTextFile ? "Save Results File As..." : "Save Spreadsheet As...";
}

// The route's file opened at `path`: a new or emptied file gets the route's head (the
// spreadsheet's header row, the text file's header block), on the disk with it, since a disk
// that refuses it would refuse every report too; appended to, the reports start on a line of
// their own. InUse (nothing said, the file as it was) when it is to be emptied and another
// instance of the program writes its reports there, WrittenLately when somebody else wrote to it
// within the hour (`emptyLately` empties it all the same); Failed when it could not be had (the
// person told why).
rt::OutputOpening startRouteFile(int16_t route, int f, const std::string& path, bool append, bool emptyLately = false) {
  const bool fresh = !append || !rt::fileExists(path) || rt::fileSize(path) == 0;
  const bool lineEnded = fresh || rt::fileEndsInLineEnd(path);
  const rt::OutputOpening opening = rt::openOutputFile(route, path, append, emptyLately);
  if ((opening == rt::OutputOpening::InUse || opening == rt::OutputOpening::WrittenLately) && !append) return opening;
  if (opening != rt::OutputOpening::Opened) {
    const std::string why = opening == rt::OutputOpening::InUse ? "another program keeps it locked" : std::strerror(errno);
    routeWarning({"The results file could not be created:", rt::fileNameOf(path), why + ".",
                  "Choose another folder or name in \"Send Results To:\"."});
    return rt::OutputOpening::Failed;
  }
  const std::string head =
      !fresh ? (lineEnded ? std::string() : std::string("\n"))
             : route == kRouteSpreadsheet ? SpreadsheetHeaderRow() : TextResultsHeader(int16_t(f));
  std::string why;
  if (!head.empty() && !rt::writeToFile(route, head, &why, true)) {
    rt::closeFile(route);
    routeWarning({"The results file could not be written:", path, why + ".",
                  "Choose another folder or name in \"Send Results To:\"."});
    return rt::OutputOpening::Failed;
  }
  ResultsFileName = rt::leftChars(rt::fileNameOf(path), kResultsNameChars);
  // Reports appended after what the file held name their file first.
  gHeaderFile = fresh && route == kRouteTextFile ? headerFileOf(f) : HeaderFile{};
  // The next result begins a line of its own in this file.
  if (route == kRouteSpreadsheet) {
    NResultsPrinted = 0;
    TabFileDATABAR();
  }
  return rt::OutputOpening::Opened;
}

// Why the results may not go to `path` (said in the route's warning): emptied, a file kept from
// writing (raw data, a finished table) or the recording open in a window would be lost.
bool refusedAsResultsFile(const std::string& path) {
  if (rt::isWriteProtected(path)) {
    routeWarning({QuotedName(path) + " is protected from writing: the results would replace it.",
                  "Choose another folder or name in \"Send Results To:\"."});
    return true;
  }
  return RefusedAsOpenRecording(path, "Output Port Alert", "Caution: ", "the results",
                                "Choose another folder or name in \"Send Results To:\".");
}

// A results file another instance of the program is writing its reports to is not emptied: the
// person is asked whether these results go after them.
bool appendToAnotherInstancesFile(const std::string& path) {
  WarningSpec s;
  s.window = kOutputAlertWindow;
  s.title = "Output Port Alert";
  s.heading = "Results file in use: ";
  s.lines = {QuotedName(path) + " is receiving the results of another window of the program.",
             "Append puts these results after its reports; nothing of them is lost.",
             "Send the results there too?"};
  s.lastLineRed = true;
  s.buttons = {"Append", "Cancel"};
  return ShowWarning(s) == 1;
}

// A results file somebody other than this instance wrote to within the hour (an instance on
// another computer whose list is not seen here may be writing its results there): the person
// says whether these results go after what it holds (1), replace it (2), or go nowhere (0).
int askAboutFileWrittenLately(const std::string& path) {
  const rt::FileIdentity id = rt::fileIdentityOf(path);
  WarningSpec s;
  s.window = kOutputAlertWindow;
  s.title = "Output Port Alert";
  s.heading = "Results file in use? ";
  const std::time_t at = std::time_t(id.modifiedSeconds);
  std::tm local{};
  localtime_r(&at, &local);
  char when[16];
  std::strftime(when, sizeof when, "%H:%M", &local);
  s.lines = {QuotedName(path) + " was written to at " + when + ", within the hour, and not by this window:",
             "the program on another computer, or another program, may be sending its results there.",
             "Append puts these results after what it holds; Replace empties it first.",
             "Send the results there?"};
  s.lastLineRed = true;
  s.buttons = {"Append", "Replace", "Cancel"};
  const int answer = ShowWarning(s);
  return answer == 3 ? 0 : answer;
}

// The results file the person named, made the route's: refused when it would lose what it holds,
// emptied unless another instance writes its reports there (then appended to when the person says
// so), or somebody wrote to it lately (then as the person says). True when it is open.
bool startChosenResultsFile(int16_t route, int f, const std::string& path) {
  if (refusedAsResultsFile(path)) return false;
  const rt::OutputOpening opening = startRouteFile(route, f, path, false);
  if (opening == rt::OutputOpening::WrittenLately) {
    const int answer = askAboutFileWrittenLately(path);
    return answer != 0 && startRouteFile(route, f, path, answer == 1, true) == rt::OutputOpening::Opened;
  }
  if (opening != rt::OutputOpening::InUse) return opening == rt::OutputOpening::Opened;
  return appendToAnotherInstancesFile(path) && startRouteFile(route, f, path, true) == rt::OutputOpening::Opened;
}

// Routes 4 and 5: options (route 5), the save panel and the new file. True when it is open.
bool openResultsFile(int16_t route, int f) {
  std::string proposed = (slotInUse(f) ? FileName[f] : std::string()) + " results";
  HideTheToolBar();
  if (route == kRouteSpreadsheet && !SpreadsheetOutputOptions(proposed)) return false;
  const auto path = SavePanelIn(panelPrompt(route), proposed, PanelFor::Recording);
  if (!path) {
    downvip();
    return false;
  }
  wsst();
  return startChosenResultsFile(route, f, *path);
}

// Said when the route's path no longer names the file the route writes.
std::vector<std::string> replacedLines(const std::string& path, bool there) {
  const std::string name = QuotedName(path);
  if (there)
    return {name + " is no longer the file the results go to:",
            "another file was put in its place (an editor that saved it, another program).",
            "The reports written before went to the file it replaced."};
  return {name + " was removed or renamed:", "the reports written before went to it."};
}

// The Send Results To: items, one a route.
constexpr Cmd kRouteItems[] = {Cmd::ResultsToPrinter, Cmd::ResultsToSpreadsheet, Cmd::ResultsToTextFile};

void setClosedRouteMenus() {
  for (Cmd c : kRouteItems) FBMenu(c, 1);
  FBSubmenu(kSendResultsMenu, 1);
  FBMenu(Cmd::OutputResults, 0);
  FBMenu(Cmd::PrintAndClose, 0);
}

// The command of each route's item.
Cmd routeItem(int16_t route) {
  return route == kRoutePrinter ? Cmd::ResultsToPrinter : route == kRouteSpreadsheet ? Cmd::ResultsToSpreadsheet
                                                                                       : Cmd::ResultsToTextFile;
}

// No second destination can be chosen while one is open: choosing one again would empty the
// file that holds the reports written so far.
void setOpenRouteMenus(int16_t route, int f) {
  for (Cmd c : kRouteItems) FBMenu(c, c == routeItem(route) ? 2 : 0);
  FBSubmenu(kSendResultsMenu, 0);
  FBMenu(Cmd::OutputResults, slotInUse(f) && nCases[f] > 0 ? 1 : 0);
  FBMenu(Cmd::PrintAndClose, 1);
}

std::vector<rt::PrintLine> toPrintLines(const std::vector<PrintedLine>& doc) {
  std::vector<rt::PrintLine> lines;
  lines.reserve(doc.size());
  for (const PrintedLine& line : doc) {
    rt::PrintLine& out = lines.emplace_back();
    for (const PrintedRun& run : line) out.push_back({run.text, run.bold, run.column});
  }
  return lines;
}

// The header printed above the spool: that of the file its first reports are of, as it stands
// now while that file is open.
std::vector<PrintedLine> spoolHeader() {
  const int first = gSpoolFirst.slot;
  return gSpoolFirst.is(first) && slotIsOpen(first) ? PrintedSpoolHeader(int16_t(first))
                                                    : printedSpoolHeader(gSpoolFirstFile);
}

// The page set-up, the print dialog, then the header and every spooled line.
void printSpoolFile(int f) {
  ThisFileName = slotInUse(f) ? FileName[f] : std::string();
  rt::FileIdentity read;
  const auto bytes = rt::readWholeFile(spoolFilePath(), uint64_t(1) << 34, &read);
  PortForResultsOutput = kRouteNone;
  if (!bytes) {
    routeWarning({"The printer file could not be read:", spoolFilePath()});
  } else if (rt::pageSetup()) {
    const std::string_view spool(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const auto lines = toPrintLines(spoolDocument(spoolHeader(), spool));
    rt::setCursor(rt::Cursor::Wait);
    const rt::PrintOutcome printed =
        rt::printTextDocument(ThisFileName.empty() ? "Results" : ThisFileName, lines, 1, 10);
    rt::setCursor(rt::Cursor::Arrow);
    if (printed == rt::PrintOutcome::Failed)
      routeWarning(withPrintFailure({"The results could not be printed.", "They are kept in the printer file:", spoolFilePath()}));
    // What was printed is done with: kept, it would be asked about and printed again with the next
    // report. Another instance's reports spooled since, or its route still writing there, keep it:
    // a report may be printed twice, none is lost.
    if (printed == rt::PrintOutcome::Printed) rt::emptyFileIfUnchanged(spoolFilePath(), read);
  }
  if (slotInUse(f) && rt::windowExists(plotWindow(f))) rt::bringWindowForward(plotWindow(f));
  wssst();
}

}  // namespace

std::string spoolFilePath() { return rt::userDataDir() + "/printfile"; }

bool RouteIsOpen() { return isRoute(PortForResultsOutput) && rt::isFileOpen(PortForResultsOutput); }

void SetRouteMenus() {
  if (RouteIsOpen()) setOpenRouteMenus(PortForResultsOutput, TheFileInUse);
  else setClosedRouteMenus();
}

int16_t OPEN_OUTPUT_PORT() {
  const int f = TheFileInUse;
  const int16_t route = PortForResultsOutput;
  // The route's file is open already and holds the reports written since: opening it again
  // would empty it.
  if (isRoute(route) && rt::isFileOpen(route)) return 1;
  HelpSubject = kRouteHelp;
  AnalysisCode = 0;
  ThisFileName = slotInUse(f) ? FileName[f] : std::string();

  if (route == kRoutePrinter) {
    if (openSpoolFile()) {
      spoolStartsWith(f);
      bup();
      return 1;
    }
    // Reports sent to a route whose file never opened would vanish without a word.
    PortForResultsOutput = kRouteNone;
    routeWarning({"The printer file could not be made in", rt::userDataDir(), "Results will not be sent to the printer."});
    return 0;
  }

  const bool opened = isRoute(route) && openResultsFile(route, f);
  if (!opened) PortForResultsOutput = kRouteNone;
  if (slotInUse(f) && nCases[f] > 0 && FileSHORTS[f][kViewModeWord] != 2) {
    rt::closeWindow(4);
    if (rt::windowExists(plotWindow(f))) rt::bringWindowForward(plotWindow(f));
  }
  return opened ? 1 : 0;
}

bool FollowRouteFile() {
  const int16_t route = PortForResultsOutput;
  if (!isResultsFileRoute(route) || !rt::isFileOpen(route) || rt::outputFileStillAtPath(route)) return true;
  const std::string path = rt::openFilePath(route);
  const int f = TheFileInUse;
  for (;;) {
    const bool there = rt::fileExists(path);
    WarningSpec s;
    s.window = kOutputAlertWindow;
    s.title = "Output Port Alert";
    s.heading = there ? "Results file replaced: " : "Results file gone: ";
    s.lines = replacedLines(path, there);
    s.lines.push_back("Where should this report and the next go?");
    s.lastLineRed = true;
    s.buttons = {there ? "Append There" : "Make It Again", "Elsewhere...", "Stop"};
    const int answer = ShowWarning(s);
    // The file now there may be a recording saved over the results file's name and open in a window.
    if (answer == 1 && !refusedAsResultsFile(path) && startRouteFile(route, f, path, true) == rt::OutputOpening::Opened)
      return true;
    if (answer == 2) {
      const auto other = SavePanelIn(panelPrompt(route), rt::fileNameOf(path), PanelFor::Recording);
      if (other && !other->empty() && startChosenResultsFile(route, f, *other)) return true;
    }
    if (answer == 3 || answer == 0) break;
  }
  rt::closeFile(route);
  SendTextToPrinter();
  routeWarning({"This report was not written, and the destination is closed.",
                "Choose one again in \"Send Results To:\"."});
  return false;
}

void SendTextToPrinter() {
  const int f = TheFileInUse;
  const int16_t route = PortForResultsOutput;
  setClosedRouteMenus();
  FBRoute(kRouteNone);
  // Replaced or removed after the last report: the reports may not be where the person looks.
  if (isResultsFileRoute(route) && rt::isFileOpen(route) && !rt::outputFileStillAtPath(route)) {
    const std::string path = rt::openFilePath(route);
    std::vector<std::string> lines = replacedLines(path, rt::fileExists(path));
    lines.push_back("The file now at that path may not hold them.");
    routeWarning(lines);
  }
  if (isRoute(route) && !rt::closeFile(route)) {
    routeWarning({"Some results could not be written to", route == kRoutePrinter ? spoolFilePath() : ResultsFileName,
                  "The file may be incomplete."});
  }
  if (route == kRoutePrinter) printSpoolFile(f);
  wsst();
  PortForResultsOutput = kRouteNone;
  Nresults = 0;
  if (slotInUse(f) && rt::controlExistsIn(plotWindow(f), kDataBarField))
    rt::setEditTextIn(plotWindow(f), kDataBarField, "");
}

void FBRoute(int16_t route) {
  gTextRoute = isRoute(route) ? route : kRouteNone;
  setTextOutputRoute(gTextRoute != kRouteNone ? writeToTextRoute : nullptr);
}

bool writeReportToRoute(std::string_view report, std::string* why) {
  const int f = TheFileInUse;
  const int16_t route = PortForResultsOutput;
  const bool headed = route == kRouteTextFile || route == kRoutePrinter;
  if (!headed || gHeaderFile.is(f) || !slotIsOpen(f)) return writeToRoute(report, why);
  // A spool begun with no file open prints the header of the file of its first report.
  if (route == kRoutePrinter && gSpoolFirst.slot < 0) {
    if (!writeToRoute(report, why)) return false;
    spoolStartsWith(f);
    return true;
  }
  // The spool's lines are printed as they stand: its header is the printed one, as plain text.
  std::string text =
      route == kRouteTextFile ? TextResultsHeader(int16_t(f)) : "\n" + printedText(PrintedSpoolHeader(int16_t(f)));
  text += report;
  if (!writeToRoute(text, why)) return false;
  gHeaderFile = headerFileOf(f);
  return true;
}

bool writeToRoute(std::string_view text, std::string* why) {
  if (!isRoute(PortForResultsOutput)) return false;
  // Each report is on the disk before the next is asked for: a power cut keeps every one made.
  return rt::writeToFile(PortForResultsOutput, text, why, true);
}

}  // namespace qv
