#pragma once
// A file the person names for the program to write (a data file saved as, an export, a results
// file, a script, the notes...) is looked at before anything is written there: a recording open
// in a window, of this instance of the program or of another, is never a destination (its window would go on showing data the disk no longer
// holds, and a save from it would bring them back over whatever was written), and a
// write-protected file is replaced only after the question a save asks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/panel_places.h"
#include "runtime/files.h"
#include "runtime/instance_lists.h"

namespace qv {

enum class ReplaceAnswer { Replace, SaveAs, Cancel };

// The file's name in quotes, as the questions and warnings name it.
std::string QuotedName(const std::string& path);

// The open file (slot 0..19) whose data file is `path` (under any spelling, or through a
// symbolic link), or -1.
int16_t slotHoldingFile(const std::string& path);

// The save's question in its warning window: `heading`, `lines` (the last one red) and
// `buttons`, button `outlined` (from 1) the one Return presses; the answer of the button
// pressed, Cancel for the close box or Escape.
ReplaceAnswer AskSaveQuestion(const std::string& heading, std::vector<std::string> lines,
                              const std::vector<std::string>& buttons, const std::vector<ReplaceAnswer>& answers,
                              int outlined);

// `path` is the recording open in the window of `slot` (-1: a window of another instance of the
// program): said, with its window named, and the person may name another file (SaveAs) or call
// the writing off (Cancel); never Replace.
ReplaceAnswer RefuseOpenRecording(const std::string& path, int16_t slot);

// A writing with no other file to offer (results, printed pages) refused when `path` is the
// recording open in a window, this instance's or another's: said in the warning window titled `title` under `heading`, with
// the window named, that `writing` would replace it, and `instead`. True when refused.
bool RefusedAsOpenRecording(const std::string& path, const std::string& title, const std::string& heading,
                            const std::string& writing, const std::string& instead);

// The question a save asks before it replaces a write-protected file: Replace (it stays
// protected as it was, or becomes this user's file), Save As... or Cancel.
ReplaceAnswer AskAboutProtected(const std::string& path);

// The file at `path` may be written (the save panel has asked about a file that is there):
// `path`, or what the person names instead with `askAgain` (nothing when cancelled), itself
// looked at in its turn. Nothing when the writing is called off. `seen` receives the version
// of the file returned as it was looked at before any question: the one the person agreed to
// lose, and the only one the writing may replace unasked.
std::optional<std::string> CheckedDestination(std::string path,
                                              const std::function<std::optional<std::string>()>& askAgain,
                                              rt::FileIdentity* seen = nullptr);

// A print to a PDF file: the recording open in a window is refused, with its window named.
bool MayPrintTo(const std::string& path);

// Another program holds the folder a file is being put in past the time it is waited for: the
// person is asked whether to wait again (true) or write nothing there.
bool AskWhenFolderBusy(const std::string& folder);

// The disk that holds `path` gives no file locks: said (once a disk, file_locks.h).
void TellNoLocks(const std::string& path);
// The user's folder takes no list of this instance (a home that may not be written): where the
// list is kept instead ("" for nowhere), and what that means (once a folder, instance_lists.h).
void TellListKeptElsewhere(const std::string& folder, const std::string& why, const std::string& instead);
// A save into a file that never ended, found at the start: whether the file is whole, and how
// to put back the version before it.
void TellCutOffSave(const rt::CutOffSave& save);

// The save panel with its prompt and proposed name, in the folder of the recording in use or of the
// file's kind (core/panel_places.h), then CheckedDestination on what was named: the path to write,
// or nothing (cancelled, or refused and not named again).
std::optional<std::string> ChooseFileToWrite(std::string_view prompt, std::string_view proposed,
                                             PanelFor of = PanelFor::Recording, std::string_view kind = {});

}  // namespace qv
