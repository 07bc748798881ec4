// Opening, reading and judging another instance's list.
#include "runtime/list_reading.h"

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "runtime/file_locks.h"

namespace qv::rt {

namespace {

// A list this young and still empty may be one whose instance has made it and is about to lock it.
constexpr time_t kNewbornSeconds = 5;
constexpr size_t kLongestList = size_t(64) << 20;

std::optional<std::string> readListFile(int fd, const struct stat& st) {
  if (size_t(st.st_size) > kLongestList) return std::nullopt;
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

std::vector<std::string> listsIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

OpenList::OpenList(const std::string& path, bool forClearing) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  fd_ = forClearing ? ::open(path.c_str(), flags | O_RDWR | O_APPEND) : -1;
  if (fd_ < 0) fd_ = ::open(path.c_str(), flags | O_RDONLY);
  regular_ = fd_ >= 0 && ::fstat(fd_, &look_) == 0 && S_ISREG(look_.st_mode);
}

OpenList::~OpenList() {
  if (fd_ >= 0) ::close(fd_);
}

const ListContents& OpenList::contents() {
  if (!read_ && regular_) {
    struct stat now {};
    if (::fstat(fd_, &now) == 0) look_ = now;
    if (const auto bytes = readListFile(fd_, look_)) contents_ = readListContents(*bytes);
  }
  read_ = true;
  return contents_;
}

ListInstance OpenList::judge(const std::string& folder, bool exclusive) {
  if (!regular_) return ListInstance::TooNew;
  const Lock lock = tryLock(fd_, exclusive ? LOCK_EX : LOCK_SH, folder);
  if (lock == Lock::Held || lock == Lock::Failed) return ListInstance::Runs;
  const ListContents& c = contents();
  const time_t now = std::time(nullptr);
  if (!c.instance) {
    // An earlier version's list, judged by its lock alone; an empty one just made may be one
    // whose instance is about to lock and name it.
    const bool newborn = look_.st_size == 0 && now - look_.st_mtime < kNewbornSeconds;
    return newborn ? ListInstance::TooNew : ListInstance::Ended;
  }
  switch (instanceRuns(*c.instance)) {
    // Another computer's lock is not seen from here: only its touches tell.
    case InstanceRuns::Unknown:
      return now - look_.st_mtime < std::chrono::seconds(kOtherComputerSilence).count() ? ListInstance::Runs
                                                                                        : ListInstance::Ended;
    // This computer's instance holds its list locked while it runs, where the disk gives locks.
    case InstanceRuns::Yes: return lock == Lock::None ? ListInstance::Runs : ListInstance::Ended;
    case InstanceRuns::No: break;
  }
  return ListInstance::Ended;
}

bool OpenList::append(const std::string& records) {
  return fd_ >= 0 && ::write(fd_, records.data(), records.size()) == ssize_t(records.size());
}

}  // namespace qv::rt
