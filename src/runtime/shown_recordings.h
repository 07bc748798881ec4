#pragma once
// The recordings an instance's windows show, held so that a writer of any user sees them: each
// is kept open with a read lock on a byte far past its end, which no writer of the data takes
// and which a test for a write lock there meets, whoever holds it (an open-file lock of the
// system, apart from the whole-file locks of files.h, so that a results file a route holds is not
// taken for a recording shown). Where the disk gives no such locks, the instances' lists alone
// keep them apart (instance_lists.h).
#include <string>
#include <vector>

namespace qv::rt {

// The files at `paths` are the ones this instance shows now: held, and those no longer shown let go.
void holdShownRecordings(const std::vector<std::string>& paths);
// Another instance, of any user, holds the file at `path` shown (this instance's own hold, one
// for each file however many of its windows show it, is not another's).
bool shownByAnotherInstance(const std::string& path);

}  // namespace qv::rt
