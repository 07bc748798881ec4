/*
 * Shows the platform's panels for opening a file, saving one, picking a color and alerting, and
 * opens links, returning what the person chose or an empty result when they cancel. Each entry
 * point checks script::active() first: under a script it takes the next recorded answer of the
 * matching RecordKind and shows no panel. After each real panel, qt::restoreUserFocus is called.
 * openUrl reports every non-empty link to the observer set through setUrlObserver before anything
 * else.
 */
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "runtime/panels.h"
#include "runtime/qt/plain_text.h"
#include "runtime/qt/state.h"
#include "runtime/scripted.h"

namespace qv::rt {

namespace {

// The folder a panel starts in: the one asked for while it is there, else the home folder.
QString startFolder(std::string_view folder) {
  const QString asked = QString::fromStdString(std::string(folder));
  // A folder that is empty or not an existing directory falls back to home, so an empty view
  // starts in the home folder.
  return !asked.isEmpty() && QFileInfo(asked).isDir() ? asked : QDir::homePath();
}

}  // namespace

std::optional<std::string> OSpanelOpen(std::string_view prompt, const std::vector<std::string>& extensions,
                                       std::string_view folder) {
  if (script::active()) {
    ScriptRecord r = script::takeAnswer(RecordKind::Open);
    if (r.cancel) return std::nullopt;
    return r.text;
  }
  QString filter;
  if (!extensions.empty()) {
    QStringList pats;
    for (auto& e : extensions) {
      QString x = QString::fromStdString(e);
      pats << "*." + x;
      // Upper- or mixed-case extensions also get a lowercase pattern: "CSV" gives "*.CSV *.csv",
      // while "csv" gives only "*.csv".
      if (x.toLower() != x) pats << "*." + x.toLower();
    }
    // With no extensions the filter stays empty, and the panel offers no data-file filter.
    filter = "Data files (" + pats.join(' ') + ");;All files (*)";
  }
  QString path =
      QFileDialog::getOpenFileName(nullptr, QString::fromStdString(std::string(prompt)), startFolder(folder), filter);
  qt::restoreUserFocus();
  // An empty path is how the panel reports a cancel.
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> OSpanelSave(std::string_view prompt, std::string_view suggestedName) {
  if (script::active()) {
    ScriptRecord r = script::takeAnswer(RecordKind::Save);
    if (r.cancel) return std::nullopt;
    return r.text;
  }
  // The panel asks before it replaces a file that exists (no DontConfirmOverwrite): a name
  // chosen there never writes over a file without the person's word.
  const QFileInfo suggested(QString::fromStdString(std::string(suggestedName)));
  // Only a suggested name containing '/' gives a start folder: "Report.txt" starts in home, while
  // "/tmp/a.txt" starts in "/tmp" if that folder exists.
  const std::string given = suggestedName.find('/') == std::string_view::npos ? "" : suggested.path().toStdString();
  const QString folder = startFolder(given);
  QString path = QFileDialog::getSaveFileName(nullptr, QString::fromStdString(std::string(prompt)),
                                              QDir(folder).filePath(suggested.fileName()), QString(), nullptr,
                                              QFileDialog::Options());
  qt::restoreUserFocus();
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<RGB> pickColor(std::string_view prompt, RGB start) {
  if (script::active()) {
    ScriptRecord r = script::takeAnswer(RecordKind::Color);
    if (r.cancel) return std::nullopt;
    // The recorded components a, b and c are cut to 16 bits each.
    return RGB{uint16_t(r.a), uint16_t(r.b), uint16_t(r.c)};
  }
  // RGB holds 16-bit components, so they go to the dialog without scaling.
  QColor initial = QColor::fromRgba64(start.red, start.green, start.blue);
  QColor chosen = QColorDialog::getColor(initial, nullptr, QString::fromStdString(std::string(prompt)));
  qt::restoreUserFocus();
  // An invalid color is the dialog's cancel.
  if (!chosen.isValid()) return std::nullopt;
  const QRgba64 c = chosen.rgba64();
  return RGB{c.red(), c.green(), c.blue()};
}

int alert(std::string_view title, std::string_view message, const std::vector<std::string>& buttons) {
  // No buttons means one implicit OK button, so the valid answers run from 1 to n.
  const int n = buttons.empty() ? 1 : int(buttons.size());
  if (script::active()) {
    ScriptRecord r = script::takeAnswer(RecordKind::Alert);
    // A scripted answer outside 1..n is reported through script::fail.
    if (r.a < 1 || r.a > n)
      script::fail("alert answered with button " + std::to_string(r.a) + " of " + std::to_string(n));
    return r.a;
  }
  QMessageBox box;
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(QString::fromStdString(std::string(title)));
  box.setText(QString::fromStdString(std::string(message)));
  std::vector<QPushButton*> bs;
  if (buttons.empty()) bs.push_back(box.addButton("OK", QMessageBox::AcceptRole));
  // Given buttons are added in order, so their 1-based position is what alert returns.
  for (auto& b : buttons) bs.push_back(box.addButton(qt::plainText(b), QMessageBox::ActionRole));
  box.exec();
  qt::restoreUserFocus();
  // The result is the 1-based index of the clicked button; a box closed without any match returns
  // 1.
  for (size_t i = 0; i < bs.size(); ++i)
    if (box.clickedButton() == bs[i]) return int(i) + 1;
  return 1;
}

void FBFileErrorAlert() { alert("File error", "The program returned a file error.", {"OK"}); }

namespace {
UrlObserver gUrlObserver;
}  // namespace

void setUrlObserver(UrlObserver observer) { gUrlObserver = std::move(observer); }

bool openUrl(std::string_view url) {
  // An empty link is refused before the observer hears of it.
  if (url.empty()) return false;
  if (gUrlObserver) gUrlObserver(std::string(url));
  // Under a script the link is reported but not opened, and counts as opened.
  if (script::active()) return true;
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(std::string(url))));
}

}  // namespace qv::rt
