#include "datafiles/save_target.h"

#include <ctime>

#include "core/filetable.h"
#include "core/warning.h"
#include "plot/draw_support.h"
#include "runtime/files.h"

namespace qv {

namespace {

constexpr int kWarningWindow = 1166;

std::string quoted(const std::string& path) { return "\"" + rt::fileNameOf(path) + "\""; }

std::string whenWritten(const rt::FileIdentity& id) {
  const std::time_t t = std::time_t(id.modifiedSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[40];
  std::strftime(text, sizeof text, "%H:%M:%S on %Y-%m-%d", &local);
  return text;
}

std::string bytesText(uint64_t n) { return plot::caseCountText((long long)n) + " bytes"; }

std::string modeText(const std::string& path) {
  const unsigned mode = rt::fileModeOf(path);
  std::string text;
  for (int shift = 6; shift >= 0; shift -= 3) {
    text += (mode >> shift) & 4 ? 'r' : '-';
    text += (mode >> shift) & 2 ? 'w' : '-';
    text += (mode >> shift) & 1 ? 'x' : '-';
  }
  return text;
}

// The slot's own file: the place it was read from or last saved at.
bool isSlotFile(int16_t f, const std::string& path) {
  const std::string& own = CFURLarrayMain[f];
  return !own.empty() && (own == path || rt::sameFile(own, path));
}

ReplaceAnswer ask(const std::string& heading, std::vector<std::string> lines, const std::string& replace,
                  int defaultButton) {
  WarningSpec w;
  w.window = kWarningWindow;
  w.title = "Save";
  w.heading = heading;
  w.lines = std::move(lines);
  w.lastLineRed = true;
  w.buttons = {replace, "Save As...", "Cancel"};
  w.defaultButton = defaultButton;
  switch (ShowWarning(w)) {
    case 1: return ReplaceAnswer::Replace;
    case 2: return ReplaceAnswer::SaveAs;
    default: return ReplaceAnswer::Cancel;
  }
}

ReplaceAnswer askAbout(DiskFinding finding, int16_t f, const std::string& path) {
  const rt::FileIdentity now = rt::fileIdentityOf(path), then = SlotFileOnDisk[f].identity;
  switch (finding) {
    case DiskFinding::ChangedSinceRead:
      return ask("Changed on the disk: ",
                 {quoted(path) + " has changed since this window read it:",
                  "written at " + whenWritten(now) + ", " + bytesText(now.size) + " (" + bytesText(then.size) +
                      " when read).",
                  "Another program, or the program in another window, may have saved it.",
                  "Replace writes the file as it is here over that version."},
                 "Replace", 2);
    case DiskFinding::RemovedSinceRead:
      return ask("Not on the disk: ",
                 {quoted(path) + " is no longer where it was read:", "it was removed or renamed since.",
                  "Save puts the file as it is here back under its name."},
                 "Save", 2);
    case DiskFinding::OtherFile:
      return ask("A file is in the way: ",
                 {"The folder holds a file " + quoted(path),
                  "that is not the file this window read (" + quoted(CFURLarrayMain[f]) + ").",
                  "Replace writes the file as it is here over it."},
                 "Replace", 2);
    case DiskFinding::WriteProtected:
      // Nobody may write it: the new file keeps that. Only this user may not (another user's
      // file): the new one is this user's, as only its owner could give it away.
      if ((rt::fileModeOf(path) & 0222) == 0)
        return ask("Write-protected: ",
                   {quoted(path) + " is protected from writing (" + modeText(path) + "):",
                    "it may be data kept as they were recorded.",
                    "Replace puts the file as it is here in its place, protected as it was."},
                   "Replace", 2);
      return ask("Write-protected: ",
                 {quoted(path) + " may not be written by this user (" + modeText(path) + "):",
                  "it may be another user's file, or data kept as they were recorded.",
                  "Replace puts the file as it is here in its place, as this user's file."},
                 "Replace", 2);
  }
  return ReplaceAnswer::Cancel;
}

}  // namespace

std::vector<DiskFinding> FindOnDisk(int16_t f, const std::string& path, bool chosen) {
  std::vector<DiskFinding> found;
  const rt::FileIdentity now = rt::fileIdentityOf(path);
  if (isSlotFile(f, path)) {
    // Only a version this program saw can be compared with.
    const FileOnDisk& seen = SlotFileOnDisk[f];
    if (seen.path == CFURLarrayMain[f] && seen.identity.exists) {
      if (!now.exists) found.push_back(DiskFinding::RemovedSinceRead);
      else if (now != seen.identity) found.push_back(DiskFinding::ChangedSinceRead);
    }
  } else if (now.exists && !chosen) {
    found.push_back(DiskFinding::OtherFile);
  }
  if (rt::isWriteProtected(path)) found.push_back(DiskFinding::WriteProtected);
  return found;
}

ReplaceAnswer AskBeforeReplacing(int16_t f, const std::string& path, bool chosen) {
  for (DiskFinding finding : FindOnDisk(f, path, chosen)) {
    const ReplaceAnswer a = askAbout(finding, f, path);
    if (a != ReplaceAnswer::Replace) return a;
  }
  return ReplaceAnswer::Replace;
}

std::optional<SavePlace> PlaceAfterAsking(int16_t f, SavePlace place,
                                          const std::function<std::optional<std::string>()>& askAgain) {
  for (;;) {
    switch (AskBeforeReplacing(f, place.path, place.chosen)) {
      case ReplaceAnswer::Replace: return place;
      case ReplaceAnswer::Cancel: return std::nullopt;
      case ReplaceAnswer::SaveAs: break;
    }
    const std::optional<std::string> other = askAgain();
    if (!other || other->empty()) return std::nullopt;
    place = {*other, true};
  }
}

void RememberSavedVersion(int16_t f, const std::string& path, bool whole) {
  if (whole) SlotFileOnDisk[f] = {path, rt::fileIdentityOf(path)};
  // A part saved over the slot's own file is what the disk holds now, by the person's choice.
  else if (isSlotFile(f, path) && SlotFileOnDisk[f].path == CFURLarrayMain[f])
    SlotFileOnDisk[f].identity = rt::fileIdentityOf(path);
}

}  // namespace qv
