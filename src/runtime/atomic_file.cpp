// The atomic save: a temporary beside the file, the old file's attributes given to it, and the
// rename, each call's error failing the save with its reason. Writing into the file itself, for
// a file a rename would change, is write_in_place.cpp.
#include "runtime/atomic_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "runtime/file_locks.h"
#include "runtime/files.h"
#include "runtime/instance_lists.h"
#include "runtime/save_attributes.h"
#include "runtime/write_faults.h"

namespace qv::rt {

namespace {

// As many links as the system itself follows in one path.
constexpr int kMostLinksFollowed = 40;

// The file the links of `path` lead to, a link that leads nowhere yet included (its file is
// the one a save makes). Empty when the links go round in a loop (or further than the system
// would follow them): such a path names no file to write. A look or a link the system could not
// read sets `error`.
std::string followLinks(const std::string& path, int& error) {
  std::string at = path;
  for (int hop = 0; hop <= kMostLinksFollowed; ++hop) {
    struct stat st {};
    if (saveCall(SaveCall::LookAtTarget, at, [&] { return ::lstat(at.c_str(), &st); }) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) error = errno;
      return at;
    }
    if (!S_ISLNK(st.st_mode)) return at;
    std::vector<char> buf(4097);
    const ssize_t n = saveCall(SaveCall::FollowLink, at, [&] { return ::readlink(at.c_str(), buf.data(), buf.size()); });
    if (n <= 0 || size_t(n) >= buf.size()) {
      error = n < 0 ? errno : ENAMETOOLONG;
      return at;
    }
    const std::string to(buf.data(), size_t(n));
    at = to.front() == '/' ? to : pathInFolder(folderOf(at), to);
  }
  return {};
}

std::string reasonOf(int error, const std::string& target) {
  if (error == ENAMETOOLONG)
    return "the name \"" + fileNameOf(target) + "\" or its folder's path is too long for the file system";
  return std::strerror(error);
}

// A look at `path` that the faults may fail as `call`.
FileIdentity lookAt(SaveCall call, const std::string& path, int* error) {
  if (const int e = writeFaults().callFails(call, path)) {
    *error = e;
    return {};
  }
  return fileIdentityOf(path, error);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
  int error = 0;
  target_ = followLinks(path_, error);
  if (error == 0 && target_.empty()) {
    fail("\"" + fileNameOf(path_) + "\" is a symbolic link that leads round a loop of links to itself: it names no file");
    return;
  }
  if (error == 0) expected_ = lookAt(SaveCall::LookAtTarget, target_, &error);
  if (error != 0) {
    fail("cannot look at " + path_ + ": " + reasonOf(error, path_));
    return;
  }
  const std::string dir = folderOf(target_);
  const size_t nameMax = nameMaxOf(dir);
  if (fileNameOf(target_).size() > nameMax) {
    fail("the name \"" + fileNameOf(target_) + "\" is too long: a file name holds at most " + std::to_string(nameMax) +
         " bytes");
    return;
  }
  // What an interrupted save left in this folder goes before a new one takes room. The folder
  // is listed before its temporary is made: a save killed at once is cleared after too.
  removeLeftoverTemporaries(dir);
  noteSaveFolder(dir);
  // A new file is made as the system makes one (the umask, or the folder's default ACL, gives
  // its mode); one that replaces a file is private until it takes that file's mode.
  madeAsNew_ = !expected_.exists;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::string temp = pathInFolder(dir, saveTemporaryName(fileNameOf(target_), nameMax, randomNameLetters()));
    fd_ = saveCall(SaveCall::CreateTemporary, temp, [&] {
      return ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, madeAsNew_ ? 0666 : 0600);
    });
    if (fd_ >= 0) temp_ = temp;
    else if ((error = errno) != EEXIST) break;
  }
  if (fd_ < 0) {
    fail("cannot create a file in " + dir + ": " + reasonOf(error, target_));
    return;
  }
  // Held while the save lives: a clean-up of this computer leaves it alone.
  if (saveCall(SaveCall::LockTemporary, temp_, [&] { return ::flock(fd_, LOCK_EX); }) != 0) {
    if (isNoLocksError(errno)) noteNoLocks(dir);
    else fail("cannot lock the new file in " + dir + ": " + std::strerror(errno));
  }
  if (writeFaults().saveRefused()) fail("cannot write " + path_);
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::fail(std::string why) {
  if (!failed_) error_ = std::move(why);
  failed_ = true;
}

