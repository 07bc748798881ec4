#include "runtime/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "runtime/files.h"

namespace qv::rt {

namespace {

int gInjectedFailures = 0;
int gListFd = -1;  // this instance's list of the folders its saves wrote in
std::set<std::string> gFoldersNoted;

constexpr std::string_view kTemporaryMark = ".quorvelant-save-";
constexpr size_t kTemporaryLetters = 6;
// A temporary this young and still empty may be one whose save has made it and is about to
// lock it: it is left alone.
constexpr time_t kNewbornSeconds = 5;
// As many links as the system itself follows in one path.
constexpr int kMostLinksFollowed = 40;
std::function<void(const std::string&)> gBeforeRename;

size_t nameMaxOf(const std::string& folder) {
  const long n = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return n > 0 ? size_t(n) : 255;
}

std::string randomLetters() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 gen{std::random_device{}() ^ (uint64_t(::getpid()) << 32) ^ uint64_t(std::time(nullptr))};
  std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
  std::string s(kTemporaryLetters, 'x');
  for (char& c : s) c = kAlphabet[pick(gen)];
  return s;
}

std::string joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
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
    at = to.front() == '/' ? to : joined(folderOf(at), to);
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

void noteFolder(const std::string& folder) {
  if (gListFd < 0 || folder.find('\n') != std::string::npos || !gFoldersNoted.insert(folder).second) return;
  const std::string line = folder + "\n";
  (void)!::write(gListFd, line.data(), line.size());
}

std::string reasonOf(int error, const std::string& target) {
  if (error == ENAMETOOLONG)
    return "the name \"" + fileNameOf(target) + "\" or its folder's path is too long for the file system";
  return std::strerror(error);
}

}  // namespace

void injectWriteFailures(int count) { gInjectedFailures = count; }
void setBeforeRenameHook(std::function<void(const std::string&)> hook) { gBeforeRename = std::move(hook); }

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool isSaveTemporaryName(std::string_view name) {
  if (name.size() < kTemporaryMark.size() + kTemporaryLetters) return false;
  const size_t mark = name.size() - kTemporaryLetters - kTemporaryMark.size();
  if (name.substr(mark, kTemporaryMark.size()) != kTemporaryMark) return false;
  return std::all_of(name.end() - kTemporaryLetters, name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

std::string saveTemporaryName(std::string_view name, size_t nameMax, std::string_view letters) {
  const size_t tail = kTemporaryMark.size() + letters.size();
  size_t keep = name.size();
  if (keep + tail > nameMax) {
    keep = nameMax > tail ? nameMax - tail : 0;
    // Never half a character: back to the first byte of the one cut.
    while (keep > 0 && (uint8_t(name[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string out(name.substr(0, keep));
  out += kTemporaryMark;
  out += letters;
  return out;
}

int removeLeftoverTemporaries(const std::string& folder) {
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
    // A save still writing holds the lock on its temporary: that one is left alone.
    const bool left = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                      !(st.st_size == 0 && now - st.st_mtime < kNewbornSeconds);
    if (left && ::unlinkat(dfd, name.c_str(), 0) == 0) ++removed;
    ::close(fd);
  }
  ::closedir(d);
  return removed;
}

namespace {

// The folders a list names, one a line.
std::set<std::string> foldersListedIn(const std::string& listPath) {
  std::ifstream in(listPath);
  std::set<std::string> folders;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) folders.insert(line);
  return folders;
}

int cleanFoldersOf(const std::string& listPath) {
  int removed = 0;
  for (const std::string& folder : foldersListedIn(listPath)) removed += removeLeftoverTemporaries(folder);
  return removed;
}

}  // namespace

void noteSaveFoldersIn(const std::string& listsFolder) {
  if (gListFd >= 0) ::close(gListFd);
  gListFd = -1;
  gFoldersNoted.clear();
  if (listsFolder.empty() || !makeFolders(listsFolder)) return;
  // Locked at once: a start that finds the list unlocked takes it for one whose instance ended.
  // One that took it in that moment has removed it: this instance then makes another.
  for (int attempt = 0; attempt < 10 && gListFd < 0; ++attempt) {
    const std::string path = joined(listsFolder, std::to_string(::getpid()) + "-" + randomLetters());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    struct stat held {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev)
      gListFd = fd;
    else
      ::close(fd);
  }
}

int cleanAfterEndedInstances(const std::string& listsFolder) {
  DIR* d = ::opendir(listsFolder.c_str());
  if (!d) return 0;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  ::closedir(d);
  int removed = 0;
  const time_t now = std::time(nullptr);
  for (const std::string& name : names) {
    const std::string path = joined(listsFolder, name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Held: its instance runs, and may be saving in those folders now. An empty list just made
    // may be one whose instance is about to lock it.
    const bool ended = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       !(st.st_size == 0 && now - st.st_mtime < kNewbornSeconds);
    if (ended) {
      removed += cleanFoldersOf(path);
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
  return removed;
}

int cleanNotedSaveFolders(const std::string& listPath) {
  struct stat st {};
  if (::lstat(listPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  const int removed = cleanFoldersOf(listPath);
  std::remove(listPath.c_str());
  return removed;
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
  // What an interrupted save left in this folder goes before a new one takes room.
  removeLeftoverTemporaries(dir);
  int error = 0;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::string temp = joined(dir, saveTemporaryName(fileNameOf(target_), nameMax, randomLetters()));
    fd_ = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0) temp_ = temp;
    else if ((error = errno) != EEXIST) break;
  }
  if (fd_ < 0) {
    error_ = "cannot create a file in " + dir + ": " + reasonOf(error, target_);
    failed_ = true;
    return;
  }
  ::flock(fd_, LOCK_EX);
  noteFolder(dir);
  if (gInjectedFailures > 0) {
    --gInjectedFailures;
    fail("cannot write " + path_);
  }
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
// may give them (a group this user is not in, another user's file: kept as far as allowed, the
// save goes on). A new file has the mode every new file of this user gets.
void AtomicFileWriter::keepAttributesOfTarget() {
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0) (void)!::fchown(fd_, uid_t(-1), st.st_gid);
    ::fchmod(fd_, st.st_mode & 07777);
    // After the mode: the ACL's mask is the mode's group bits, and stays the file's.
    copyExtendedAttributes(target_, fd_);
  } else {
    ::fchmod(fd_, 0666 & ~currentUmask());
  }
}

namespace {

// The lock the program's instances take on a folder while one of them looks at a file in it and
// renames its new version there: the look and the rename are then one step for them all. Held
// only for that moment. Where the folder cannot be opened or locked, the save goes on without it.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Lets the others go, then puts the folder's entries on the disk (as syncFolder does).
  void releaseAndSync() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::fsync(fd_);
  }

 private:
  int fd_;
};

}  // namespace

bool AtomicFileWriter::commit() {
  changed_ = false;
  if (!failed_) keepAttributesOfTarget();
  if (!failed_ && ::fsync(fd_) != 0) fail("cannot write " + path_ + ": " + std::strerror(errno));
  if (failed_) {
    discard();
    return false;
  }
  // Looked at again just before the rename: what another program, or the program in another
  // window, put there while this file was written is not replaced unasked. Another instance
  // that looks in the meantime waits for the rename, and so finds this file.
  FolderLock folder(folderOf(target_));
  if (gBeforeRename) gBeforeRename(target_);
  if (fileIdentityOf(target_) != expected_) {
    changed_ = true;
    error_ = "\"" + fileNameOf(target_) + "\" was changed on the disk while it was being written";
    return false;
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
