#include "runtime/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "runtime/file_locks.h"
#include "runtime/files.h"
#include "runtime/instance_lists.h"
#include "runtime/write_faults.h"

namespace qv::rt {

namespace {

constexpr std::string_view kTemporaryMark = ".quorvelant-save-";
constexpr std::string_view kBackupMark = ".quorvelant-backup-";
constexpr size_t kTemporaryLetters = 6;
// A temporary this young and still empty may be one whose save has made it and is about to
// lock it: it is left alone.
constexpr time_t kNewbornSeconds = 5;
// As many links as the system itself follows in one path.
constexpr int kMostLinksFollowed = 40;

size_t nameMaxOf(const std::string& folder) {
  const long n = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return n > 0 ? size_t(n) : 255;
}

// The file the links of `path` lead to, a link that leads nowhere yet included (its file is
// the one a save makes). Empty when the links go round in a loop (or further than the system
// would follow them): such a path names no file to write.
std::string followLinks(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop <= kMostLinksFollowed; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(at.c_str(), buf.data(), buf.size());
    if (n <= 0 || size_t(n) >= buf.size()) return at;
    const std::string to(buf.data(), size_t(n));
    at = to.front() == '/' ? to : pathInFolder(folderOf(at), to);
  }
  return {};
}

// The file's extended attributes, its ACL among them (the system keeps it as one), copied onto
// the new file. What the system or this user may not set (another user's security labels, a
// file system without them) is left: the save goes on.
void copyExtendedAttributes(const std::string& from, int toFd) {
  ssize_t n = ::listxattr(from.c_str(), nullptr, 0);
  if (n <= 0) return;
  std::vector<char> names(static_cast<size_t>(n));
  n = ::listxattr(from.c_str(), names.data(), names.size());
  if (n <= 0) return;
  std::vector<char> value;
  for (size_t at = 0; at < size_t(n);) {
    const char* name = names.data() + at;
    at += std::strlen(name) + 1;
    const ssize_t size = ::getxattr(from.c_str(), name, nullptr, 0);
    if (size < 0) continue;
    value.resize(size_t(size));
    const ssize_t got = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (got >= 0) (void)!::fsetxattr(toFd, name, value.data(), size_t(got), 0);
  }
}

std::string reasonOf(int error, const std::string& target) {
  if (error == ENAMETOOLONG)
    return "the name \"" + fileNameOf(target) + "\" or its folder's path is too long for the file system";
  return std::strerror(error);
}

}  // namespace

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string randomNameLetters() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 gen{std::random_device{}() ^ (uint64_t(::getpid()) << 32) ^ uint64_t(std::time(nullptr))};
  std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
  std::string s(kTemporaryLetters, 'x');
  for (char& c : s) c = kAlphabet[pick(gen)];
  return s;
}