void AtomicFileWriter::discard() {
  if (!temp_.empty()) std::remove(temp_.c_str());
  temp_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool AtomicFileWriter::write(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (!failed_ && size > 0) {
    const ssize_t n = saveCall(SaveCall::WriteTemporary, temp_, [&] { return ::write(fd_, p, size); });
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail("cannot write " + path_ + ": " + (n < 0 ? std::string(std::strerror(errno)) : std::string("the disk took nothing")));
      break;
    }
    p += n;
    size -= size_t(n);
    written_ += size_t(n);
  }
  // Start putting what has been written on the disk while the rest is made, so that the
  // commit's fsync waits only for the last stretch instead of the whole file.
  if (!failed_ && written_ - flushed_ >= kWritebackStretch) {
    ::sync_file_range(fd_, off_t(flushed_), off_t(written_ - flushed_), SYNC_FILE_RANGE_WRITE);
    flushed_ = written_;
  }
  return !failed_;
}

bool AtomicFileWriter::tookWrittenFile() {
  if (failed_) return false;
  struct stat held {}, named {};
  if (saveCall(SaveCall::LookAtTemporary, temp_, [&] { return ::fstat(fd_, &held); }) != 0) {
    fail("cannot look at the new file in " + folderOf(target_) + ": " + std::strerror(errno));
    return false;
  }
  // The writer wrote the file this save made and holds, not one put at its name since.
  if (::stat(temp_.c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
    fail("the new file in " + folderOf(target_) + " was replaced while it was written");
    return false;
  }
  written_ = flushed_ = size_t(held.st_size);
  return true;
}

// The new file is the old one's successor: its mode, and its owner and group where this user
// may give them. Where this user may not (another user's file this one may write, a group this
// user is not in) and the file may be written, or where the file has more links than its name,
// the new version goes into the file itself, which keeps them all. A file this user may not
// write is replaced as far as allowed: the save goes on.
bool AtomicFileWriter::keepAttributesOfTarget() {
  inPlace_ = false;
  struct stat st {};
  if (saveCall(SaveCall::LookAtTarget, target_, [&] { return ::stat(target_.c_str(), &st); }) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      fail("cannot look at " + path_ + ": " + std::strerror(errno));
      return false;
    }
    // Gone since the write began: the person is asked, as for any change there.
    if (expected_.exists) {
      changed_ = true;
      error_ = "\"" + fileNameOf(target_) + "\" was removed while it was being written";
      return false;
    }
    // None there: the mode the system gives a new file, which this one took as it was made.
    const int error = madeAsNew_ ? 0 : giveMode(fd_, temp_, 0666 & ~currentUmask());
    if (error) fail("cannot give the new file its mode in " + folderOf(target_) + ": " + std::strerror(error));
    return error == 0;
  }
  if (const int error = giveOwner(fd_, temp_, st.st_uid, st.st_gid)) {
    fail("cannot give the new file the owner of " + path_ + ": " + std::strerror(error));
    return false;
  }
  struct stat made {};
  if (saveCall(SaveCall::LookAtTemporary, temp_, [&] { return ::fstat(fd_, &made); }) != 0) {
    fail("cannot look at the new file in " + folderOf(target_) + ": " + std::strerror(errno));
    return false;
  }
  const bool ownerLost = made.st_uid != st.st_uid || made.st_gid != st.st_gid;
  if (S_ISREG(st.st_mode) && (ownerLost || st.st_nlink > 1)) {
    const int may = saveCall(SaveCall::MayWrite, target_,
                             [&] { return ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS); });
    if (may == 0) {
      inPlace_ = true;
      return true;
    }
    // Only "this user may not" goes on, to a new file in its place.
    if (errno != EACCES && errno != EPERM && errno != EROFS && errno != ETXTBSY) {
      fail("cannot tell whether " + path_ + " may be written: " + std::strerror(errno));
      return false;
    }
  }
  int error = giveMode(fd_, temp_, st.st_mode & 07777);
  // After the mode: the ACL's mask is the mode's group bits, and stays the file's.
  if (error == 0) error = copyExtendedAttributes(target_, fd_, temp_);
  if (error) fail("cannot give the new file the permissions of " + path_ + ": " + std::strerror(error));
  return error == 0;
}

