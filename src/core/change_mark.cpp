#include "core/change_mark.h"

#include <algorithm>

#include "core/filetable.h"
#include "core/script_state.h"

namespace qv {

namespace {

uint64_t gMoment = 0;
uint64_t gLastSave[kSlots] = {};
// Per slot, the moment of the last change of each channel (1..40) and of anything else (0).
uint64_t gLastChange[kSlots][kMaxChannels + 1] = {};

bool isSlot(int slot) { return slot >= 0 && slot < kSlots; }

}  // namespace

void MarkFileChanged(int slot, int channel) {
  if (!isSlot(slot)) return;
  const int bucket = channel >= 1 && channel <= kMaxChannels ? channel : 0;
  gLastChange[slot][bucket] = ++gMoment;
  FileSHORTS[slot][kChangeMarkWord] = 1;
  FileWorkedOn();
}

void MarkFileSaved(int slot) {
  if (!isSlot(slot)) return;
  gLastSave[slot] = ++gMoment;
  FileSHORTS[slot][kChangeMarkWord] = 0;
}

uint64_t ChangeMoment() { return gMoment; }

bool SavedSince(int slot, uint64_t moment) { return isSlot(slot) && gLastSave[slot] > moment; }

bool ChangedElsewhereSince(int slot, uint64_t moment, int channel) {
  if (!isSlot(slot)) return false;
  for (int b = 0; b <= kMaxChannels; ++b)
    if (b != channel && gLastChange[slot][b] > moment) return true;
  return false;
}

}  // namespace qv
