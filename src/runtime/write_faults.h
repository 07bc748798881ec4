#pragma once
// Where a write can go wrong in ways the disk does not show on demand: a full disk, a save
// whose memory runs short, another program stepping in between two steps of a save, any call of
// a save that the system answers with an error. The save path asks the writes' faults at those
// points; the program's own has none, and a test installs one of its own that fails as the case
// needs.
#include <cerrno>
#include <string>

namespace qv::rt {

// The system calls of a save, in the order a save makes them: each one a test may fail.
enum class SaveCall {
  LookAtTarget,     // the look at the file a save replaces (and at each link on the way to it)
  FollowLink,       // reading a link on the way
  CreateTemporary,  // the temporary beside the file
  LockTemporary,    // its lock, which tells every instance that a save writes it
  WriteTemporary,   // a piece of the new version into the temporary
  LookAtTemporary,  // the temporary's owner and size, as the disk has them
  KeepOwner,        // the old file's owner and group given to the new one
  KeepMode,         // its mode
  ListAttributes,   // its extended attributes (its ACL among them): their names
  ReadAttribute,    // one of them
  KeepAttribute,    // one of them given to the new file
  MayWrite,         // whether this user may write the old file (to write into it)
  SyncTemporary,    // the temporary put on the disk
  LockFolder,       // the folder's lock, held from the last look to the rename
  LookAgain,        // the last look at the file before it is replaced
  Rename,           // the new file put in the old one's place
  SyncFolder,       // the folder's entries put on the disk
  OpenTarget,       // the file opened to write the new version into it
  LookAtOld,        // the file so opened: which file and how long
  CreateCopy,       // the copy of the old version beside it
  WriteCopy,        // the old version copied into it
  SyncCopy,         // the copy put on the disk
  NameCopy,         // the copy given its name
  NoteWriting,      // the instance's list told what the file is to become
  WriteInPlace,     // the new version copied into the file
  TruncateInPlace,  // the file cut to the new version's length
  SyncInPlace,      // the file put on the disk
  NoteFolder,       // the instance's list told the folder a save writes in
};
constexpr int kSaveCalls = int(SaveCall::NoteFolder) + 1;
const char* saveCallName(SaveCall call);

class WriteFaults {
 public:
  virtual ~WriteFaults() = default;

  // A save's temporary has just been made: true fails the save there, as an unwritable disk.
  virtual bool saveRefused() { return false; }
  // A write to a numbered output file: an error number puts half its bytes down and then
  // fails with that error, as a disk that fills up while it is written; 0 writes it.
  virtual int outputWriteError() { return 0; }
  // A text data file's write is about to take its buffer: true finds the memory short.
  virtual bool textBufferShort() { return false; }
  // A save's commit, its folder locked, is about to compare the target with the version it
  // expects (another program may change it there).
  virtual void beforeRename(const std::string& target) { (void)target; }
  // A commit that writes into the target has the old version's copy beside it and is about to
  // put the new version in (a program killed there leaves that copy).
  virtual void beforeWritingInPlace(const std::string& target) { (void)target; }
  // A save is about to make `call` on `path`: an error number makes the call fail with it, as
  // the system would (the call is not made); 0 makes it.
  virtual int callFails(SaveCall call, const std::string& path) {
    (void)call;
    (void)path;
    return 0;
  }
};

// The faults the save path asks: the program's own (none) until others are installed.
WriteFaults& writeFaults();
// Installs `faults` (kept by the caller, alive while installed); nullptr puts back the
// program's own.
void installWriteFaults(WriteFaults* faults);

// Makes the system call `make` (which answers -1 and errno on failure, as the system does)
// unless the installed faults fail it first.
template <class Make>
auto saveCall(SaveCall call, const std::string& path, Make&& make) -> decltype(make()) {
  if (const int error = writeFaults().callFails(call, path)) {
    errno = error;
    return -1;
  }
  return make();
}

}  // namespace qv::rt
