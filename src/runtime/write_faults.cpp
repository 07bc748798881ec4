// The write faults in force: none of the program's own, or those a caller installed.
#include "runtime/write_faults.h"

namespace qv::rt {
namespace {

WriteFaults gNone;
WriteFaults* gInstalled = &gNone;

}  // namespace

WriteFaults& writeFaults() { return *gInstalled; }

void installWriteFaults(WriteFaults* faults) { gInstalled = faults ? faults : &gNone; }

}  // namespace qv::rt
