/*
 * Hands out one shared FaultyDisk, installing it as the write faults on first use.
 */
#include "support/faulty_disk.h"

namespace qvtest {

FaultyDisk& faultyDisk() {
  static FaultyDisk disk;
  static const bool installed = (qv::rt::installWriteFaults(&disk), true);
  (void)installed;
  return disk;
}

}  // namespace qvtest
