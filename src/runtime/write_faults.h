#pragma once
// Where a write can go wrong in ways the disk does not show on demand: a full disk, a save
// whose memory runs short, another program stepping in between two steps of a save. The save
// path asks the writes' faults at those points; the program's own has none, and a test
// installs one of its own that fails as the case needs.
#include <string>

namespace qv::rt {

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
};

// The faults the save path asks: the program's own (none) until others are installed.
WriteFaults& writeFaults();
// Installs `faults` (kept by the caller, alive while installed); nullptr puts back the
// program's own.
void installWriteFaults(WriteFaults* faults);

}  // namespace qv::rt
