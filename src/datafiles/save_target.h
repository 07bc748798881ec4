#pragma once
// Before a save replaces a file: what is on the disk now is looked at, and the person is asked
// when the save would lose something there: the recording open in another window (refused; the
// window's own, shown by another instance of the program too, asked about), a
// file changed or removed since the slot read it, a file in the way that is not the slot's, a
// write-protected file. Just before the new file takes its place the disk is looked at again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/destinations.h"
#include "runtime/files.h"

namespace qv {

// What stands at `path` for a save of slot f, compared with the version the slot read or last
// saved (none known: nothing to compare). `now`: the file at `path` as just looked at.
// OpenInWindow: another window's recording (of this instance or another); AlsoOpenElsewhere: the
// slot's own file, which a window of another instance of the program shows too.
enum class DiskFinding { OpenInWindow, AlsoOpenElsewhere, ChangedSinceRead, RemovedSinceRead, OtherFile, WriteProtected };
// `chosen`: the person named `path` in the save panel, which asked before naming a file that
// is there. Empty when the save loses nothing.
// `partOnly`: the save holds part of the file (some channels or cases, or a format that does not
// keep it all); over the slot's own recording it would lose the rest, so it is refused as over
// another window's.
std::vector<DiskFinding> FindOnDisk(int16_t f, const std::string& path, const rt::FileIdentity& now, bool chosen,
                                    bool partOnly = false);

// The questions, in the warning window, about the version `now`: Replace (or Save, for a file
// removed), Save As..., or Cancel (also the close box). Replace only when every finding was
// answered so.
ReplaceAnswer AskBeforeReplacing(int16_t f, const std::string& path, const rt::FileIdentity& now, bool chosen,
                                 bool partOnly = false);

// Where a save of slot f writes after the questions: at `path`, or at the place the person
// names instead with `askAgain` (the save panel; nothing when cancelled), itself asked about.
// Nothing when the save is called off. `chosen` as for FindOnDisk.
struct SavePlace {
  std::string path;
  bool chosen = false;
  // The version at `path` the questions were about; none: the one there as the write begins.
  std::optional<rt::FileIdentity> seen;
  bool partOnly = false;  // as for FindOnDisk
};
std::optional<SavePlace> PlaceAfterAsking(int16_t f, SavePlace place,
                                          const std::function<std::optional<std::string>()>& askAgain);

// The file at `path` changed on the disk while a save was writing it: it is now `now` (the
// version a Replace replaces), `seen` the version the save was to replace. Replace, Save As...
// (when `saveAsOffered`) or Cancel.
ReplaceAnswer AskAboutChangeWhileSaving(const std::string& path, const rt::FileIdentity& now, const rt::FileIdentity& seen,
                                        bool saveAsOffered);

// A save of slot f put `saved` at `path` (the version its writer committed): the slot's file is
// now that version (when the save kept the whole file, the slot's file is the one at `path`).
void RememberSavedVersion(int16_t f, const std::string& path, bool whole, const rt::FileIdentity& saved);

}  // namespace qv
