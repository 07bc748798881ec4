// The instances' lists: this instance's own, made, held, written a record at a time and kept
// fresh; the others', read to find what their windows show and their routes write.
#include "runtime/instance_lists.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/app.h"
#include "runtime/file_locks.h"
#include "runtime/list_reading.h"
#include "runtime/save_leftovers.h"
#include "runtime/shown_recordings.h"
#include "runtime/write_faults.h"

namespace qv::rt {

namespace {

// Often enough that another computer never takes a running instance's list for an ended one's.
constexpr std::chrono::minutes kTouchEvery{5};

std::unique_ptr<InstanceList> gOwn;
std::vector<std::string> gListsFolders;  // where the others' lists are looked for
std::function<void(const std::string&, const std::string&, const std::string&)> gListNotice;
std::vector<std::array<std::string, 3>> gListUntold;  // found before a notice was set
std::chrono::steady_clock::time_point gLastTouch;

// The path as text that another instance compares with: absolute, its links followed, its
// "." and ".." gone. Only this instance's own paths are looked at to make it.
std::string comparableText(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? std::filesystem::path(path).lexically_normal().string() : canonical.string();
}

}  // namespace

InstanceList::InstanceList(const std::string& folder) {
  if (folder.empty()) {
    error_ = ENOENT;
    return;
  }
  makeFolders(folder);
  // Locked and named at once: a start that finds the list unlocked and nameless takes it for
  // one whose instance ended. One that took it in that moment has removed it: this instance
  // then makes another. A list not had is removed at once, so that none is left behind.
  for (int attempt = 0; attempt < 10 && fd_ < 0; ++attempt) {
    const std::string path = pathInFolder(folder, std::to_string(::getpid()) + "-" + randomNameLetters());
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error_ = errno;
      return;
    }
    const Lock got = tryLock(fd, LOCK_EX, folder);
    const std::string named = instanceRecord(thisInstance());
    bool had = (got == Lock::Had || got == Lock::None) && ::write(fd, named.data(), named.size()) == ssize_t(named.size());
    if (!had && got != Lock::Held) error_ = got == Lock::Failed ? errno : ENOSPC;
    struct stat held {}, there {};
    had = had && ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &there) == 0 && held.st_ino == there.st_ino &&
          held.st_dev == there.st_dev;
    if (had) {
      fd_ = fd;
      path_ = path;
      return;
    }
    if (got != Lock::Held) ::unlink(path.c_str());
    ::close(fd);
  }
}

InstanceList::~InstanceList() {
  if (fd_ >= 0) ::close(fd_);
}

int InstanceList::append(const std::string& records, std::optional<SaveCall> call) {
  if (fd_ < 0) return 0;
  // One write: another instance reads every record whole or not at all. One cut short (a full
  // disk) is taken back, so that the records after it are read.
  const off_t before = ::lseek(fd_, 0, SEEK_END);
  const auto put = [&] { return ::write(fd_, records.data(), records.size()); };
  const ssize_t n = call ? saveCall(*call, path_, put) : put();
  if (n == ssize_t(records.size())) return 0;
  const int error = n < 0 ? errno : ENOSPC;
  if (before >= 0) (void)!::ftruncate(fd_, before);
  return error;
}

void InstanceList::noteFolder(const std::string& folder) {
  if (fd_ < 0 || std::find(folders_.begin(), folders_.end(), folder) != folders_.end()) return;
  // A folder the list could not take is noted again at the next save there.
  if (append(folderRecord(folder), SaveCall::NoteFolder) == 0) folders_.push_back(folder);
}

void InstanceList::republish() { append(setRecords(published_, results_), std::nullopt); }

void InstanceList::publish(const std::vector<OpenRecording>& open) {
  std::vector<OpenRecording> comparable = open;
  for (OpenRecording& r : comparable) r.path = comparableText(r.path);
  if (fd_ < 0 || comparable == published_) return;
  published_ = std::move(comparable);
  republish();
}

void InstanceList::publishResultsFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> comparable;
  for (const std::string& p : paths) comparable.push_back(comparableText(p));
  if (fd_ < 0 || comparable == results_) return;
  results_ = std::move(comparable);
  republish();
}

