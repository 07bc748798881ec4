#pragma once
// The change mark of a file (kChangeMarkWord): 1 while the file holds changes that its
// file on disk does not. Every change and every whole save goes through here, in one order,
// so that Undo can tell whether putting its copy back leaves the file as it was when the copy
// was made, or whether other changes, or a save, came after it.
#include <cstdint>

namespace qv {

// The file in `slot` was changed. `channel` is the one channel whose samples (or label) the
// change touched; 0 for anything else: channels added or removed, several channels at once,
// markers, comments, the file's values.
void MarkFileChanged(int slot, int channel = 0);

// The file in `slot` was written whole to its file: nothing is left unsaved.
void MarkFileSaved(int slot);

// The point reached in the order of changes and saves.
uint64_t ChangeMoment();
// After `moment`: the file in `slot` was saved whole.
bool SavedSince(int slot, uint64_t moment);
// After `moment`: the file in `slot` was changed anywhere but in `channel`.
bool ChangedElsewhereSince(int slot, uint64_t moment, int channel);

}  // namespace qv
