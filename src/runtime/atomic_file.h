#pragma once
// A file written piece by piece into a temporary beside the file it replaces and renamed over
// it only when it is complete and on the disk, so a failed, abandoned or interrupted write
// leaves any file already there as it was. writeFileAtomic (files.h) is the one-piece form.
//
// What is on the disk is kept: a save through a symbolic link replaces the file the link leads
// to (the link stays), the new file takes the old one's mode, and its owner and group where the
// system allows, and a new file gets the mode the user's umask gives. The temporary is named
// "<name>.quorvelant-save-XXXXXX", visible, so that a person who finds one left by a save that
// never ended knows it; the next save in that folder, or the next start, removes it.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv::rt {

class AtomicFileWriter {
 public:
  // Creates the temporary; failed() says when it could not.
  explicit AtomicFileWriter(std::string path);
  // Removes the temporary unless commit() succeeded.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Appends; false once any write has failed (the rest is then ignored).
  bool write(const void* data, size_t size);
  // Puts the file on the disk in place of the target (the file, then the folder's entry, synced
  // before it returns); false (and the temporary gone) when anything failed.
  bool commit();

  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  // The file written: the path given, or the file its symbolic links lead to.
  const std::string& target() const { return target_; }

 private:
  void fail(std::string why);
  void discard();
  void keepAttributesOfTarget();

  std::string path_, target_, temp_, error_;
  static constexpr size_t kWritebackStretch = size_t(8) << 20;
  int fd_ = -1;
  size_t written_ = 0, flushed_ = 0;
  bool failed_ = false;
};

// The temporaries of saves: "<name>.quorvelant-save-" and six letters or digits.
bool isSaveTemporaryName(std::string_view name);
// The temporary's name for a file called `name`: the name cut (at a character's edge) where the
// whole would not fit in `nameMax` bytes.
std::string saveTemporaryName(std::string_view name, size_t nameMax, std::string_view letters);

// Puts the folder's entries on the disk (a file made or renamed in it): a power cut then finds
// the file under its name.
void syncFolder(const std::string& folder);

// Removes the temporaries in `folder` that no save is writing any more (a save holds a lock on
// its own while it lives); how many were removed.
int removeLeftoverTemporaries(const std::string& folder);

// Every save notes the folder of its temporary in the list at `listPath` ("" for none), so that
// a start can clean up after a save that never ended: cleanNotedSaveFolders removes the leftovers
// of the folders the list names and keeps only those in which a save is still writing.
void setSaveFolderList(const std::string& listPath);
int cleanNotedSaveFolders(const std::string& listPath);

}  // namespace qv::rt