namespace {

// `name` ends in `mark` and six letters or digits.
bool hasMarkedEnd(std::string_view name, std::string_view mark) {
  if (name.size() < mark.size() + kTemporaryLetters) return false;
  const size_t at = name.size() - kTemporaryLetters - mark.size();
  if (name.substr(at, mark.size()) != mark) return false;
  return std::all_of(name.end() - kTemporaryLetters, name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

}  // namespace

bool isSaveTemporaryName(std::string_view name) { return hasMarkedEnd(name, kTemporaryMark); }

namespace {

// `name` followed by `mark` and `letters`, the name cut (at a character's edge) to fit `nameMax`.
std::string markedName(std::string_view name, size_t nameMax, std::string_view mark, std::string_view letters) {
  const size_t tail = mark.size() + letters.size();
  size_t keep = name.size();
  if (keep + tail > nameMax) {
    keep = nameMax > tail ? nameMax - tail : 0;
    // Never half a character: back to the first byte of the one cut.
    while (keep > 0 && (uint8_t(name[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string out(name.substr(0, keep));
  out += mark;
  out += letters;
  return out;
}

}  // namespace

std::string saveTemporaryName(std::string_view name, size_t nameMax, std::string_view letters) {
  return markedName(name, nameMax, kTemporaryMark, letters);
}

int removeLeftoverTemporaries(const std::string& folder, bool* skipped) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return 0;
  const int dfd = ::dirfd(d);
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d))
    if (isSaveTemporaryName(e->d_name)) names.emplace_back(e->d_name);
  int removed = 0;
  const time_t now = std::time(nullptr);
  for (const std::string& name : names) {
    const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A save still writing holds the lock on its temporary: that one is left alone, and so is
    // every one on a disk without locks, where no save can be told from a save that ended.
    const bool ended = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && tryLock(fd, LOCK_EX, folder) == Lock::Had;
    const bool newborn = st.st_size == 0 && now - st.st_mtime < kNewbornSeconds;
    if (ended && newborn && skipped) *skipped = true;
    if (ended && !newborn && ::unlinkat(dfd, name.c_str(), 0) == 0) ++removed;
    ::close(fd);
  }
  ::closedir(d);
  return removed;
}

std::vector<std::string> leftoverBackups(const std::string& folder) {
  std::vector<std::string> left;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return left;
  const int dfd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    if (!hasMarkedEnd(e->d_name, kBackupMark)) continue;
    const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A writing under way holds its copy locked; on a disk without locks none can be told from
    // one under way, and none is named.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && tryLock(fd, LOCK_SH, folder) == Lock::Had)
      left.push_back(pathInFolder(folder, e->d_name));
    ::close(fd);
  }
  ::closedir(d);
  std::sort(left.begin(), left.end());
  return left;
}

std::string fileOfBackup(const std::string& backup) {
  const size_t mark = backup.rfind(kBackupMark);
  return mark == std::string::npos ? backup : backup.substr(0, mark);
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
  target_ = followLinks(path_);
  if (target_.empty()) {
    error_ = "\"" + fileNameOf(path_) + "\" is a symbolic link that leads round a loop of links to itself: it names no file";
    failed_ = true;
    return;
  }
  expected_ = fileIdentityOf(target_);
  const std::string dir = folderOf(target_);
  const size_t nameMax = nameMaxOf(dir);
  if (fileNameOf(target_).size() > nameMax) {
    error_ = "the name \"" + fileNameOf(target_) + "\" is too long: a file name holds at most " +
             std::to_string(nameMax) + " bytes";
    failed_ = true;
    return;
  }
  // What an interrupted save left in this folder goes before a new one takes room. The folder
  // is listed before its temporary is made: a save killed at once is cleared after too.
  removeLeftoverTemporaries(dir);
  noteSaveFolder(dir);
  // A new file is made as the system makes one (the umask, or the folder's default ACL, gives
  // its mode); one that replaces a file is private until it takes that file's mode.
  madeAsNew_ = !expected_.exists;
  int error = 0;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::string temp = pathInFolder(dir, saveTemporaryName(fileNameOf(target_), nameMax, randomNameLetters()));
    fd_ = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, madeAsNew_ ? 0666 : 0600);
    if (fd_ >= 0) temp_ = temp;
    else if ((error = errno) != EEXIST) break;
  }
  if (fd_ < 0) {
    error_ = "cannot create a file in " + dir + ": " + reasonOf(error, target_);
    failed_ = true;
    return;
  }
  if (::flock(fd_, LOCK_EX) != 0 && isNoLocksError(errno)) noteNoLocks(dir);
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
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail("cannot write " + path_ + (n < 0 ? std::string(": ") + std::strerror(errno) : std::string()));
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

// The new file is the old one's successor: its mode, and its owner and group where this user
// may give them. Where this user may not (another user's file this one may write, a group this
// user is not in) and the file may be written, or where the file has more links than its name,
// the new version goes into the file itself, which keeps them all. A file this user may not
// write is replaced as far as allowed: the save goes on.
void AtomicFileWriter::keepAttributesOfTarget() {
  inPlace_ = false;
  struct stat st {};
  if (::stat(target_.c_str(), &st) != 0) {
    // None there: the mode the system gives a new file, which this one took as it was made.
    if (!madeAsNew_) ::fchmod(fd_, 0666 & ~currentUmask());
    return;
  }
  if (::fchown(fd_, st.st_uid, st.st_gid) != 0) (void)!::fchown(fd_, uid_t(-1), st.st_gid);
  struct stat made {};
  const bool ownerLost = ::fstat(fd_, &made) != 0 || made.st_uid != st.st_uid || made.st_gid != st.st_gid;
  if (S_ISREG(st.st_mode) && (ownerLost || st.st_nlink > 1) &&
      ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) == 0) {
    inPlace_ = true;
    return;
  }
  ::fchmod(fd_, st.st_mode & 07777);
  // After the mode: the ACL's mask is the mode's group bits, and stays the file's.
  copyExtendedAttributes(target_, fd_);
}

namespace {

// Copies `size` bytes from the start of `from` to the start of `to`.
bool copyContents(int from, int to, uint64_t size) {
  off_t in = 0, out = 0;
  while (uint64_t(in) < size) {
    const ssize_t n = ::copy_file_range(from, &in, to, &out, size_t(size - uint64_t(in)), 0);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || !(errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) return false;
    // A file system that copies no range: by hand.
    std::vector<char> buf(size_t(1) << 20);
    while (uint64_t(in) < size) {
      const ssize_t got = ::pread(from, buf.data(), std::min(buf.size(), size_t(size - uint64_t(in))), in);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      for (ssize_t put = 0; put < got;) {
        const ssize_t w = ::pwrite(to, buf.data() + put, size_t(got - put), out);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        put += w;
        out += w;
      }
      in += got;
    }
  }
  return true;
}

// Puts the `size` bytes of `from` into `to` in place of what it holds, on the disk before it returns.
bool overwriteWith(int from, int to, uint64_t size) {
  return copyContents(from, to, size) && ::ftruncate(to, off_t(size)) == 0 && ::fsync(to) == 0;
}

uint64_t sizeOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? uint64_t(st.st_size) : 0;
}

// A whole copy of the file open as `old` (`st` its look) beside it, on the disk, under the name
// "<name>.quorvelant-backup-XXXXXX": made as a temporary that takes that name only once it is
// whole, so that a backup by that name is always the complete old file. Its path (and its open
// `copyFd`), or "" and `why`.
std::string copyBeside(const std::string& target, int old, const struct stat& st, int& copyFd, std::string& why) {
  const std::string dir = folderOf(target), name = fileNameOf(target);
  const size_t nameMax = nameMaxOf(dir);
  std::string copy;
  for (int attempt = 0; attempt < 100 && copyFd < 0; ++attempt) {
    copy = pathInFolder(dir, saveTemporaryName(name, nameMax, randomNameLetters()));
    copyFd = ::open(copy.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (copyFd < 0 && errno != EEXIST) break;
  }
  if (copyFd < 0) {
    why = std::strerror(errno);
    return {};
  }
  (void)!::flock(copyFd, LOCK_EX);
  // Whoever may read the file may read its copy.
  ::fchmod(copyFd, st.st_mode & 0777);
  copyExtendedAttributes(target, copyFd);
  std::string backup;
  const bool made = copyContents(old, copyFd, uint64_t(st.st_size)) && ::fsync(copyFd) == 0;
  int error = made ? 0 : errno;
  // The copy takes its name without taking another file's: a second name for it, or, on a file
  // system without them, a rename to a name that is free.
  for (int attempt = 0; made && attempt < 100 && backup.empty(); ++attempt) {
    const std::string b = pathInFolder(dir, markedName(name, nameMax, kBackupMark, randomNameLetters()));
    if (::link(copy.c_str(), b.c_str()) == 0) backup = b;
    else if ((error = errno) == EEXIST) continue;
    else if (!fileExists(b) && std::rename(copy.c_str(), b.c_str()) == 0) backup = b;
    else break;
  }
  ::unlink(copy.c_str());  // its temporary name, when the copy has another
  if (backup.empty()) {
    why = std::strerror(error);
    ::close(copyFd);
    copyFd = -1;
    return {};
  }
  syncFolder(dir);
  return backup;
}

}  // namespace

// The new version goes into the file once a whole copy of the old one is beside it, and the file
// is synced; the copy goes last. A writing that fails puts the old version back from its copy;
// one that never ends leaves the copy.
bool AtomicFileWriter::writeIntoTarget() {
  const int old = ::open(target_.c_str(), O_RDWR | O_CLOEXEC);
  if (old < 0) {
    fail("cannot write " + path_ + ": " + reasonOf(errno, target_));
    return false;
  }
  struct stat st {};
  ::fstat(old, &st);
  int copyFd = -1;
  std::string why;
  std::string backup = copyBeside(target_, old, st, copyFd, why);
  if (backup.empty()) {
    fail("cannot make a copy of the file as it was in " + folderOf(target_) + ": " + why);
    ::close(old);
    return false;
  }
  writeFaults().beforeWritingInPlace(target_);
  const bool written = overwriteWith(fd_, old, sizeOf(fd_));
  if (!written) {
    why = std::strerror(errno);
    if (overwriteWith(copyFd, old, uint64_t(st.st_size))) {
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

bool AtomicFileWriter::commit() {
  changed_ = calledOff_ = false;
  if (!failed_) keepAttributesOfTarget();
  if (!failed_ && ::fsync(fd_) != 0) fail("cannot write " + path_ + ": " + std::strerror(errno));
  if (failed_) {
    discard();
    return false;
  }
  // Looked at again just before the rename: what another program, or the program in another
  // window, put there while this file was written is not replaced unasked. Another instance
  // that looks in the meantime waits for the rename, and so finds this file. The folder's lock
  // is waited for a bounded time; then the person says whether to wait again.
  FolderLock folder(folderOf(target_));
  if (folder.calledOff()) {
    calledOff_ = true;
    fail("another program is using the folder " + folderOf(target_) + "; nothing was written there");
    discard();
    return false;
  }
  writeFaults().beforeRename(target_);
  if (fileIdentityOf(target_) != expected_) {
    changed_ = true;
    error_ = "\"" + fileNameOf(target_) + "\" was changed on the disk while it was being written";
    return false;
  }
  if (inPlace_) {
    const bool written = writeIntoTarget();
    folder.releaseAndSync();
    discard();
    return written;
  }
  // Renamed while the temporary is still open and locked, so that no clean-up can take it.
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    fail("cannot write " + path_ + ": " + reasonOf(errno, target_));
    discard();
    return false;
  }
  temp_.clear();
  // This file as the rename left it (the rename changes its inode's change time): what a look
  // at the path finds while nobody changes it, whatever another instance renames there next.
  committed_ = openFileIdentity(fd_);
  // The rename is on the disk too: a power cut after a save that said it was done finds the
  // new file under its name, not the old one or none.
  folder.releaseAndSync();
  ::close(fd_);
  fd_ = -1;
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
