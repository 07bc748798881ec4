#pragma once
// The lists the program's instances keep in one shared folder (the user's), a list each, held
// locked by its instance while it runs: which instance it is (its computer, boot and process),
// the folders its saves write in (so that a start can clear what a save that never ended left
// there), the recordings its windows show and the results files its routes write (so that no
// instance writes over them), and, before a save writes into a file itself, what that file is to
// become (so that a start after it was cut off can say whether it holds the whole new version).
//
// Whether a list's instance runs: on this computer, its lock held or its process running; a list
// of another computer that shares the folder is taken for a running instance's while it has been
// touched within the hour (a running instance touches its list every few minutes, and removes it
// as it ends). A list of an instance that was killed is cleared by a start: its folders, then
// the list.
//
// A list is a series of records: a kind letter, the length of its text in decimal, ':', the
// text (any bytes, a line end among them) and a line end. A record cut short (its instance
// killed while writing it) is not read, nor is a kind this version does not know. Lists written
// before lists named their instance are judged by their lock alone; a list of one folder a line,
// as the earliest version wrote them, is read as it was written.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "runtime/instance_identity.h"
#include "runtime/write_faults.h"

namespace qv::rt {

// A recording a window of an instance shows: where that window read it, and the file it was.
struct OpenRecording {
  std::string path;
  FileIdentity identity;
  bool operator==(const OpenRecording&) const = default;
};

// How long another computer's list may go untouched and still be taken for a running instance's
// (a running instance touches its list every few minutes; one that ends removes it).
constexpr std::chrono::hours kOtherComputerSilence{1};

// One instance's list: made in `folder` (and the folder with it) and locked at once; kept()
// is false where it could not be (no room, a folder that may not be written). On a disk without
// locks it is kept all the same, judged by its instance's identity. Dropped, it is left on the
// disk unlocked, as a killed instance leaves it, for the next start to clear; the program's end
// removes it.
class InstanceList {
 public:
  explicit InstanceList(const std::string& folder);
  ~InstanceList();
  InstanceList(const InstanceList&) = delete;
  InstanceList& operator=(const InstanceList&) = delete;

  bool kept() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // Why the list could not be made (kept() false): the system's error.
  int error() const { return error_; }
  // Notes a folder a save of this instance writes in (once a folder).
  void noteFolder(const std::string& folder);
  // The recordings this instance's windows show now, in place of those published before.
  void publish(const std::vector<OpenRecording>& open);
  // The results files this instance's routes write now, in place of those published before.
  void publishResultsFiles(const std::vector<std::string>& paths);
  // Before a save writes into `file` itself: the copy of the old version beside it, and the size
  // and sum of the new one. 0, or the system's error.
  int noteWriting(const std::string& file, const std::string& copy, uint64_t size, uint64_t sum);
  // The list is this file (the one open as `fd`, or at `path`).
  bool isThis(const FileIdentity& file) const;
  // Touches the list, so that another computer takes it for a running instance's; false when
  // the list is no longer on the disk (another computer took it for an ended one).
  bool touch();
  // Notes and publishes what `from` noted and published, for a list made in its place.
  void takeOver(const InstanceList& from);

 private:
  // 0, or the system's error; `call` names the save's call it is (none for what a window shows).
  int append(const std::string& records, std::optional<SaveCall> call);
  void republish();
  int fd_ = -1, error_ = 0;
  std::string path_;
  std::vector<std::string> folders_;
  std::vector<OpenRecording> published_;
  std::vector<std::string> results_;
};

// This instance's own list, in `folder` ("": none; the one before is dropped as a kill drops it).
// Where the folder takes no list (a home that may not be written), the list is kept in a folder
// of this computer's own instead, told once through the notice. The folders are where
// recordingOpenElsewhere looks, also when no list could be made there.
void keepInstanceListIn(const std::string& folder);
void setInstanceListNotice(std::function<void(const std::string& folder, const std::string& why,
                                              const std::string& instead)> notice);
// The folder of this computer's own where lists go when the user's folder takes none ("" when
// the place is taken by a folder that is not this user's alone).
std::string localListsFolder();
// This instance keeps a list (it publishes what it has open).
bool instanceListKept();
// Through this instance's list (nothing without one).
void noteSaveFolder(const std::string& folder);
void publishOpenRecordings(const std::vector<OpenRecording>& open);
void publishResultsFiles(const std::vector<std::string>& paths);
// 0, or the system's error (none without a list: nothing to note into).
int noteWritingInto(const std::string& file, const std::string& copy, uint64_t size, uint64_t sum);
// Touches this instance's list every few minutes (called as the program waits for events); a
// list another computer removed meanwhile is made again.
void keepInstanceListFresh();

// The recording a window of another instance that runs shows, when it is the file at `path`
// (under any spelling, through links, a hard link to it, another letter case on a disk that
// does not tell cases apart): the path that window read it at; "" when an instance holds it shown
// (shown_recordings.h) but no list names it (another user's, or another computer's). Another
// instance's paths are compared as text, never looked at: a share that does not answer holds
// nothing up here.
std::optional<std::string> recordingOpenElsewhere(const std::string& path);
// The file at `path` is a results file a route of another instance that runs writes to, as its
// list names it: the path it writes at.
std::optional<std::string> resultsFileWrittenElsewhere(const std::string& path);

// A save that wrote into a file and never ended: the copy of the old version it left beside the
// file, and what the file holds now against what that save noted it was to become.
struct CutOffSave {
  // The file holds the whole new version; is still the old one (the copy's twin); holds neither
  // whole; or is not told by any note (an earlier version's save).
  enum class Ended { Finished, NotBegun, Cut, Unknown };
  std::string file, copy;
  Ended ended = Ended::Unknown;
  uint64_t sizeNow = 0, sizeNoted = 0;
};

// Clears the folders named in the lists in `folder` whose instances ended of every temporary no
// save is writing, and removes those lists; a list whose folder still held a temporary touched
// too lately to judge stays, for a later start. How many temporaries were removed. The saves
// into a file those instances left cut off are added to `cutOff` when given (each once: a list
// that stays remembers it told them).
int cleanAfterEndedInstances(const std::string& folder, std::vector<CutOffSave>* cutOff = nullptr);
// One list of folders (as an earlier version of the program kept for all its instances): the
// leftovers of its folders removed, and the list with them.
int cleanNotedSaveFolders(const std::string& listPath);

// The records of a list, as written (tests read and write lists through them).
std::string listRecord(char kind, const std::string& text);
struct WritingNote {
  std::string file, copy;
  uint64_t size = 0, sum = 0;
};
struct ListContents {
  std::optional<InstanceIdentity> instance;
  std::vector<std::string> folders;
  std::vector<OpenRecording> recordings;  // the last set published whole
  std::vector<std::string> resultsFiles;  // of the same set
  std::vector<WritingNote> writings;
  std::vector<std::string> told;  // the copies a start has named already
};
ListContents readListContents(const std::string& bytes);
std::string instanceRecord(const InstanceIdentity& id);
std::string folderRecord(const std::string& folder);
// A set published whole: the recordings shown (their paths as given) and the results files written.
std::string setRecords(const std::vector<OpenRecording>& recordings, const std::vector<std::string>& resultsFiles);
std::string writingRecord(const WritingNote& note);
std::string toldRecord(const std::string& copy);

}  // namespace qv::rt
