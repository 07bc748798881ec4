// A save that writes into the file itself: a whole copy of the old version beside it first, the
// instance's list told what the file is to become, then the new version copied in; a writing that
// fails puts the old version back from the copy, one that never ends leaves the copy.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "runtime/atomic_file.h"
#include "runtime/content_sum.h"
#include "runtime/file_locks.h"
#include "runtime/instance_lists.h"
#include "runtime/save_attributes.h"
#include "runtime/write_faults.h"

namespace qv::rt {

namespace {

bool isRangeCopyRefused(int error) { return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL; }

// Copies `size` bytes from the start of `from` to the start of `to` (`path` names `to`), each
// piece a `call` the faults may fail. False with errno when a piece could not be copied.
bool copyContents(int from, int to, uint64_t size, SaveCall call, const std::string& path) {
  off_t in = 0, out = 0;
  while (uint64_t(in) < size) {
    const ssize_t n = saveCall(call, path, [&] {
      return ::copy_file_range(from, &in, to, &out, size_t(size - uint64_t(in)), 0);
    });
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {
      errno = EIO;  // the file read ended before its length: it was cut meanwhile
      return false;
    }
    if (!isRangeCopyRefused(errno)) return false;
    // A file system that copies no range: by hand.
    std::vector<char> buf(size_t(1) << 20);
    while (uint64_t(in) < size) {
      const ssize_t got = ::pread(from, buf.data(), std::min(buf.size(), size_t(size - uint64_t(in))), in);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (got == 0) errno = EIO;
        return false;
      }
      for (ssize_t put = 0; put < got;) {
        const ssize_t w = saveCall(call, path, [&] { return ::pwrite(to, buf.data() + put, size_t(got - put), out); });
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
          if (w == 0) errno = ENOSPC;
          return false;
        }
        put += w;
        out += w;
      }
      in += got;
    }
  }
  return true;
}

// Puts the `size` bytes of `from` into `to` in place of what it holds, on the disk before it returns.
bool overwriteWith(int from, int to, uint64_t size, const std::string& path) {
  return copyContents(from, to, size, SaveCall::WriteInPlace, path) &&
         saveCall(SaveCall::TruncateInPlace, path, [&] { return ::ftruncate(to, off_t(size)); }) == 0 &&
         saveCall(SaveCall::SyncInPlace, path, [&] { return ::fsync(to); }) == 0;
}

// The copy's temporary name given up for its own: a second name for it, or, on a file system
// without them, a rename to a name that is free. The backup's path, or "" with errno.
std::string nameCopy(const std::string& copy, const std::string& dir, const std::string& name) {
  const size_t nameMax = nameMaxOf(dir);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string b = pathInFolder(dir, saveBackupName(name, nameMax, randomNameLetters()));
    if (saveCall(SaveCall::NameCopy, b, [&] { return ::link(copy.c_str(), b.c_str()); }) == 0) return b;
    if (errno == EEXIST) continue;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return {};
    if (!fileExists(b) && saveCall(SaveCall::NameCopy, b, [&] { return std::rename(copy.c_str(), b.c_str()); }) == 0)
      return b;
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

// A whole copy of the file open as `old` (`st` its look) beside it, on the disk, under the name
// "<name>.quorvelant-backup-XXXXXX": made as a temporary that takes that name only once it is
// whole, so that a backup by that name is always the complete old file. Its path (and its open
// `copyFd`), or "" and the system's `error`.
std::string copyBeside(const std::string& target, int old, const struct stat& st, int& copyFd, int& error) {
  const std::string dir = folderOf(target), name = fileNameOf(target);
  const size_t nameMax = nameMaxOf(dir);
  std::string copy;
  for (int attempt = 0; attempt < 100 && copyFd < 0; ++attempt) {
    copy = pathInFolder(dir, saveTemporaryName(name, nameMax, randomNameLetters()));
    copyFd = saveCall(SaveCall::CreateCopy, copy, [&] { return ::open(copy.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600); });
    if (copyFd < 0 && errno != EEXIST) break;
  }
  if (copyFd < 0) {
    error = errno;
    return {};
  }
  (void)!::flock(copyFd, LOCK_EX);
  // Whoever may read the file may read its copy.
  error = giveMode(copyFd, copy, st.st_mode & 0777);
  if (error == 0) error = copyExtendedAttributes(target, copyFd, copy);
  if (error == 0 && !(copyContents(old, copyFd, uint64_t(st.st_size), SaveCall::WriteCopy, copy) &&
                      saveCall(SaveCall::SyncCopy, copy, [&] { return ::fsync(copyFd); }) == 0))
    error = errno;
  std::string backup;
  if (error == 0) {
    backup = nameCopy(copy, dir, name);
    if (backup.empty()) error = errno;
  }
  ::unlink(copy.c_str());  // its temporary name, when the copy has another
  // The copy's name on the disk before the file is written: a power cut leaves one or the other whole.
  if (error == 0) error = syncFolder(dir);
  if (error != 0) {
    if (!backup.empty()) ::unlink(backup.c_str());
    ::close(copyFd);
    copyFd = -1;
    return {};
  }
  return backup;
}

}  // namespace

// The new version goes into the file once a whole copy of the old one is beside it, the list
// knows what the file is to become, and the file is synced; the copy goes last.
bool AtomicFileWriter::writeIntoTarget() {
  const int old = saveCall(SaveCall::OpenTarget, target_, [&] { return ::open(target_.c_str(), O_RDWR | O_CLOEXEC); });
  if (old < 0) {
    fail("cannot write " + path_ + ": " + std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (saveCall(SaveCall::LookAtOld, target_, [&] { return ::fstat(old, &st); }) != 0) {
    fail("cannot look at " + path_ + ": " + std::strerror(errno));
    ::close(old);
    return false;
  }
  // The file opened is the version looked at under the folder's lock, or another program put
  // its own there in between.
  if (openFileIdentity(old) != expected_) {
    changed_ = true;
    error_ = "\"" + fileNameOf(target_) + "\" was changed on the disk while it was being written";
    ::close(old);
    return false;
  }
  int copyFd = -1, error = 0;
  std::string backup = copyBeside(target_, old, st, copyFd, error);
  if (backup.empty()) {
    fail("cannot make a copy of the file as it was in " + folderOf(target_) + ": " + std::strerror(error));
    ::close(old);
    return false;
  }
  const std::optional<SizedSum> becomes = contentSumOf(fd_);
  error = !becomes ? errno : becomes->size != written_ ? EIO : noteWritingInto(target_, backup, becomes->size, becomes->sum);
  if (error != 0) {
    fail("cannot note what " + path_ + " is to become in this instance's list: " + std::strerror(error));
    ::unlink(backup.c_str());
    ::close(copyFd);
    ::close(old);
    return false;
  }
  writeFaults().beforeWritingInPlace(target_);
  const bool written = overwriteWith(fd_, old, written_, target_);
  if (!written) {
    const std::string why = std::strerror(errno);
    if (overwriteWith(copyFd, old, uint64_t(st.st_size), target_)) {
      fail("cannot write " + path_ + ": " + why);
    } else {
      fail("cannot write " + path_ + ": " + why + "; the file as it was is kept as \"" + fileNameOf(backup) + "\"");
      backup.clear();
    }
  } else {
    committed_ = openFileIdentity(old);
  }
  if (!backup.empty()) ::unlink(backup.c_str());
  ::close(copyFd);
  ::close(old);
  return written;
}

}  // namespace qv::rt
