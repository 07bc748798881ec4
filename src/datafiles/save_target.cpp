#include "datafiles/save_target.h"

#include <ctime>

#include "core/filetable.h"
#include "core/other_instances.h"
#include "plot/draw_support.h"
#include "runtime/files.h"

namespace qv {

namespace {

std::string whenWritten(const rt::FileIdentity& id) {
  const std::time_t t = std::time_t(id.modifiedSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[40];
  std::strftime(text, sizeof text, "%H:%M:%S on %Y-%m-%d", &local);
  return text;
}

std::string bytesText(uint64_t n) { return plot::caseCountText((long long)n) + " bytes"; }

// The slot's own file: the place it was read from or last saved at.
bool isSlotFile(int16_t f, const std::string& path) {
  const std::string& own = CFURLarrayMain[f];
  return !own.empty() && (own == path || rt::sameFile(own, path));
}

// Save As... outlined where it is offered (nothing is replaced by a Return), Cancel where not.
ReplaceAnswer ask(const std::string& heading, std::vector<std::string> lines, const std::string& replace,
                  bool saveAsOffered = true) {
  if (!saveAsOffered)
    return AskSaveQuestion(heading, std::move(lines), {replace, "Cancel"},
                           {ReplaceAnswer::Replace, ReplaceAnswer::Cancel}, 2);
  return AskSaveQuestion(heading, std::move(lines), {replace, "Save As...", "Cancel"},
                         {ReplaceAnswer::Replace, ReplaceAnswer::SaveAs, ReplaceAnswer::Cancel}, 2);
}

ReplaceAnswer askAbout(DiskFinding finding, int16_t f, const std::string& path, const rt::FileIdentity& now) {
  const rt::FileIdentity& then = SlotFileOnDisk[f].identity;
  switch (finding) {
    case DiskFinding::OpenInWindow: return RefuseOpenRecording(path, slotHoldingFile(path));
    case DiskFinding::AlsoOpenElsewhere:
      return ask("Open in another window: ",
                 {QuotedName(path) + " is open in another window of the program too, " +
                      OtherInstancesWindow(RecordingOpenInAnotherInstance(path).value_or(rt::fileNameOf(path))),
                  "(another instance of the program shows it). Saved here, the file would no longer",
                  "hold what that window shows, and a save from that window would write over it in turn.",
                  "Replace saves it here all the same."},
                 "Replace");
    case DiskFinding::ChangedSinceRead:
      return ask("Changed on the disk: ",
                 {QuotedName(path) + " has changed since this window read it:",
                  "written at " + whenWritten(now) + ", " + bytesText(now.size) + " (" + bytesText(then.size) +
                      " when read).",
                  "Another program, or the program in another window, may have saved it.",
                  "Replace writes the file as it is here over that version."},
                 "Replace");
    case DiskFinding::RemovedSinceRead:
      return ask("Not on the disk: ",
                 {QuotedName(path) + " is no longer where it was read:", "it was removed or renamed since.",
                  "Save puts the file as it is here back under its name."},
                 "Save");
    case DiskFinding::OtherFile:
      return ask("A file is in the way: ",
                 {"The folder holds a file " + QuotedName(path),
                  "that is not the file this window read (" + QuotedName(CFURLarrayMain[f]) + ").",
                  "Replace writes the file as it is here over it."},
                 "Replace");
    case DiskFinding::WriteProtected: return AskAboutProtected(path);
  }
  return ReplaceAnswer::Cancel;
}

}  // namespace

std::vector<DiskFinding> FindOnDisk(int16_t f, const std::string& path, const rt::FileIdentity& now, bool chosen,
                                    bool partOnly) {
  std::vector<DiskFinding> found;
  // Another window's recording is never written over, nor this window's own by a part of it:
  // nothing else about it matters. The window still names its file when that was removed since
  // (its path matches): a part saved there then loses nothing, and is asked about as a removal.
  const int16_t open = slotHoldingFile(path);
  if (open >= 0 && (open != f || (partOnly && now.exists))) return {DiskFinding::OpenInWindow};
  // A window of another instance: the same, but for the whole file saved over the window's own.
  if (RecordingOpenInAnotherInstance(path)) {
    if (open != f || (partOnly && now.exists)) return {DiskFinding::OpenInWindow};
    found.push_back(DiskFinding::AlsoOpenElsewhere);
  }
  if (open == f) {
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

ReplaceAnswer AskBeforeReplacing(int16_t f, const std::string& path, const rt::FileIdentity& now, bool chosen,
                                 bool partOnly) {
  for (DiskFinding finding : FindOnDisk(f, path, now, chosen, partOnly)) {
    const ReplaceAnswer a = askAbout(finding, f, path, now);
    if (a != ReplaceAnswer::Replace) return a;
  }
  return ReplaceAnswer::Replace;
}

ReplaceAnswer AskAboutChangeWhileSaving(const std::string& path, const rt::FileIdentity& now, const rt::FileIdentity& seen,
                                        bool saveAsOffered) {
  if (!now.exists)
    return ask("Not on the disk: ",
               {QuotedName(path) + " was removed or renamed while this save was writing it.",
                "Save puts the file as it is here under its name."},
               "Save", saveAsOffered);
  std::vector<std::string> lines{QuotedName(path) + " was changed on the disk while this save was writing it:",
                                 "written at " + whenWritten(now) + ", " + bytesText(now.size) +
                                     (seen.exists ? " (" + bytesText(seen.size) + " before)." : " (no file was there before).")};
  lines.push_back("Another program, or the program in another window, may have saved it.");
  lines.push_back("Replace writes the file as it is here over that version.");
  return ask("Changed on the disk: ", std::move(lines), "Replace", saveAsOffered);
}

std::optional<SavePlace> PlaceAfterAsking(int16_t f, SavePlace place,
                                          const std::function<std::optional<std::string>()>& askAgain) {
  for (;;) {
    // The version the questions are about is the one the save may replace: a newer one, saved
    // while a question waited for its answer, is asked about at the rename.
    const rt::FileIdentity now = rt::fileIdentityOf(place.path);
    switch (AskBeforeReplacing(f, place.path, now, place.chosen, place.partOnly)) {
      case ReplaceAnswer::Replace: place.seen = now; return place;
      case ReplaceAnswer::Cancel: return std::nullopt;
      case ReplaceAnswer::SaveAs: break;
    }
    const std::optional<std::string> other = askAgain();
    if (!other || other->empty()) return std::nullopt;
    place.path = *other;
    place.chosen = true;
  }
}

void RememberSavedVersion(int16_t f, const std::string& path, bool whole, const rt::FileIdentity& saved) {
  if (whole) SlotFileOnDisk[f] = {path, saved};
  // A part saved over the slot's own file is what the disk holds now, by the person's choice.
  else if (isSlotFile(f, path) && SlotFileOnDisk[f].path == CFURLarrayMain[f])
    SlotFileOnDisk[f].identity = saved;
}

}  // namespace qv
