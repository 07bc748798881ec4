#pragma once
// What a save gives its new file of the old one's: its owner and group, its mode, its extended
// attributes (its ACL among them). The system's own "not here" answers (this user may not give
// it, the file system keeps no such thing or cannot hold that value) let the save go on without it; any other error is the
// disk's failure and is returned for the save to fail on. Each call may be failed by the write
// faults (write_faults.h); `path` names the file open as `fd`.
#include <string>
#include <sys/types.h>

namespace qv::rt {

// The system's answers that mean "not given here" rather than a failure.
bool notGivenHere(int error);

// 0, or the system's error.
int giveMode(int fd, const std::string& path, unsigned mode);
// The owner and the group, or the group alone where this user may not give the owner.
int giveOwner(int fd, const std::string& path, uid_t owner, gid_t group);
// Every extended attribute of the file at `from` given to the file open as `toFd`.
int copyExtendedAttributes(const std::string& from, int toFd, const std::string& toPath);

}  // namespace qv::rt
