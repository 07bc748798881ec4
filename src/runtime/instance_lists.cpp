// The instances' lists: made and held, written a record at a time, read by the others, and
// cleared after an instance that ended.
#include "runtime/instance_lists.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/atomic_file.h"
#include "runtime/file_locks.h"

namespace qv::rt {

namespace {

constexpr char kFolder = 'F', kSetBegins = 'R', kRecording = 'O', kSetEnds = 'E';
// A list this young and still empty may be one whose instance has made it and is about to lock it.
constexpr time_t kNewbornSeconds = 5;
constexpr size_t kLongestList = size_t(64) << 20;

std::unique_ptr<InstanceList> gOwn;
std::string gListsFolder;

std::string recordingText(const OpenRecording& r) {
  return std::to_string(r.identity.device) + " " + std::to_string(r.identity.inode) + " " + r.path;
}

std::optional<OpenRecording> recordingOf(const std::string& text) {
  OpenRecording r;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, r.identity.device);
  if (error != std::errc() || at == end || *at != ' ') return std::nullopt;
  auto [next, again] = std::from_chars(at + 1, end, r.identity.inode);
  if (again != std::errc() || next == end || *next != ' ') return std::nullopt;
  r.identity.exists = r.identity.inode != 0;
  r.path.assign(next + 1, end);
  return r;
}

// An earlier version's list: one folder a line.
ListContents readLines(const std::string& bytes) {
  ListContents c;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    if (end > at) c.folders.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  return c;
}

std::optional<std::string> readListFile(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > kLongestList) return std::nullopt;
  std::string bytes(size_t(st.st_size), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace

std::string listRecord(char kind, const std::string& text) {
  return std::string(1, kind) + std::to_string(text.size()) + ":" + text + "\n";
}

ListContents readListContents(const std::string& bytes) {
  if (!bytes.empty() && bytes.front() == '/') return readLines(bytes);
  ListContents c;
  std::vector<OpenRecording> set;
  bool inSet = false;
  for (size_t at = 0; at < bytes.size();) {
    const char kind = bytes[at];
    const size_t colon = bytes.find(':', at + 1);
    if (colon == std::string::npos || colon == at + 1 || colon - at > 12) break;
    size_t length = 0;
    for (size_t k = at + 1; k < colon; ++k) {
      if (bytes[k] < '0' || bytes[k] > '9') return c;
      length = length * 10 + size_t(bytes[k] - '0');
    }
    // Cut short: the rest was being written when its instance ended.
    if (length > bytes.size() - colon - 1 || colon + 1 + length >= bytes.size() || bytes[colon + 1 + length] != '\n')
      break;
    const std::string text = bytes.substr(colon + 1, length);
    at = colon + 2 + length;
    if (kind == kFolder) {
      if (std::find(c.folders.begin(), c.folders.end(), text) == c.folders.end()) c.folders.push_back(text);
    } else if (kind == kSetBegins) {
      set.clear();
      inSet = true;
    } else if (kind == kRecording && inSet) {
      if (auto r = recordingOf(text)) set.push_back(std::move(*r));
    } else if (kind == kSetEnds && inSet) {
      c.recordings = set;
      inSet = false;
    }
  }
  return c;
}

InstanceList::InstanceList(const std::string& folder) {
  if (folder.empty() || !makeFolders(folder)) return;
  // Locked at once: a start that finds the list unlocked takes it for one whose instance ended.
  // One that took it in that moment has removed it: this instance then makes another. A list
  // not had is removed at once, so that none is left behind.
  for (int attempt = 0; attempt < 10 && fd_ < 0; ++attempt) {
    const std::string path = pathInFolder(folder, std::to_string(::getpid()) + "-" + randomNameLetters());
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return;
    }
    const Lock got = tryLock(fd, LOCK_EX, folder);
    struct stat held {}, named {};
    if (got == Lock::Had && ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
      fd_ = fd;
      path_ = path;
      return;
    }
    if (got != Lock::Held) ::unlink(path.c_str());
    ::close(fd);
    // A disk without locks: no list can tell that its instance runs.
    if (got == Lock::None) return;
  }
}

InstanceList::~InstanceList() {
  if (fd_ >= 0) ::close(fd_);
}

void InstanceList::append(const std::string& records) {
  if (fd_ < 0) return;
  // One write: another instance reads every record whole or not at all. One cut short (a full
  // disk) is taken back, so that the records after it are read.
  const off_t before = ::lseek(fd_, 0, SEEK_END);
  if (::write(fd_, records.data(), records.size()) != ssize_t(records.size()) && before >= 0)
    (void)!::ftruncate(fd_, before);
}

void InstanceList::noteFolder(const std::string& folder) {
  if (fd_ < 0 || std::find(folders_.begin(), folders_.end(), folder) != folders_.end()) return;
  folders_.push_back(folder);
  append(listRecord(kFolder, folder));
}

void InstanceList::publish(const std::vector<OpenRecording>& open) {
  if (fd_ < 0 || open == published_) return;
  std::string records = listRecord(kSetBegins, "");
  for (const OpenRecording& r : open) records += listRecord(kRecording, recordingText(r));
  records += listRecord(kSetEnds, "");
  append(records);
  published_ = open;
}

bool InstanceList::isThis(const FileIdentity& file) const {
  if (fd_ < 0) return false;
  const FileIdentity own = openFileIdentity(fd_);
  return own.sameFileAs(file);
}

void keepInstanceListIn(const std::string& folder) {
  gOwn.reset();
  gListsFolder = folder;
  if (!folder.empty()) gOwn = std::make_unique<InstanceList>(folder);
}

bool instanceListKept() { return gOwn && gOwn->kept(); }

void noteSaveFolder(const std::string& folder) {
  if (gOwn) gOwn->noteFolder(folder);
}

void publishOpenRecordings(const std::vector<OpenRecording>& open) {
  if (gOwn) gOwn->publish(open);
}

namespace {

// The names of the lists in `folder`.
std::vector<std::string> listsIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

bool matches(const OpenRecording& r, const std::string& path, const FileIdentity& now) {
  if (now.exists && r.identity.exists && now.device == r.identity.device && now.inode == r.identity.inode) return true;
  return sameFile(r.path, path);
}

}  // namespace

std::optional<std::string> recordingOpenElsewhere(const std::string& path) {
  if (gListsFolder.empty() || path.empty()) return std::nullopt;
  const FileIdentity now = fileIdentityOf(path);
  for (const std::string& name : listsIn(gListsFolder)) {
    const std::string list = pathInFolder(gListsFolder, name);
    const int fd = ::open(list.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    std::optional<std::string> bytes;
    // Only a list its instance holds is of one that runs; this instance's own is not another's.
    if (!(gOwn && gOwn->isThis(openFileIdentity(fd))) && tryLock(fd, LOCK_SH, gListsFolder) == Lock::Held)
      bytes = readListFile(fd);
    ::close(fd);
    if (!bytes) continue;
    for (const OpenRecording& r : readListContents(*bytes).recordings)
      if (matches(r, path, now)) return r.path;
  }
  return std::nullopt;
}

int cleanAfterEndedInstances(const std::string& folder, std::vector<std::string>* backupsLeft) {
  int removed = 0;
  const time_t now = std::time(nullptr);
  for (const std::string& name : listsIn(folder)) {
    const std::string path = pathInFolder(folder, name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Held: its instance runs, and may be saving in those folders now. An empty list just made
    // may be one whose instance is about to lock it. On a disk without locks no instance can
    // hold one: a list there is one an earlier version left, and goes.
    const Lock got = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? tryLock(fd, LOCK_EX, folder) : Lock::Held;
    const bool ended = got != Lock::Held && !(st.st_size == 0 && now - st.st_mtime < kNewbornSeconds);
    if (ended) {
      bool skipped = false;
      if (const auto bytes = readListFile(fd))
        for (const std::string& f : readListContents(*bytes).folders) {
          removed += removeLeftoverTemporaries(f, &skipped);
          if (backupsLeft)
            for (std::string& b : leftoverBackups(f)) backupsLeft->push_back(std::move(b));
        }
      // A temporary too new to judge may be one a killed save had just made: its folder stays
      // listed, and a later start looks again.
      if (!skipped) ::unlink(path.c_str());
    }
    ::close(fd);
  }
  return removed;
}

int cleanNotedSaveFolders(const std::string& listPath) {
  struct stat st {};
  if (::lstat(listPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  const int fd = ::open(listPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  const auto bytes = readListFile(fd);
  ::close(fd);
  int removed = 0;
  bool skipped = false;
  if (bytes)
    for (const std::string& f : readListContents(*bytes).folders) removed += removeLeftoverTemporaries(f, &skipped);
  if (!skipped) std::remove(listPath.c_str());
  return removed;
}

}  // namespace qv::rt
