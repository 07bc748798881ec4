#pragma once
// A file written piece by piece into a temporary beside the file it replaces and renamed over
// it only when it is complete and on the disk, so a failed, abandoned or interrupted write
// leaves any file already there as it was. writeFileAtomic (files.h) is the one-piece form.
//
// What is on the disk is kept: a save through a symbolic link replaces the file the link leads
// to (the link stays; a loop of links is refused), the new file takes the old one's mode, its
// owner and group, its ACL and its extended attributes where the system allows, and a new file
// gets the mode the user's umask gives. Only the version of the file that was there when the
// write began (or the one the caller names) is replaced: a file changed on the disk while the
// new one was written is left alone unless the caller says otherwise. The temporary is named
// "<name>.quorvelant-save-XXXXXX", visible, so that a person who finds one left by a save that
// never ended knows it; a later save in that folder, or a later start, removes it once nobody
// has touched it for an hour (save_leftovers.h).
//
// An error is never taken for an answer: a look, a size, an owner or a mode the system could not
// give fails the save with the system's reason, and the file stays as it was. Only the system's
// own "not here" answers go on: no file there yet, an owner or mode this user may not give, a
// file system that keeps no such attribute.
//
// Where a rename would lose what the file is (its owner or group, which this user may not give a
// new file; a hard link, which a new file would split off), the new version is written into the
// file itself instead, as careful editors do: a complete copy of the old version is put beside
// it first ("<name>.quorvelant-backup-XXXXXX"), removed once the new one is on the disk, and left
// for the person when the writing never ended. Before it writes, the instance's list is told what
// the file is to become (its size and its sum), so that a start after a writing cut off can say
// whether the file holds the whole new version. A new file is made as the system makes one: the
// umask, or the folder's default ACL, gives its mode.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/files.h"
#include "runtime/save_leftovers.h"

namespace qv::rt {

class FolderLock;

class AtomicFileWriter {
 public:
  // Creates the temporary; failed() says when it could not. The file now at `path` is the
  // version the commit replaces.
  explicit AtomicFileWriter(std::string path);
  // Removes the temporary unless commit() succeeded.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Appends; false once any write has failed (the rest is then ignored).
  bool write(const void* data, size_t size);
  // The temporary, for a writer that writes it through its path (a printer's file): it is to
  // call tookWrittenFile() once that writer is done, instead of write().
  const std::string& temporary() const { return temp_; }
  // The temporary holds what another writer put there through its path: that is the new version.
  bool tookWrittenFile();
  // The version of the target that may be replaced, when it is not the one there as the write
  // began (the one the person was asked about).
  void expectTarget(const FileIdentity& version) { expected_ = version; }
  // Puts the file on the disk in place of the target (the file, then the folder's entry, synced
  // before it returns); false (and the temporary gone) when anything failed. False with
  // changedOnDisk() when the target is no longer the version expected: the temporary is kept,
  // and a commit after expectTarget(the version found) replaces the new version. The look and
  // the rename are one step for every instance of the program: of two saves that expect one
  // version, the second finds the first's file.
  bool commit();
  // After a commit: the version of the file put there, as a look at the path finds it while
  // nothing changes it (whatever the path names by the time this is asked).
  const FileIdentity& committed() const { return committed_; }

  bool failed() const { return failed_; }
  // After a commit that failed: the target holds the new version all the same (the disk did not
  // confirm its folder's entries), so the file at the path is not the old one.
  bool replaced() const { return replaced_; }
  bool changedOnDisk() const { return changed_; }
  // The person called the commit off while another program held the folder (file_locks.h).
  bool calledOff() const { return calledOff_; }
  const std::string& error() const { return error_; }
  // The file written: the path given, or the file its symbolic links lead to.
  const std::string& target() const { return target_; }

 private:
  void fail(std::string why);
  void discard();
  bool keepAttributesOfTarget();
  bool temporaryHoldsAllWritten();
  bool writeIntoTarget();
  bool finishRename(FolderLock& folder);

  std::string path_, target_, temp_, error_;
  FileIdentity expected_, committed_;
  static constexpr size_t kWritebackStretch = size_t(8) << 20;
  int fd_ = -1;
  size_t written_ = 0, flushed_ = 0;
  bool failed_ = false, changed_ = false, calledOff_ = false, replaced_ = false;
  bool inPlace_ = false;  // the rename would change the target's owner or group, or split its links
  bool madeAsNew_ = false;  // the temporary took the mode the system gives a new file
};

}  // namespace qv::rt
