#include "runtime/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/atomic_file.h"
#include "runtime/clock.h"
#include "runtime/file_locks.h"
#include "runtime/instance_lists.h"
#include "runtime/save_leftovers.h"
#include "runtime/write_faults.h"

namespace qv::rt {
namespace {

struct OutputFile {
  int fd = -1;
  std::string path;
  bool broken = false;  // a failed write left part of itself in the file
};
std::map<int, OutputFile> gFiles;
std::map<int, std::string> gClosing;
// The output files as this instance left them when it closed them: one found so again is its own.
std::vector<FileIdentity> gLeftByThisInstance;

FileIdentity identityOf(const struct stat& st) {
  FileIdentity id;
  id.exists = true;
  id.device = uint64_t(st.st_dev);
  id.inode = uint64_t(st.st_ino);
  id.size = uint64_t(st.st_size);
  id.modifiedSeconds = int64_t(st.st_mtim.tv_sec);
  id.modifiedNanoseconds = int64_t(st.st_mtim.tv_nsec);
  id.changedSeconds = int64_t(st.st_ctim.tv_sec);
  id.changedNanoseconds = int64_t(st.st_ctim.tv_nsec);
  return id;
}

}  // namespace

// The size and the version are those of the file opened, so that the bytes are that version's.
// Opened without waiting: a pipe or a device named here is not read, nor waited on.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, uint64_t maxBytes, FileIdentity* version) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::vector<uint8_t>> data;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= maxBytes) {
    try {
      data.emplace(size_t(st.st_size));
    } catch (const std::bad_alloc&) {
    }
  }
  for (size_t got = 0; data && got < data->size();) {
    const ssize_t n = ::pread(fd, data->data() + got, data->size() - got, off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) data.reset();
    else got += size_t(n);
  }
  ::close(fd);
  if (data && version) *version = identityOf(st);
  return data;
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

FileIdentity fileIdentityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return identityOf(st);
}

FileIdentity fileIdentityOf(const std::string& path, int* error) {
  *error = 0;
  struct stat st {};
  if (!path.empty() && ::stat(path.c_str(), &st) == 0) return identityOf(st);
  if (!path.empty() && errno != ENOENT && errno != ENOTDIR) *error = errno;
  return {};
}

FileIdentity openFileIdentity(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return {};
  return identityOf(st);
}

bool isWriteProtected(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & 0222) == 0) return true;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

unsigned fileModeOf(const std::string& path) {
  struct stat st {};
  return path.empty() || ::stat(path.c_str(), &st) != 0 ? 0u : unsigned(st.st_mode & 07777);
}

unsigned currentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0) return unsigned(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
  const mode_t m = ::umask(022);
  ::umask(m);
  return unsigned(m);
}

std::string keepAside(const std::string& path, std::string* why) {
  const std::string stamp = localClockText("%Y-%m-%d %H.%M.%S");
  for (int n = 1; n < 100; ++n) {
    const std::string aside = path + " (kept " + stamp + (n > 1 ? " " + std::to_string(n) : std::string()) + ")";
    if (fileExists(aside)) continue;
    if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
    if (why) *why = std::strerror(errno);
    return {};
  }
  if (why) *why = "no free name beside it";
  return {};
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  if (!ec) return same;
  // One of them is gone: the same path, spelled the same once made absolute, is the same file.
  const auto pa = std::filesystem::weakly_canonical(a, ec);
  if (ec) return a == b;
  const auto pb = std::filesystem::weakly_canonical(b, ec);
  return ec ? a == b : pa == pb;
}

uint64_t fileSize(const std::string& path) {
  std::error_code ec;
  auto s = std::filesystem::file_size(path, ec);
  return ec ? 0 : uint64_t(s);
}

std::string readProblem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : std::string(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return {};
}

bool fileEndsInLineEnd(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat st {};
  char last = '\n';
  if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) last = '\n';
  ::close(fd);
  return last == '\n' || last == '\r';
}

std::string fileNameOf(const std::string& path) {
  auto p = path.find_last_of('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string folderOf(const std::string& path) {
  auto p = path.find_last_of('/');
  if (p == std::string::npos) return ".";
  if (p == 0) return "/";
  return path.substr(0, p);
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool makeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

namespace {

// The program holds its own exclusive locks on an output file for a moment only (while it empties
// one): a lock not had after a few tries is another program's. A disk without locks gives none to
// anyone: the file is had as if locked (told once, file_locks.h).
Lock lockOutputFile(int fd, int how, const std::string& path) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const Lock got = tryLock(fd, how, path);
    if (got != Lock::Held || how == LOCK_EX) return got;
    ::usleep(5000);
  }
  return Lock::Held;
}

}  // namespace

namespace {

// The paths of the output files open now, named in this instance's list.
void publishOutputFiles() {
  std::vector<std::string> paths;
  for (const auto& [number, file] : gFiles) paths.push_back(file.path);
  publishResultsFiles(paths);
}

// The file open as `fd` holds something that somebody other than this instance wrote within
// the hour, by the clock of its disk.
bool writtenLatelyByAnother(int fd, const std::string& path) {
  const FileIdentity now = openFileIdentity(fd);
  if (!now.exists || now.size == 0) return false;
  if (std::find(gLeftByThisInstance.begin(), gLeftByThisInstance.end(), now) != gLeftByThisInstance.end()) return false;
  return diskClockIn(folderOf(path)) - now.modifiedSeconds < kUntouchedLong.count();
}

}  // namespace

