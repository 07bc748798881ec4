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
  Had,   // this file description has it now
  Held,  // another one holds it
  None,  // the disk gives no locks
};

// One try, without waiting. `how` is LOCK_SH or LOCK_EX; `path` names the file or folder, for
// the notice a disk without locks is told by.
Lock tryLock(int fd, int how, const std::string& path);
// The errors of a disk that has no locks to give.
bool isNoLocksError(int error);

// A disk found to give no locks (`path` lies on it): told once a disk through the notice, or
// kept until one is set (a start finds it before the program can say anything).
void noteNoLocks(const std::string& path);
void setNoLocksNotice(std::function<void(const std::string& path)> notice);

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
  // Lets the others go, then puts the folder's entries on the disk (as syncFolder does).
  void releaseAndSync();

 private:
  int fd_ = -1;
  bool calledOff_ = false;
};
void setFolderBusyQuestion(std::function<bool(const std::string& folder)> ask);
// How long a folder's lock is tried before the question (tests shorten it).
void setFolderLockWait(std::chrono::milliseconds wait);

}  // namespace qv::rt
