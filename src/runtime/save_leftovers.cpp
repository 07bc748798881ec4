// The names of saves' temporaries and copies, and the walk that judges which a save left.
#include "runtime/save_leftovers.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/file_locks.h"
#include "runtime/files.h"

namespace qv::rt {

namespace {

constexpr std::string_view kTemporaryMark = ".quorvelant-save-";
constexpr std::string_view kBackupMark = ".quorvelant-backup-";
constexpr size_t kNameLetters = 6;

// `name` ends in `mark` and six letters or digits.
bool hasMarkedEnd(std::string_view name, std::string_view mark) {
  if (name.size() < mark.size() + kNameLetters) return false;
  const size_t at = name.size() - kNameLetters - mark.size();
  if (name.substr(at, mark.size()) != mark) return false;
  return std::all_of(name.end() - kNameLetters, name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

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

// The disk's clock, by a probe named as a temporary (one left by a kill is cleared as one).
time_t diskClockAt(int dfd) {
  const std::string probe = "quorvelant-clock" + std::string(kTemporaryMark) + randomNameLetters();
  const int fd = ::openat(dfd, probe.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const time_t local = std::time(nullptr);
  if (fd < 0) return local;
  struct stat st {};
  const bool stamped = ::fstat(fd, &st) == 0;
  ::unlinkat(dfd, probe.c_str(), 0);
  ::close(fd);
  return stamped ? st.st_mtime : local;
}

// The last time anybody wrote the file (a save writes its temporary and its copy from start
// to end, and renames only what it has written).
time_t lastTouched(const struct stat& st) { return st.st_mtime; }

// Calls `abandoned(dfd, name)` for each file of `folder` whose name ends in `mark` and that no
// save holds (its lock had here, while the call runs) and nobody has touched for an hour; sets
// `young` when one was left for being touched lately.
template <class Visit>
void forEachAbandoned(const std::string& folder, std::string_view mark, bool* young, Visit&& abandoned) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  const int dfd = ::dirfd(d);
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d))
    if (hasMarkedEnd(e->d_name, mark)) names.emplace_back(e->d_name);
  time_t now = 0;
  for (const std::string& name : names) {
    const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A save still writing holds its file's lock here; on a disk without locks, or where the
    // lock cannot be tried, only the hour tells.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const Lock lock = regular ? tryLock(fd, LOCK_EX, folder) : Lock::Held;
    if (lock == Lock::Had || lock == Lock::None) {
      if (now == 0) now = diskClockAt(dfd);
      if (now - lastTouched(st) >= kUntouchedLong.count()) abandoned(dfd, name);
      else if (young) *young = true;
    }
    ::close(fd);
  }
  ::closedir(d);
}

}  // namespace

long long diskClockIn(const std::string& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return std::time(nullptr);
  const time_t now = diskClockAt(dfd);
  ::close(dfd);
  return now;
}

std::string randomNameLetters() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 gen{std::random_device{}() ^ (uint64_t(::getpid()) << 32) ^ uint64_t(std::time(nullptr))};
  std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
  std::string s(kNameLetters, 'x');
  for (char& c : s) c = kAlphabet[pick(gen)];
  return s;
}

bool isSaveTemporaryName(std::string_view name) { return hasMarkedEnd(name, kTemporaryMark); }

std::string saveTemporaryName(std::string_view name, size_t nameMax, std::string_view letters) {
  return markedName(name, nameMax, kTemporaryMark, letters);
}

std::string saveBackupName(std::string_view name, size_t nameMax, std::string_view letters) {
  return markedName(name, nameMax, kBackupMark, letters);
}

size_t nameMaxOf(const std::string& folder) {
  const long n = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return n > 0 ? size_t(n) : 255;
}

int removeLeftoverTemporaries(const std::string& folder, bool* skipped) {
  int removed = 0;
  forEachAbandoned(folder, kTemporaryMark, skipped, [&](int dfd, const std::string& name) {
    if (::unlinkat(dfd, name.c_str(), 0) == 0) ++removed;
  });
  return removed;
}

std::vector<std::string> leftoverBackups(const std::string& folder) {
  std::vector<std::string> left;
  forEachAbandoned(folder, kBackupMark, nullptr,
                   [&](int, const std::string& name) { left.push_back(pathInFolder(folder, name)); });
  std::sort(left.begin(), left.end());
  return left;
}

std::string fileOfBackup(const std::string& backup) {
  const size_t mark = backup.rfind(kBackupMark);
  if (mark == std::string::npos) return backup;
  const std::string file = backup.substr(0, mark);
  const std::string folder = folderOf(backup);
  if (fileNameOf(backup).size() < nameMaxOf(folder) || fileExists(file)) return file;
  // The copy's name was cut to fit: the file is the one whose name begins as the cut one.
  const std::string stem = fileNameOf(file);
  std::vector<std::string> matching;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string_view name = e->d_name;
      if (name.size() > stem.size() && name.substr(0, stem.size()) == stem && !hasMarkedEnd(name, kBackupMark) &&
          !hasMarkedEnd(name, kTemporaryMark))
        matching.emplace_back(name);
    }
    ::closedir(d);
  }
  return matching.size() == 1 ? pathInFolder(folder, matching.front()) : file;
}

}  // namespace qv::rt