OutputOpening openOutputFile(int number, const std::string& path, bool append, bool emptyLately) {
  closeFile(number);
  // A file made here has its name put on the disk at once (its folder synced): the reports put
  // on the disk later would be lost with it otherwise, since a file's own sync need not take
  // its name along. One made here that could not be emptied goes again: nothing is left behind
  // (one another instance took in the meantime is its own).
  const int flags = O_WRONLY | O_CLOEXEC | (append ? O_APPEND : 0);
  int fd = ::open(path.c_str(), flags);
  const bool made = fd < 0 && errno == ENOENT;
  if (made) fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return OutputOpening::Failed;
  const auto notHad = [&](OutputOpening why, int error) {
    if (made && why == OutputOpening::Failed) ::unlink(path.c_str());
    ::close(fd);
    errno = error;
    return why;
  };
  // Emptied under an exclusive lock, had only when no other output file holds it: whoever held
  // it was writing there. That lock then becomes the shared one every output file holds (the
  // system swaps them under its own lock, so nobody else's comes between).
  if (!append) {
    struct stat st {};
    const Lock got = lockOutputFile(fd, LOCK_EX, path);
    if (got == Lock::Held) return notHad(OutputOpening::InUse, EWOULDBLOCK);
    if (got == Lock::Failed) return notHad(OutputOpening::Failed, errno);
    // An instance of another computer: its lock is not seen here, its list may be.
    if (!made && resultsFileWrittenElsewhere(path)) return notHad(OutputOpening::InUse, EWOULDBLOCK);
    if (!made && !emptyLately && writtenLatelyByAnother(fd, path)) return notHad(OutputOpening::WrittenLately, EEXIST);
    if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0))
      return notHad(OutputOpening::Failed, errno);
  }
  const Lock shared = lockOutputFile(fd, LOCK_SH, path);
  if (shared == Lock::Held) return notHad(OutputOpening::InUse, EWOULDBLOCK);
  if (shared == Lock::Failed) return notHad(OutputOpening::Failed, errno);
  if (made) {
    if (const int error = syncFolder(folderOf(path))) return notHad(OutputOpening::Failed, error);
  }
  gFiles[number] = {fd, path, false};
  publishOutputFiles();
  return OutputOpening::Opened;
}

bool emptyFileIfUnchanged(const std::string& path, const FileIdentity& read) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const Lock got = lockOutputFile(fd, LOCK_EX, path);
  const bool emptied = (got == Lock::Had || got == Lock::None) && read.exists &&
                       openFileIdentity(fd) == read && ::ftruncate(fd, 0) == 0;
  ::close(fd);
  return emptied;
}

bool isFileOpen(int number) { return gFiles.count(number) != 0; }

std::string openFilePath(int number) {
  auto it = gFiles.find(number);
  return it == gFiles.end() ? std::string() : it->second.path;
}

bool outputFileStillAtPath(int number) {
  auto it = gFiles.find(number);
  if (it == gFiles.end()) return false;
  struct stat held {}, named {};
  if (::fstat(it->second.fd, &held) != 0 || ::stat(it->second.path.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Unbuffered: the bytes are the system's once this returns, so a program killed after it loses
// none of them. A write that fails part way is taken back whole, so that the file holds whole
// reports only and what the program counts is what the file holds.
bool writeToFile(int number, std::string_view bytes, std::string* why, bool onDisk) {
  auto it = gFiles.find(number);
  if (it == gFiles.end()) {
    if (why) *why = "the file is not open";
    return false;
  }
  const int fd = it->second.fd;
  const off_t before = ::lseek(fd, 0, SEEK_END);
  // A disk that fills up part way: half the bytes go, then the write is refused.
  const int faultError = writeFaults().outputWriteError();
  const char* p = bytes.data();
  size_t left = faultError != 0 ? bytes.size() / 2 : bytes.size();
  int error = 0;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    p += n;
    left -= size_t(n);
  }
  if (error == 0) error = faultError;
  if (error == 0 && onDisk && ::fdatasync(fd) != 0 && errno != EINVAL) error = errno;
  if (error == 0) return true;
  const bool partWritten = p != bytes.data();
  if (partWritten && (before < 0 || ::ftruncate(fd, before) != 0)) {
    // The part written could not be taken back: the file ends in a broken line.
    it->second.broken = true;
  }
  if (why) *why = std::strerror(error);
  return false;
}

void setClosingText(int number, std::string_view text) {
  if (gFiles.count(number) == 0 || text.empty()) gClosing.erase(number);
  else gClosing[number] = std::string(text);
}

bool closeFile(int number) {
  auto it = gFiles.find(number);
  if (it == gFiles.end()) return true;
  bool ended = true;
  if (auto closing = gClosing.find(number); closing != gClosing.end()) {
    ended = writeToFile(number, closing->second);
    gClosing.erase(closing);
  }
  const FileIdentity left = openFileIdentity(it->second.fd);
  const bool ok = ::close(it->second.fd) == 0 && ended && !it->second.broken;
  if (left.exists) gLeftByThisInstance.push_back(left);
  gFiles.erase(it);
  publishOutputFiles();
  return ok;
}

void closeAllFiles() {
  while (!gFiles.empty()) closeFile(gFiles.begin()->first);
}

}  // namespace qv::rt
