// A page that the ordinary drawing calls paint: a window entry without a widget whose
// painter draws on the printer.
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "runtime/atomic_file.h"
#include "runtime/panels.h"
#include "runtime/qt/state.h"
#include "runtime/scripted.h"

namespace qv::rt {

using namespace qt;

QPrinter& sharedPrinter();
void offerPrintFile(QPrinter& printer, const std::string& name);
void renewSharedPrinter();
std::unique_ptr<AtomicFileWriter> printFileWriter(const QPrinter& printer);
bool finishPrintFile(AtomicFileWriter* pdf, bool painted);

namespace {

// The page's entry in the window table lives under this id, where FBRoute creates it and
// CloseLPrint finds and erases it.
constexpr int kPageWindow = -128;
double gScale = 1.0;
std::string gJobName;
// The output window that was current before drawing went to the page, so that FBRoute can return
// to it.
int gWindowBefore = 0;
// The page printed to a file goes to this temporary beside it, renamed over it once ended.
std::unique_ptr<AtomicFileWriter> gPagePdf;
QString gPageFile;

// The printer's file as the person chose it, for the next print dialog to show again.
void putBackPageFile() {
  if (gPagePdf) sharedPrinter().setOutputFileName(gPageFile);
}
}  // namespace

// A zero or negative scale falls back to 1.0, which keeps drawnPageRect from dividing by zero or
// going negative.
void setPageScale(double scale) { gScale = scale > 0 ? scale : 1.0; }

void SetPrintJobName(const std::string& name) { gJobName = name; }

bool FBPrintDialogRuntime() {
  QPrinter& printer = sharedPrinter();
  printer.setDocName(QString::fromStdString(gJobName));
  printer.setCreator(QStringLiteral("Quorvelant"));
  // Under scripted input a Print record stands in for the dialog: a cancel ends the print,
  // otherwise the page goes as PDF to the record's path, if that path is allowed.
  if (script::active()) {
    const ScriptRecord r = script::takeAnswer(RecordKind::Print);
    if (r.cancel) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(r.text));
    return printFileAllowed(r.text);
  }
  offerPrintFile(printer, gJobName.empty() ? "Image" : gJobName);
  QPrintDialog dialog(&printer);
  dialog.setWindowTitle(QString::fromStdString(gJobName));
  const bool accepted = dialog.exec() == QDialog::Accepted;
  restoreUserFocus();
  // A printer other than a PDF file is taken as accepted; a PDF file counts only if its path is
  // allowed.
  return accepted && (printer.outputFormat() != QPrinter::PdfFormat ||
                      printFileAllowed(printer.outputFileName().toStdString()));
}

void printNextPageTo(const std::string& path) {
  QPrinter& printer = sharedPrinter();
  printer.setDocName(QString::fromStdString(gJobName));
  printer.setCreator(QStringLiteral("Quorvelant"));
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
}

void FBRoute(int route) {
  if (route == 128) {
    // The page is created once: routing to it again while it is open only makes it current.
    if (!findWindow(kPageWindow)) {
      auto w = std::make_unique<Window>();
      w->id = kPageWindow;
      w->painter = std::make_unique<QPainter>();
      QPrinter& printer = sharedPrinter();
      gPagePdf = printFileWriter(printer);
      gPageFile = printer.outputFileName();
      // A writer that failed leaves no page and the output unchanged, so CloseLPrint later finds
      // no page and returns false.
      if (gPagePdf && gPagePdf->failed()) {
        gPagePdf.reset();
        return;
      }
      if (gPagePdf) printer.setOutputFileName(QString::fromStdString(gPagePdf->temporary()));
      if (!w->painter->begin(&printer)) {
        putBackPageFile();
        gPagePdf.reset();
        // Begun without a destination, the page leaves the printer unable to take the next one.
        renewSharedPrinter();
        return;
      }
      // Printer dots per inch over 72 points per inch turns one unit into one point times the
      // scale: at 600 dpi and scale 2, k is about 16.7.
      const double k = printer.resolution() / 72.0 * gScale;
      w->painter->scale(k, k);
      w->pen.fore = {0, 0, 0};
      S().windows[kPageWindow] = std::move(w);
    }
    // A second route to the open page must not save the page itself as the window to go back to.
    if (S().output != kPageWindow) gWindowBefore = S().output;
    S().output = kPageWindow;
  } else if (S().output == kPageWindow) {
    // If that window closed meanwhile, output falls back to window 0.
    S().output = findWindow(gWindowBefore) ? gWindowBefore : 0;
  }
}

bool CloseLPrint() {
  FBRoute(0);
  Window* w = findWindow(kPageWindow);
  if (!w) return false;
  pageFinished(kPageWindow);
  bool ok = w->painter && w->painter->end();
  S().windows.erase(kPageWindow);
  putBackPageFile();
  // The painted result is handed on even without a writer, which is the case when the output is
  // not a PDF file.
  ok = finishPrintFile(gPagePdf.get(), ok);
  gPagePdf.reset();
  return ok;
}

Rect drawnPageRect() {
  QPrinter& printer = sharedPrinter();
  const QRectF r = printer.pageLayout().paintRectPoints();
  // The paint rect in points is divided by the scale: 540 points wide at scale 2 gives 270 units.
  return {0, 0, int(r.width() / gScale), int(r.height() / gScale)};
}

}  // namespace qv::rt
