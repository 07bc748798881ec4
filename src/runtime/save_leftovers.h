#pragma once
// What saves leave beside the files they write, and what is done with it. A save writes its new
// version into a temporary, "<name>.quorvelant-save-XXXXXX"; a save that writes into the file
// itself first puts a whole copy of the old version beside it, "<name>.quorvelant-backup-XXXXXX".
// A save that never ended (the program killed, the computer gone off) leaves them.
//
// A save holds a lock on its temporary and its copy while it lives, but that tells only the
// instances of this computer: another computer that sees the folder through a share may be
// writing one now, its lock unseen from here. So nothing is removed or named that anybody has
// touched lately: only what no lock holds and nobody has touched for an hour, by the clock of the
// disk that holds it.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace qv::rt {

// How long a temporary or a copy must have been left untouched before it is taken for one a
// save that ended left.
constexpr std::chrono::seconds kUntouchedLong{3600};

// The time the disk that holds `folder` stamps on a file touched now: a share stamps with its
// own clock, which need not be this computer's (a probe made and removed at once; this
// computer's clock where the folder takes no file).
long long diskClockIn(const std::string& folder);

// Six letters or digits, others at each call: what tells apart the names of temporaries.
std::string randomNameLetters();
// The temporaries of saves: "<name>.quorvelant-save-" and six letters or digits.
bool isSaveTemporaryName(std::string_view name);
// The temporary's name for a file called `name`: the name cut (at a character's edge) where the
// whole would not fit in `nameMax` bytes.
std::string saveTemporaryName(std::string_view name, size_t nameMax, std::string_view letters);
// The name of a copy of the file `name`, cut as a temporary's is.
std::string saveBackupName(std::string_view name, size_t nameMax, std::string_view letters);
// The longest name the folder's file system takes.
size_t nameMaxOf(const std::string& folder);

// Removes the temporaries in `folder` that no save holds and nobody has touched for an hour;
// how many were removed. `skipped`, when given, is set when one was left for being touched lately.
int removeLeftoverTemporaries(const std::string& folder, bool* skipped = nullptr);
// The copies in `folder` that no save holds and nobody has touched for an hour: each is the whole
// file as it was before a save that never ended. They are the person's to look at, and stay.
std::vector<std::string> leftoverBackups(const std::string& folder);
// The file such a copy was made of: the path without its mark, or, where the copy's name had to
// be cut to fit, the one file of the folder whose name begins as the cut one does.
std::string fileOfBackup(const std::string& backup);

}  // namespace qv::rt
