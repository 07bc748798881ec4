#pragma once
// The locks the program's instances take on files and folders (flock), and what happens where a
// disk gives none (a network share or a FUSE mount that answers "no locks available"): the work
// goes on without them, and the person is told once for that disk that two instances of the
// program working there are not kept apart. A folder's lock held by another program is waited
// for a bounded time only, and then the person is asked.
#include <chrono>
#include <functional>
#include <string>

namespace qv::rt {

enum class Lock {
  Had,     // this file description has it now
  Held,    // another one holds it
  None,    // the disk gives no locks
  Failed,  // the system answered with another error (errno says which): nothing is known
};

// One try, without waiting. `how` is LOCK_SH or LOCK_EX; `path` names the file or folder, for
// the notice a disk without locks is told by.
Lock tryLock(int fd, int how, const std::string& path);
// The errors of a disk that has no locks to give.
bool isNoLocksError(int error);

// A disk found to give no locks (`path` lies on it): told once a disk through the notice, or
// kept until one is set (a start finds it before the program can say anything). A disk told of
// is noted in `memory` (one disk a line: its file system and what is mounted there), when one is
// given, and not told of again at later starts.
void noteNoLocks(const std::string& path);
void setNoLocksNotice(std::function<void(const std::string& path)> notice);
void setNoLocksMemory(const std::string& memory);
// What names the disk that holds `path` from one start to the next: its file system's type and
// the source mounted (a share's server and folder), as the system's table of mounts has them.
std::string diskNameOf(const std::string& path);

// The lock the program's instances take on a folder while one of them looks at a file in it and
// puts its new version there. Tried for a bounded time (another program may hold it for as long
// as it likes: a backup run under flock); then the question, when one is set: true to try for
// the bound again. Without a question, or on its false, the lock is not had: calledOff().
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // The person called the writing off while another program held the folder.
  bool calledOff() const { return calledOff_; }
  // The system's error when the folder could be neither locked nor passed by (0 for none).
  int error() const { return error_; }
  // Lets the others go, then puts the folder's entries on the disk (as syncFolder does): 0, or
  // the system's error when they could not be.
  int releaseAndSync(const std::string& folder);

 private:
  int fd_ = -1;
  int error_ = 0;
  bool calledOff_ = false;
};
// Puts the folder's entries on the disk (a file made or renamed in it): a power cut then finds
// the file under its name. 0, or the system's error.
int syncFolder(const std::string& folder);

void setFolderBusyQuestion(std::function<bool(const std::string& folder)> ask);
// How long a folder's lock is tried before the question (tests shorten it).
void setFolderLockWait(std::chrono::milliseconds wait);

}  // namespace qv::rt
