// The write faults in force: none of the program's own, or those a caller installed.
#include "runtime/write_faults.h"

namespace qv::rt {
namespace {

// A WriteFaults whose virtual methods all keep their defaults, so it fails nothing; gInstalled
// points here until a caller installs other faults.
WriteFaults gNone;
// Never null, because installWriteFaults puts gNone back for nullptr, so writeFaults() can
// dereference it with no check.
WriteFaults* gInstalled = &gNone;

}  // namespace

const char* saveCallName(SaveCall call) {
  static constexpr const char* kNames[kSaveCalls] = {
      "look at the file",   "read a link",         "create the temporary", "lock the temporary",
      "write the temporary", "look at the temporary", "keep the owner",     "keep the mode",
      "list the attributes", "read an attribute",  "keep an attribute",    "ask whether it may be written",
      "sync the temporary", "lock the folder",     "look again",           "rename",
      "sync the folder",    "open the file",       "look at the file opened", "create the copy",
      "write the copy",     "sync the copy",       "name the copy",        "note the writing",
      "write in place",     "cut to length",       "sync in place",        "note the folder"};
  const int k = int(call);
  // A value outside SaveCall's range, such as int 28 (kSaveCalls), gets "?" instead of reading
  // past kNames.
  return k >= 0 && k < kSaveCalls ? kNames[k] : "?";
}

WriteFaults& writeFaults() { return *gInstalled; }

void installWriteFaults(WriteFaults* faults) { gInstalled = faults ? faults : &gNone; }

}  // namespace qv::rt