int InstanceList::noteWriting(const std::string& file, const std::string& copy, uint64_t size, uint64_t sum) {
  return append(writingRecord({file, copy, size, sum}), SaveCall::NoteWriting);
}

bool InstanceList::isThis(const FileIdentity& file) const {
  if (fd_ < 0) return false;
  const FileIdentity own = openFileIdentity(fd_);
  return own.sameFileAs(file);
}

bool InstanceList::touch() {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return true;
  if (st.st_nlink == 0) return false;
  ::futimens(fd_, nullptr);
  return true;
}

void InstanceList::takeOver(const InstanceList& from) {
  for (const std::string& folder : from.folders_) noteFolder(folder);
  published_ = from.published_;
  results_ = from.results_;
  republish();
}

std::string localListsFolder() {
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/') {
    struct stat st {};
    if (::stat(run, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
      return std::string(run) + "/Quorvelant/instances";
  }
  // A folder of /tmp is this user's only when this user made it, and it lets nobody else in.
  const std::string top = "/tmp/quorvelant-" + std::to_string(::geteuid());
  struct stat st {};
  if (::lstat(top.c_str(), &st) == 0 && (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0))
    return {};
  return top + "/instances";
}

void setInstanceListNotice(std::function<void(const std::string&, const std::string&, const std::string&)> notice) {
  gListNotice = std::move(notice);
  if (!gListNotice) return;
  std::vector<std::array<std::string, 3>> untold;
  untold.swap(gListUntold);
  for (const auto& [folder, why, instead] : untold) gListNotice(folder, why, instead);
}

namespace {

// This computer's own folder of lists, made private to this user.
bool makeLocalFolder(const std::string& lists) {
  ::mkdir(folderOf(folderOf(lists)).c_str(), 0700);
  ::mkdir(folderOf(lists).c_str(), 0700);
  return !localListsFolder().empty();
}

// Told once for that folder (remembered beside the lists of this computer).
void tellListKeptElsewhere(const std::string& folder, int why, const std::string& instead) {
  const std::string memory = instead.empty() ? std::string() : folderOf(instead) + "/lists kept here";
  std::ifstream in(memory);
  for (std::string line; !memory.empty() && std::getline(in, line);)
    if (line == folder) return;
  if (gListNotice) gListNotice(folder, std::strerror(why), instead);
  else gListUntold.push_back({folder, std::strerror(why), instead});
  if (!memory.empty()) std::ofstream(memory, std::ios::app) << folder << '\n';
}

}  // namespace

void keepInstanceListIn(const std::string& folder) {
  gOwn.reset();
  gListsFolders.clear();
  gLastTouch = std::chrono::steady_clock::now();
  if (folder.empty()) return;
  // An instance that ends takes its list with it: another computer, which cannot see that it
  // ended, would otherwise keep its recordings apart until its list fell silent. (A killed one
  // leaves its list, for a start to judge.)
  static const bool removedAtExit = (atProgramExit([] {
                                       if (gOwn && gOwn->kept()) ::unlink(gOwn->path().c_str());
                                       gOwn.reset();
                                     }),
                                     true);
  (void)removedAtExit;
  gListsFolders.push_back(folder);
  gOwn = std::make_unique<InstanceList>(folder);
  if (gOwn->kept()) return;
  // A home that may not be written: the instances of this computer keep apart through a folder
  // of its own, and the person hears that those of other computers are not kept apart by it.
  const std::string local = localListsFolder();
  if (local == folder) return;
  const int why = gOwn->error();
  if (!local.empty() && makeLocalFolder(local)) {
    gListsFolders.push_back(local);
    gOwn = std::make_unique<InstanceList>(local);
  }
  tellListKeptElsewhere(folder, why, gOwn->kept() ? local : std::string());
}

bool instanceListKept() { return gOwn && gOwn->kept(); }

void noteSaveFolder(const std::string& folder) {
  if (gOwn) gOwn->noteFolder(folder);
}

void publishOpenRecordings(const std::vector<OpenRecording>& open) {
  std::vector<std::string> paths;
  for (const OpenRecording& r : open) paths.push_back(r.path);
  holdShownRecordings(paths);
  if (gOwn) gOwn->publish(open);
}

void publishResultsFiles(const std::vector<std::string>& paths) {
  if (gOwn) gOwn->publishResultsFiles(paths);
}

int noteWritingInto(const std::string& file, const std::string& copy, uint64_t size, uint64_t sum) {
  return gOwn ? gOwn->noteWriting(file, copy, size, sum) : 0;
}

void keepInstanceListFresh() {
  if (!gOwn || !gOwn->kept()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - gLastTouch < kTouchEvery) return;
  gLastTouch = now;
  if (gOwn->touch()) return;
  // Taken for an ended instance's by another computer that did not hear from this one for
  // long (a computer asleep): made again, with what it held.
  auto again = std::make_unique<InstanceList>(folderOf(gOwn->path()));
  if (!again->kept()) return;
  again->takeOver(*gOwn);
  gOwn = std::move(again);
}

namespace {

struct Destination {
  std::string text;       // as compared: absolute, links followed
  FileIdentity identity;  // the file there now, when there is one
  bool foldsCase = false;
};

// The name with the case of each of its letters turned round.
std::string caseTurned(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

// The disk that holds the file tells no case apart: the name with its letters' case turned
// names a file too, while the folder holds no file of that name.
bool foldsCase(const std::string& path) {
  const std::string name = fileNameOf(path), turned = caseTurned(name);
  struct stat st {};
  if (turned == name || ::lstat(pathInFolder(folderOf(path), turned).c_str(), &st) != 0) return false;
  DIR* d = ::opendir(folderOf(path).c_str());
  if (!d) return false;
  bool listed = false;
  while (const dirent* e = ::readdir(d)) listed = listed || turned == e->d_name;
  ::closedir(d);
  return !listed;
}

Destination destinationOf(const std::string& path) {
  Destination d;
  d.text = comparableText(path);
  d.identity = fileIdentityOf(path);
  d.foldsCase = d.identity.exists && foldsCase(d.text);
  return d;
}

bool sameText(const std::string& published, const Destination& d) {
  if (published == d.text) return true;
  if (!d.foldsCase || published.size() != d.text.size()) return false;
  return std::equal(published.begin(), published.end(), d.text.begin(), [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
  });
}

// Calls `visit(contents, sameComputer)` for the list of each other instance that runs, until it
// answers true.
template <class Visit>
void forEachOtherRunningList(Visit&& visit) {
  for (const std::string& folder : gListsFolders)
    for (const std::string& name : listsIn(folder)) {
      OpenList list(pathInFolder(folder, name), false);
      // This instance's own list is not another's.
      if (!list.open() || (gOwn && gOwn->isThis(openFileIdentity(list.fd())))) continue;
      if (list.judge(folder, false) != ListInstance::Runs) continue;
      const ListContents c = list.contents();
      const bool sameComputer = !c.instance || c.instance->host == thisInstance().host;
      if (visit(c, sameComputer)) return;
    }
}

}  // namespace

std::optional<std::string> recordingOpenElsewhere(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const bool held = shownByAnotherInstance(path);
  if (gListsFolders.empty()) return held ? std::optional<std::string>("") : std::nullopt;
  const Destination d = destinationOf(path);
  std::optional<std::string> found;
  forEachOtherRunningList([&](const ListContents& c, bool sameComputer) {
    for (const OpenRecording& r : c.recordings) {
      // The file's identity means the same file only on the computer that took it.
      const bool sameFile = sameComputer && d.identity.exists && r.identity.exists &&
                            r.identity.device == d.identity.device && r.identity.inode == d.identity.inode;
      if (sameFile || sameText(r.path, d)) {
        found = r.path;
        return true;
      }
    }
    return false;
  });
  if (!found && held) found = "";
  return found;
}

std::optional<std::string> resultsFileWrittenElsewhere(const std::string& path) {
  if (gListsFolders.empty() || path.empty()) return std::nullopt;
  const Destination d = destinationOf(path);
  std::optional<std::string> found;
  forEachOtherRunningList([&](const ListContents& c, bool) {
    for (const std::string& written : c.resultsFiles)
      if (sameText(written, d)) {
        found = written;
        return true;
      }
    return false;
  });
  return found;
}

}  // namespace qv::rt
