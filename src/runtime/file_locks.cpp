// Locks on files and folders, a disk without them told once, a folder held elsewhere asked about.
#include "runtime/file_locks.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qv::rt {

namespace {

std::function<void(const std::string&)> gNoLocksNotice;
std::set<uint64_t> gDisksWithoutLocks;  // told, or waiting to be told
std::vector<std::string> gUntold;       // found before a notice was set
std::function<bool(const std::string&)> gFolderBusyQuestion;
// Long enough for another instance's rename (or its copy of a large file written in place),
// short enough that a person is not left looking at a window that does nothing.
std::chrono::milliseconds gFolderLockWait{2000};
constexpr std::chrono::milliseconds kFolderLockPoll{20};

}  // namespace

bool isNoLocksError(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

Lock tryLock(int fd, int how, const std::string& path) {
  for (;;) {
    if (::flock(fd, how | LOCK_NB) == 0) return Lock::Had;
    const int error = errno;
    if (error == EINTR) continue;
    if (isNoLocksError(error)) {
      noteNoLocks(path);
      return Lock::None;
    }
    return Lock::Held;
  }
}

void noteNoLocks(const std::string& path) {
  struct stat st {};
  const uint64_t disk = ::stat(path.c_str(), &st) == 0 ? uint64_t(st.st_dev) : 0;
  if (!gDisksWithoutLocks.insert(disk).second) return;
  if (gNoLocksNotice) gNoLocksNotice(path);
  else gUntold.push_back(path);
}

void setNoLocksNotice(std::function<void(const std::string&)> notice) {
  gNoLocksNotice = std::move(notice);
  if (!gNoLocksNotice) return;
  std::vector<std::string> untold;
  untold.swap(gUntold);
  for (const std::string& path : untold) gNoLocksNotice(path);
}

void setFolderBusyQuestion(std::function<bool(const std::string&)> ask) { gFolderBusyQuestion = std::move(ask); }
void setFolderLockWait(std::chrono::milliseconds wait) { gFolderLockWait = wait; }

FolderLock::FolderLock(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // A folder that cannot be opened, or a disk without locks: the writing goes on without it.
  if (fd_ < 0) return;
  for (;;) {
    const auto end = std::chrono::steady_clock::now() + gFolderLockWait;
    for (;;) {
      const Lock got = tryLock(fd_, LOCK_EX, folder);
      if (got != Lock::Held) return;
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(kFolderLockPoll);
    }
    if (!gFolderBusyQuestion || !gFolderBusyQuestion(folder)) break;
  }
  calledOff_ = true;
  ::close(fd_);
  fd_ = -1;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

void FolderLock::releaseAndSync() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::fsync(fd_);
}

}  // namespace qv::rt
