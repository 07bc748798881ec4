#pragma once
// A disk that fails as a test asks: installed in place of the program's write faults, it
// fails the next so many saves, output writes or text buffers, and calls a test's own
// function between the steps of a save.
#include <cerrno>
#include <functional>
#include <string>

#include "runtime/write_faults.h"

namespace qvtest {

class FaultyDisk : public qv::rt::WriteFaults {
 public:
  // The next `refusedSaves` saves fail once their temporary is made.
  int refusedSaves = 0;
  // The next `fullOutputWrites` writes to numbered files put half their bytes down and then
  // fail with `outputError`.
  int fullOutputWrites = 0;
  int outputError = ENOSPC;
  // The next `shortTextBuffers` text data file writes run out of memory.
  int shortTextBuffers = 0;
  // Called at those steps of a save; empty for none.
  std::function<void(const std::string& target)> onBeforeRename, onBeforeWritingInPlace;
  // Called before each system call of a save; empty for none.
  std::function<void(qv::rt::SaveCall call, const std::string& path)> onCall;

  // The `occurrence`-th time (counted from 1) a save makes `call` from now on, it fails with
  // `error`; `reached` counts the times the call was made since.
  void failCall(qv::rt::SaveCall call, int error, int occurrence = 1) {
    failing_ = call;
    failingError_ = error;
    occurrence_ = occurrence;
    reached = 0;
  }
  void failNoCall() { failingError_ = 0; }
  int reached = 0;

  bool saveRefused() override { return takeOne(refusedSaves); }
  int outputWriteError() override { return takeOne(fullOutputWrites) ? outputError : 0; }
  bool textBufferShort() override { return takeOne(shortTextBuffers); }
  void beforeRename(const std::string& target) override {
    if (onBeforeRename) onBeforeRename(target);
  }
  void beforeWritingInPlace(const std::string& target) override {
    if (onBeforeWritingInPlace) onBeforeWritingInPlace(target);
  }
  int callFails(qv::rt::SaveCall call, const std::string& path) override {
    if (onCall) onCall(call, path);
    if (failingError_ == 0 || call != failing_) return 0;
    return ++reached == occurrence_ ? failingError_ : 0;
  }

 private:
  qv::rt::SaveCall failing_ = qv::rt::SaveCall::LookAtTarget;
  int failingError_ = 0, occurrence_ = 1;
  static bool takeOne(int& left) {
    if (left <= 0) return false;
    --left;
    return true;
  }
};

// The test program's faulty disk, installed at its first use.
FaultyDisk& faultyDisk();

}  // namespace qvtest
