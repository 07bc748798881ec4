// Locks on files and folders, a disk without them told once, a folder held elsewhere asked about.
#include "runtime/file_locks.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "runtime/write_faults.h"

namespace qv::rt {

namespace {

std::function<void(const std::string&)> gNoLocksNotice;
std::set<uint64_t> gDisksWithoutLocks;  // told, or waiting to be told
std::vector<std::string> gUntold;       // found before a notice was set
std::string gNoLocksMemory;             // the disks told of at earlier starts
std::function<bool(const std::string&)> gFolderBusyQuestion;
// Long enough for another instance's rename (or its copy of a large file written in place),
// short enough that a person is not left looking at a window that does nothing.
std::chrono::milliseconds gFolderLockWait{2000};
constexpr std::chrono::milliseconds kFolderLockPoll{20};

// The table of mounts writes a blank, a tab, a line end and a backslash as an octal escape.
std::string unescapedMountField(const std::string& field) {
  std::string out;
  for (size_t k = 0; k < field.size(); ++k) {
    if (field[k] == '\\' && k + 3 < field.size()) {
      const std::string digits = field.substr(k + 1, 3);
      if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
        out += char(std::stoi(digits, nullptr, 8));
        k += 3;
        continue;
      }
    }
    out += field[k];
  }
  return out;
}

bool toldAtAnEarlierStart(const std::string& disk) {
  if (gNoLocksMemory.empty() || disk.empty()) return false;
  std::ifstream in(gNoLocksMemory);
  for (std::string line; std::getline(in, line);)
    if (line == disk) return true;
  return false;
}

void rememberTold(const std::string& disk) {
  if (gNoLocksMemory.empty() || disk.empty() || toldAtAnEarlierStart(disk)) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(gNoLocksMemory).parent_path(), ec);
  std::ofstream(gNoLocksMemory, std::ios::app) << disk << '\n';
}

void tell(const std::string& path) {
  const std::string disk = diskNameOf(path);
  if (toldAtAnEarlierStart(disk)) return;
  gNoLocksNotice(path);
  rememberTold(disk);
}

}  // namespace

std::string diskNameOf(const std::string& path) {
  std::error_code ec;
  const std::string at = std::filesystem::weakly_canonical(path, ec).string();
  if (ec || at.empty()) return {};
  std::ifstream table("/proc/self/mountinfo");
  std::string best, name;
  for (std::string line; std::getline(table, line);) {
    // id parent major:minor root mount-point options [optional fields] - type source options
    std::vector<std::string> fields;
    for (size_t k = 0; k < line.size();) {
      const size_t end = std::min(line.find(' ', k), line.size());
      fields.push_back(line.substr(k, end - k));
      k = end + 1;
    }
    size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    if (fields.size() < 5 || dash + 2 >= fields.size()) continue;
    const std::string point = unescapedMountField(fields[4]);
    const bool under = at == point || point == "/" ||
                       (at.size() > point.size() && at.compare(0, point.size(), point) == 0 && at[point.size()] == '/');
    // The deepest mount that holds the path, the last one mounted there when several are.
    if (under && point.size() >= best.size()) {
      best = point;
      name = fields[dash + 1] + " " + unescapedMountField(fields[dash + 2]);
    }
  }
  return name;
}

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
    errno = error;
    return error == EWOULDBLOCK ? Lock::Held : Lock::Failed;
  }
}

void noteNoLocks(const std::string& path) {
  struct stat st {};
  const uint64_t disk = ::stat(path.c_str(), &st) == 0 ? uint64_t(st.st_dev) : 0;
  if (!gDisksWithoutLocks.insert(disk).second) return;
  if (gNoLocksNotice) tell(path);
  else gUntold.push_back(path);
}

void setNoLocksNotice(std::function<void(const std::string&)> notice) {
  gNoLocksNotice = std::move(notice);
  if (!gNoLocksNotice) return;
  std::vector<std::string> untold;
  untold.swap(gUntold);
  for (const std::string& path : untold) tell(path);
}

void setNoLocksMemory(const std::string& memory) { gNoLocksMemory = memory; }

void setFolderBusyQuestion(std::function<bool(const std::string&)> ask) { gFolderBusyQuestion = std::move(ask); }
void setFolderLockWait(std::chrono::milliseconds wait) { gFolderLockWait = wait; }

FolderLock::FolderLock(const std::string& folder) {
  fd_ = saveCall(SaveCall::LockFolder, folder,
                 [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  // A folder this user may pass but not read: the writing goes on without its lock. Any other
  // error (a folder gone, a disk that fails) is the writing's.
  if (fd_ < 0) {
    if (errno != EACCES) error_ = errno;
    return;
  }
  for (;;) {
    const auto end = std::chrono::steady_clock::now() + gFolderLockWait;
    for (;;) {
      const int failed = writeFaults().callFails(SaveCall::LockFolder, folder);
      const Lock got = failed ? (errno = failed, Lock::Failed) : tryLock(fd_, LOCK_EX, folder);
      // A disk without locks: the writing goes on without them (told once).
      if (got == Lock::Had || got == Lock::None) return;
      if (got == Lock::Failed) {
        error_ = errno;
        ::close(fd_);
        fd_ = -1;
        return;
      }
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

int FolderLock::releaseAndSync(const std::string& folder) {
  if (fd_ < 0) return syncFolder(folder);
  ::flock(fd_, LOCK_UN);
  const int synced = saveCall(SaveCall::SyncFolder, folder, [&] { return ::fsync(fd_); });
  return synced == 0 || errno == EINVAL ? 0 : errno;
}

int syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened cannot be synced: its entries are the system's to keep.
  if (fd < 0) return errno == EACCES ? 0 : errno;
  const int synced = saveCall(SaveCall::SyncFolder, folder, [&] { return ::fsync(fd); });
  const int error = synced == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace qv::rt
