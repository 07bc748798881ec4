/*
 * Looks at a path the person named for writing before anything is written there. windowShowing
 * finds whether a recording window shows that path, first among this instance's open slots and
 * then in other instances. CheckedDestination refuses such a path through RefuseOpenRecording, or
 * asks about a write-protected one through AskAboutProtected. On Save As it calls its askAgain
 * callback and checks the new path in the same loop. AskSaveQuestion turns the pressed button into
 * a ReplaceAnswer, and the Tell functions build warnings about file locks, instance lists and
 * interrupted saves.
 */
#include "core/destinations.h"

#include <vector>

#include "core/filetable.h"
#include "core/other_instances.h"
#include "core/warning.h"
#include "runtime/files.h"
#include "runtime/panels.h"

namespace qv {

namespace {

// Reads the owner, group and other bit triples from the top down: mode 0644 gives shifts 6, 3 and
// 0, and so rw-r--r--.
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

// What a destination that is the recording open in the window of `slot` is, that window named;
// for a slot of -1, the window of another instance of the program that shows it.
std::string openInWindowLine(const std::string& path, int16_t slot) {
  // A slot of 0 or more names the window by that slot's FileName entry.
  if (slot >= 0) return QuotedName(path) + " is the recording open in the window of \"" + FileName[slot] + "\"";
  // Uses the other instance's name for the recording when it gives one, else the file's own name.
  const std::string shown = RecordingOpenInAnotherInstance(path).value_or(rt::fileNameOf(path));
  return QuotedName(path) + " is the recording open in another window of the program, " + OtherInstancesWindow(shown) +
         " (another instance of the program shows it)";
}

// The window that shows the recording at `path`: this instance's slot, -1 for another
// instance's window; nothing when none does.
std::optional<int16_t> windowShowing(const std::string& path) {
  // This instance's slots are searched first, so a recording open in both this instance and
  // another is reported with its own window.
  if (const int16_t slot = slotHoldingFile(path); slot >= 0) return slot;
  if (RecordingOpenInAnotherInstance(path)) return int16_t(-1);
  return std::nullopt;
}

}  // namespace

std::string QuotedName(const std::string& path) { return "\"" + rt::fileNameOf(path) + "\""; }

int16_t slotHoldingFile(const std::string& path) {
  // Returns the lowest open slot whose data file is the same file as path.
  for (int16_t s = 0; s < kMaxOpenFiles; ++s)
    if (slotIsOpen(s) && rt::sameFile(CFURLarrayMain[s], path)) return s;
  return -1;
}

ReplaceAnswer AskSaveQuestion(const std::string& heading, std::vector<std::string> lines,
                              const std::vector<std::string>& buttons, const std::vector<ReplaceAnswer>& answers,
                              int outlined) {
  WarningSpec w;
  w.window = kWarningWindow;
  w.title = "Save";
  w.heading = heading;
  w.lines = std::move(lines);
  // lastLineRed is always set, so the last entry of lines is the red one in every question.
  w.lastLineRed = true;
  w.buttons = buttons;
  w.defaultButton = outlined;
  const int chosen = ShowWarning(w);
  // Buttons count from 1 and map onto answers by position. The second of three buttons with
  // answers Replace, SaveAs, Cancel gives SaveAs; 0, or any number past the list, gives Cancel.
  return chosen >= 1 && size_t(chosen) <= answers.size() ? answers[size_t(chosen) - 1] : ReplaceAnswer::Cancel;
}

ReplaceAnswer RefuseOpenRecording(const std::string& path, int16_t slot) {
  std::vector<std::string> lines{openInWindowLine(path, slot) + ".",
                                 "Written over, it would no longer hold what that window shows,",
                                 "and a save from that window would write over this file in turn.",
                                 "Choose another name, or close that window first."};
  // Button 1, Save As, is the one Return presses; no Replace button is offered.
  return AskSaveQuestion(slot >= 0 ? "Open in a window: " : "Open in another window: ", std::move(lines),
                         {"Save As...", "Cancel"},
                         {ReplaceAnswer::SaveAs, ReplaceAnswer::Cancel}, 1);
}

bool RefusedAsOpenRecording(const std::string& path, const std::string& title, const std::string& heading,
                            const std::string& writing, const std::string& instead) {
  const std::optional<int16_t> open = windowShowing(path);
  // Nothing is shown, and false is returned, when no window of either instance shows path.
  if (!open) return false;
  WarningSpec w;
  w.window = kWarningWindow;
  w.title = title;
  w.heading = heading;
  w.lines = {openInWindowLine(path, *open) + ":", writing + " would replace it.", instead};
  ShowWarning(w);
  // Returns true whatever closed the warning, because the writing is refused either way.
  return true;
}

ReplaceAnswer AskAboutProtected(const std::string& path) {
  const std::vector<std::string> buttons{"Replace", "Save As...", "Cancel"};
  // Both questions outline button 2, Save As..., so Return never replaces the file.
  const std::vector<ReplaceAnswer> answers{ReplaceAnswer::Replace, ReplaceAnswer::SaveAs, ReplaceAnswer::Cancel};
  // Nobody may write it: the new file keeps that. Only this user may not (another user's
  // file): the new one is this user's, as only its owner could give it away.
  if ((rt::fileModeOf(path) & 0222) == 0)
    return AskSaveQuestion("Write-protected: ",
                           {QuotedName(path) + " is protected from writing (" + modeText(path) + "):",
                            "it may be data kept as they were recorded.",
                            "Replace puts the file as it is here in its place, protected as it was."},
                           buttons, answers, 2);
  // Reached when at least one of the three write bits is set.
  return AskSaveQuestion("Write-protected: ",
                         {QuotedName(path) + " may not be written by this user (" + modeText(path) + "):",
                          "it may be another user's file, or data kept as they were recorded.",
                          "Replace puts the file as it is here in its place, as this user's file."},
                         buttons, answers, 2);
}

std::optional<std::string> CheckedDestination(std::string path,
                                              const std::function<std::optional<std::string>()>& askAgain,
                                              rt::FileIdentity* seen) {
  for (;;) {
    // The identity is taken before any question, so seen receives the version as it was before the
    // person answered.
    const rt::FileIdentity before = rt::fileIdentityOf(path);
    ReplaceAnswer a = ReplaceAnswer::Replace;
    // An open recording is checked before write protection, so it is refused even when it is also
    // protected. A path that is neither open nor protected keeps Replace and is returned without a
    // question.
    if (const std::optional<int16_t> open = windowShowing(path)) a = RefuseOpenRecording(path, *open);
    else if (rt::isWriteProtected(path)) a = AskAboutProtected(path);
    if (a == ReplaceAnswer::Replace) {
      if (seen) *seen = before;
      return path;
    }
    if (a == ReplaceAnswer::Cancel) return std::nullopt;
    std::optional<std::string> other = askAgain();
    // A closed or empty second panel calls the writing off, as Cancel does.
    if (!other || other->empty()) return std::nullopt;
    // The new name goes through both checks again on the next pass.
    path = std::move(*other);
  }
}

bool MayPrintTo(const std::string& path) {
  // Printing goes ahead only when no window of either instance shows the path.
  return !RefusedAsOpenRecording(path, "Warning", "Not printed: ", "the printed pages", "Print to another file.");
}

bool AskWhenFolderBusy(const std::string& folder) {
  // Retry is mapped to Replace, so only Retry gives true; Cancel, or any answer outside the list,
  // gives false.
  return AskSaveQuestion("Folder in use: ",
                         {"Another program is using the folder", "\"" + folder + "\"",
                          "(a backup or a copy, or the program in another window saving there):",
                          "the file is put there once it lets go of the folder.",
                          "Retry waits for it again; Cancel writes nothing there."},
                         {"Retry", "Cancel"}, {ReplaceAnswer::Replace, ReplaceAnswer::Cancel}, 1) == ReplaceAnswer::Replace;
}

void TellNoLocks(const std::string& path) {
  Warn(kWarningWindow, "No file locks: ",
       {"The disk that holds", "\"" + path + "\"", "gives no file locks (a network share or a mounted file system may not).",
        "The program goes on without them there; two instances of the program that work",
        "on that disk at once are not kept apart: save and send results there from one only."});
}

void TellListKeptElsewhere(const std::string& folder, const std::string& why, const std::string& instead) {
  std::vector<std::string> lines{"The folder", "\"" + folder + "\"",
                                 "takes no list of this instance of the program (" + why + ")."};
  // An empty instead picks the lines for an instance list that is kept nowhere.
  if (!instead.empty()) {
    lines.insert(lines.end(), {"The instances on this computer keep their lists in", "\"" + instead + "\" instead;",
                               "those on other computers that share the folder are not kept apart by them:",
                               "save and send results there from one computer at a time."});
  } else {
    lines.insert(lines.end(), {"Instances of the program are kept apart only by the recordings they hold open:",
                               "save and send results from one of them at a time."});
  }
  Warn(kWarningWindow, "Instances not listed: ", lines);
}

void TellCutOffSave(const rt::CutOffSave& save) {
  std::vector<std::string> lines{"A save that wrote into", "\"" + save.file + "\""};
  const std::string copy = "\"" + rt::fileNameOf(save.copy) + "\"";
  const std::string putBack = "copy it over the file (a copy into the file, not a rename): the file keeps its owner,";
  // Each of the four endings of the cut-off save gets its own lines. putBack ends mid-sentence,
  // and each case finishes it with the same line.
  switch (save.ended) {
    case rt::CutOffSave::Ended::Finished:
      lines.insert(lines.end(), {"was stopped after it had put the whole new version in (the program was stopped",
                                 "or the computer went off before it removed its copy): the file is complete.",
                                 "The file as it was before that save is kept beside it as", copy + ";",
                                 "remove the copy when it is no longer wanted. To go back to it, " + putBack,
                                 "its permissions and its other names."});
      break;
    case rt::CutOffSave::Ended::NotBegun:
      lines.insert(lines.end(), {"was stopped before it began to write (the program was stopped or the computer",
                                 "went off): the file is as it was before that save. The copy it had made of it,",
                                 copy + ", is beside it; remove it when it is no longer wanted."});
      break;
    case rt::CutOffSave::Ended::Cut:
      lines.insert(lines.end(), {"never ended (the program was stopped or the computer went off): the file is",
                                 "incomplete (it holds " + std::to_string(save.sizeNow) + " bytes; the new version has " +
                                     std::to_string(save.sizeNoted) + ").",
                                 "The whole file as it was before that save is kept beside it as", copy + ".",
                                 "To put it back, " + putBack, "its permissions and its other names."});
      break;
    case rt::CutOffSave::Ended::Unknown:
      lines.insert(lines.end(), {"never ended (the program was stopped or the computer went off): the file may be",
                                 "incomplete. The whole file as it was before that save is kept beside it as", copy + ".",
                                 "Open the copy to check it. To put it back, " + putBack,
                                 "its permissions and its other names."});
      break;
  }
  Warn(kWarningWindow, "Save cut off: ", lines);
}

std::optional<std::string> ChooseFileToWrite(std::string_view prompt, std::string_view proposed, PanelFor of,
                                             std::string_view kind) {
  // The same panel call serves as askAgain, so a refused name reopens the panel with the same
  // prompt, proposed name and folder.
  const auto panel = [&]() { return SavePanelIn(prompt, proposed, of, kind); };
  std::optional<std::string> path = panel();
  // An empty path is treated as a cancelled panel.
  if (!path || path->empty()) return std::nullopt;
  // No identity is asked for here, so seen stays null.
  return CheckedDestination(std::move(*path), panel);
}

}  // namespace qv
