#pragma once
// The lists the program's instances keep in one shared folder, a list each, held locked by its
// instance while it runs: the folders its saves write in (so that a start can clear what a save
// that never ended left there) and the recordings its windows show (so that no instance writes
// over a recording open in another). A list that no instance holds belongs to one that ended or
// was killed: its recordings are open nowhere, and a start clears its folders and removes it.
// Where the folder's disk gives no locks there are no lists (file_locks.h tells the person).
//
// A list is a series of records: a kind letter, the length of its text in decimal, ':', the
// text (any bytes, a line end among them) and a line end. A record cut short (its instance
// killed while writing it) is not read. An earlier version wrote one folder a line; such a list
// is read as it was written.
#include <optional>
#include <string>
#include <vector>

#include "runtime/files.h"

namespace qv::rt {

// A recording a window of an instance shows: where that window read it, and the file it was.
struct OpenRecording {
  std::string path;
  FileIdentity identity;
  bool operator==(const OpenRecording&) const = default;
};

// One instance's list: made in `folder` (and the folder with it) and locked at once; kept()
// is false where it could not be (no locks there, no room). Dropped, it is left on the disk
// unlocked, as a killed instance leaves it, for the next start to clear.
class InstanceList {
 public:
  explicit InstanceList(const std::string& folder);
  ~InstanceList();
  InstanceList(const InstanceList&) = delete;
  InstanceList& operator=(const InstanceList&) = delete;

  bool kept() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // Notes a folder a save of this instance writes in (once a folder).
  void noteFolder(const std::string& folder);
  // The recordings this instance's windows show now, in place of those published before.
  void publish(const std::vector<OpenRecording>& open);
  // The list is this file (the one open as `fd`, or at `path`).
  bool isThis(const FileIdentity& file) const;

 private:
  void append(const std::string& records);
  int fd_ = -1;
  std::string path_;
  std::vector<std::string> folders_;
  std::vector<OpenRecording> published_;
};

// This instance's own list, in `folder` ("": none; the one before is dropped as a kill drops it).
// The folder is where recordingOpenElsewhere looks, also when no list could be made there.
void keepInstanceListIn(const std::string& folder);
// This instance keeps a list (it publishes what it has open).
bool instanceListKept();
// Through this instance's list (nothing without one).
void noteSaveFolder(const std::string& folder);
void publishOpenRecordings(const std::vector<OpenRecording>& open);

// The recording a window of another instance that runs shows, when it is the file at `path`
// (under any spelling, through links, or a hard link to it): the path that window read it at.
std::optional<std::string> recordingOpenElsewhere(const std::string& path);

// Clears the folders named in the lists in `folder` that no instance holds any more of every
// temporary no save is writing, and removes those lists; a list whose folder still held a
// temporary too new to judge stays, for a later start. How many temporaries were removed. The
// copies a writing into a file left in those folders (leftoverBackups) are added to
// `backupsLeft` when given.
int cleanAfterEndedInstances(const std::string& folder, std::vector<std::string>* backupsLeft = nullptr);
// One list of folders (as an earlier version of the program kept for all its instances): the
// leftovers of its folders removed, and the list with them.
int cleanNotedSaveFolders(const std::string& listPath);

// The records of a list, as written (tests read and write lists through them).
std::string listRecord(char kind, const std::string& text);
struct ListContents {
  std::vector<std::string> folders;
  std::vector<OpenRecording> recordings;  // the last set published whole
};
ListContents readListContents(const std::string& bytes);

}  // namespace qv::rt