// The temporary, as the disk has it, holds every byte written: a file cut or replaced by
// someone else is never put in the target's place.
bool AtomicFileWriter::temporaryHoldsAllWritten() {
  struct stat made {};
  if (saveCall(SaveCall::LookAtTemporary, temp_, [&] { return ::fstat(fd_, &made); }) != 0) {
    fail("cannot look at the new file in " + folderOf(target_) + ": " + std::strerror(errno));
    return false;
  }
  if (uint64_t(made.st_size) != uint64_t(written_)) {
    fail("the new file in " + folderOf(target_) + " holds " + std::to_string(made.st_size) + " bytes of the " +
         std::to_string(written_) + " written: another program changed it");
    return false;
  }
  return true;
}

bool AtomicFileWriter::commit() {
  changed_ = calledOff_ = replaced_ = false;
  if (!failed_ && fd_ < 0) fail("cannot write " + path_ + ": it was written already");
  if (!failed_ && !keepAttributesOfTarget() && changed_) return false;
  if (!failed_ && saveCall(SaveCall::SyncTemporary, temp_, [&] { return ::fsync(fd_); }) != 0)
    fail("cannot write " + path_ + ": " + std::strerror(errno));
  if (!failed_) temporaryHoldsAllWritten();
  if (failed_) {
    discard();
    return false;
  }
  // Looked at again just before the rename: what another program, or the program in another
  // window, put there while this file was written is not replaced unasked. Another instance
  // that looks in the meantime waits for the rename, and so finds this file. The folder's lock
  // is waited for a bounded time; then the person says whether to wait again.
  const std::string dir = folderOf(target_);
  FolderLock folder(dir);
  if (folder.error() != 0 || folder.calledOff()) {
    calledOff_ = folder.calledOff();
    fail(calledOff_ ? "another program is using the folder " + dir + "; nothing was written there"
                    : "cannot lock the folder " + dir + ": " + std::strerror(folder.error()));
    discard();
    return false;
  }
  writeFaults().beforeRename(target_);
  int error = 0;
  const FileIdentity now = lookAt(SaveCall::LookAgain, target_, &error);
  if (error != 0) {
    fail("cannot look at " + path_ + ": " + reasonOf(error, target_));
    discard();
    return false;
  }
  // The path followed to its file as the write began: a link made there since would be replaced.
  struct stat link {};
  if (::lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    fail("\"" + fileNameOf(target_) + "\" became a symbolic link while it was being written; nothing was written");
    discard();
    return false;
  }
  if (now != expected_) {
    changed_ = true;
    error_ = "\"" + fileNameOf(target_) + "\" was changed on the disk while it was being written";
    return false;
  }
  if (inPlace_) {
    const bool written = writeIntoTarget();
    folder.releaseAndSync(dir);
    if (!changed_) discard();
    return written;
  }
  return finishRename(folder);
}

// Renamed while the temporary is still open and locked, so that no clean-up can take it; the
// rename put on the disk before the save says it is done.
bool AtomicFileWriter::finishRename(FolderLock& folder) {
  if (saveCall(SaveCall::Rename, target_, [&] { return std::rename(temp_.c_str(), target_.c_str()); }) != 0) {
    fail("cannot write " + path_ + ": " + reasonOf(errno, target_));
    discard();
    return false;
  }
  temp_.clear();
  // This file as the rename left it (the rename changes its inode's change time): what a look
  // at the path finds while nobody changes it, whatever another instance renames there next.
  committed_ = openFileIdentity(fd_);
  ::close(fd_);
  fd_ = -1;
  // A power cut after a save that said it was done finds the new file under its name, not the
  // old one or none: a disk that will not say so leaves the save unconfirmed.
  if (const int synced = folder.releaseAndSync(folderOf(target_))) {
    replaced_ = true;
    fail("the new version of " + path_ + " is in its place, but the disk did not confirm it is kept: " +
         std::strerror(synced));
    return false;
  }
  return true;
}

bool writeFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
  AtomicFileWriter out(path);
  if (out.write(data, size) && out.commit()) return true;
  if (error) *error = out.error();
  return false;
}

bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  return writeFileAtomic(path, bytes.data(), bytes.size(), error);
}

}  // namespace qv::rt
