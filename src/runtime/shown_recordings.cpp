// The shown recordings' read locks: taken, let go, and tested for.
#include "runtime/shown_recordings.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "runtime/file_locks.h"

namespace qv::rt {

namespace {

// Far past the end of any file the program reads (16 GB at most), and within what every disk
// that gives locks takes as a place to lock.
constexpr off_t kShownByte = off_t(1) << 40;

using FileKey = std::pair<uint64_t, uint64_t>;  // device, inode
std::map<FileKey, int> gHeld;

struct flock shownRange(short type) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = kShownByte;
  l.l_len = 1;
  return l;
}

int openToLook(const std::string& path, FileKey& key) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  key = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
  return fd;
}

}  // namespace

void holdShownRecordings(const std::vector<std::string>& paths) {
  std::set<FileKey> shown;
  for (const std::string& path : paths) {
    FileKey key;
    const int fd = openToLook(path, key);
    if (fd < 0) continue;
    shown.insert(key);
    if (gHeld.count(key)) {
      ::close(fd);
      continue;
    }
    struct flock l = shownRange(F_RDLCK);
    if (::fcntl(fd, F_OFD_SETLK, &l) != 0 && isNoLocksError(errno)) noteNoLocks(path);
    gHeld[key] = fd;
  }
  for (auto it = gHeld.begin(); it != gHeld.end();) {
    if (shown.count(it->first)) {
      ++it;
      continue;
    }
    ::close(it->second);
    it = gHeld.erase(it);
  }
}

bool shownByAnotherInstance(const std::string& path) {
  FileKey key;
  const int fd = openToLook(path, key);
  if (fd < 0) return false;
  // Tested through this instance's own open file where it holds one: its own lock is no other's.
  const auto own = gHeld.find(key);
  struct flock l = shownRange(F_WRLCK);
  const bool tested = ::fcntl(own != gHeld.end() ? own->second : fd, F_OFD_GETLK, &l) == 0;
  ::close(fd);
  return tested && l.l_type != F_UNLCK;
}

}  // namespace qv::rt
