// Documents handed over by the desktop: file arguments at start-up and documents a second
// start of the program passes to the running one. Each is detected as File > Open detects a file
// (the formats' rows); a document no row takes is skipped and named.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/event_state.h"
#include "core/filetable.h"
#include "core/shell_hooks.h"
#include "datafiles/datafiles.h"
#include "formats/format_detect.h"
#include "datafiles/load_windows.h"
#include "datafiles/open_road.h"
#include "core/open_rules.h"
#include "core/warning.h"
#include "runtime/files.h"
#include "runtime/events.h"

namespace qv {

namespace {

constexpr size_t kHeadBytes = 512;

std::vector<std::string> gPending;
bool gOpening = false;

// Documents are opened where the program waits for the user's next command (the main loop,
// start-up); one handed over while a command runs (a tool window, or a command whose bars and
// drawing let the desktop's notices through) waits until the command has returned. So does
// one handed over while a file loads, which the pumps of its loading window, bars and
// drawing deliver: the load owns the file in use, its slot and slot 21 until it ends, and a
// document opened inside it would take them over (the load would set up the document's slot
// as its own and leave its own file without a window, under the document's name).
bool atTopLevel() {
  if (LoadUnderWay() || CommandsUnderWay > 0) return false;
  const rt::Handler menu = rt::handler(rt::Vector::Menu);
  return menu == nullptr || menu == hooks::mainMenuHandler || menu == hooks::startupMenuHandler;
}

std::vector<uint8_t> fileHead(const std::string& path) {
  std::vector<uint8_t> head(kHeadBytes);
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
  head.resize(size_t(in.gcount()));
  return head;
}

// The document is detected as every road detects a file (formats/format_detect.h); the open road
// reads it with the reader of the format found.
void openDocument(const std::string& path) {
  const std::vector<uint8_t> head = fileHead(path);
  if (!handedOverFormat(head)) {
    FileHasBeenClicked = 0;
    // A double-click that does nothing visible leaves the user guessing: say which file and why.
    Warn(kWarningWindow, "Not opened: ", handedOverRefusal(rt::fileNameOf(path), head, rt::fileExists(path)));
    return;
  }
  TypeOfFile = kOpenNone;
  FileHasBeenClicked = 1;
  FileIconWasClicked = 1;
  CLICKEDDataFileCFURL = path;
  GetClickedFile();
  MergeThisFile = 0;
  CLICKEDDataFileCFURL.clear();
}

}  // namespace

int16_t GetClickedFile() {
  const int16_t result = LoadIntoNewSlot(1);
  TypeOfFile = kOpenNone;
  FileIconWasClicked = 0;
  return result;
}

void MyFinderInfo() {
  const std::vector<std::string>& docs = rt::documentPaths();
  gPending.insert(gPending.end(), docs.begin(), docs.end());
  if (gOpening || !atTopLevel()) {
    FileHasBeenClicked = 1;
    FileIconWasClicked = 1;
    return;
  }
  OpenHandedOverDocuments();
}

bool DocumentsWaiting() { return !gPending.empty(); }

void OpenHandedOverDocuments() {
  if (gOpening) return;
  gOpening = true;
  std::vector<std::string> docs;
  docs.swap(gPending);
  size_t room = size_t(documentsRoom(openFileCount()));
  if (docs.size() > room) {
    TooManyFiles(int16_t(std::min<size_t>(docs.size() - room, 32767)));
    // Files the user closed in the chooser make room for more of the documents.
    room = size_t(documentsRoom(openFileCount()));
  }
  if (docs.size() > room) docs.resize(room);
  for (const std::string& path : docs) {
    if (gQuitPending) break;
    openDocument(path);
  }
  keepFileKeptForLoad();
  FileHasBeenClicked = 0;
  FileIconWasClicked = 0;
  gOpening = false;
  // Documents handed over while these were opened wait for the main loop.
  if (!gPending.empty()) FileHasBeenClicked = FileIconWasClicked = 1;
  rt::FlushEvents();
}

}  // namespace qv
