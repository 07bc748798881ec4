#pragma once
// Single-level undo of a channel edit. MAKEBACKUP copies a channel of the file in use into
// row 3 of the backup cache; UNDO copies it back. The copy remembers the slot, case count
// and channel it came from, and the channel's label as it was before the edit, so Undo is
// refused (with a message) once the copy no longer fits the file in use.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qv {

// The channel Undo restores; set by the undoable operations (Undo itself keeps it equal to
// the channel of the copy).
extern int32_t LastChan;
// 1 after an edit that cannot be undone (crop, channel deletion).
extern int16_t NoUndoChange;
// The channel the last edit wrote (the multi-channel view redraws its strip).
extern int16_t ChangedChan;

// Sets the change mark of the file in use and saves entries 0 to nCases of the channel.
// A caller that relabels the channel before it backs up passes the label the channel had
// before (labelBefore); otherwise the current label is kept with the copy. False when there
// is no such channel or the backup store cannot be had (Undo then has nothing to restore).
bool MAKEBACKUP(int16_t channel);
bool MAKEBACKUP(int16_t channel, std::string_view labelBefore);
// The same for an edit already made: `before` (nCases + 1 entries) is what the channel held
// before it. The copy remembers the change mark as it stands now.
bool MAKEBACKUPOf(int16_t channel, std::span<const float> before);

// An edit added `channel` as the last channel of `slot`: Undo takes it away again. The file's
// change mark as it was before the channel came (markBefore, at moment `before`) is what Undo
// puts back. The undo copy in the backup row is kept aside, untouched: a channel taken back
// by its own tool (TakeBackAddedChannel) brings it back as the undo copy.
void KeepAddedChannelForUndo(int16_t slot, int16_t channel, int16_t markBefore, uint64_t before);
// The tool that added the last channel gives it up without keeping it (its window cancelled):
// the channel goes, and the undo copy and change mark are again those from before it came.
// False (nothing done) when that channel is not the last one added.
bool TakeBackAddedChannel(int16_t slot, int16_t channel);
// What the last UNDO took away: the channel an edit had added (0 when Undo restored a copy),
// and the channel that was active when it was added (the view goes back to it).
struct RemovedByUndo {
  int16_t channel = 0, activeBefore = 0;
};
RemovedByUndo LastUndoRemoval();

// Reading a file leaves its channel 1 as the undo copy (entry nCases + 1 of the row set to 0);
// the change mark is not touched.
void KeepLoadedChannelForUndo(int16_t slot);
// The same in two steps, for an open that may still fail after the copy is made: the copy is
// made aside, and becomes the undo copy only when the open went through and no other copy was
// made meanwhile; otherwise the undo copy from before stays as it was.
void PrepareLoadedUndo(int16_t slot);
void SettleLoadedUndo(int16_t slot, bool opened);

// Restores the copy into its channel of the file in use: log line (when edits are recorded),
// samples, the channel's label, "droplet" sound. After an edit that added a channel, takes
// that channel away instead. The change mark goes back to what it was
// when the copy was made, unless the file was saved or changed elsewhere since: then it
// stays set, as the file then differs from what is on disk.
// A copy that no longer fits is refused in a warning window; false then.
bool UNDO();

// The undo copies made so far: an operation reads it as it starts, and ties its script step
// to the copy it made (TieUndoToScriptStep).
uint64_t UndoCopiesMade();
// The operation that started when `copiesBefore` copies had been made recorded script step
// `step`: when the undo copy now held is one it made, Undo takes that step out of the script
// again (an edit undone is not replayed). Nothing when it made no copy or recorded no step.
void TieUndoToScriptStep(uint64_t copiesBefore, int16_t step);

// Why a copy was given up.
enum class UndoLoss { None, NothingSaved, RowReused, FileClosed, FileReshaped, ByteOrderFixed, AddedChannelRemoved };

// Whether UNDO would restore now (the copy is valid, of the file in use, with its case count,
// and its channel still exists).
bool UndoAvailable();
// The file of the copy was saved after the copy was made (Undo would bring back samples the
// saved file does not hold).
bool UndoCopySavedSince();
// The message UNDO gives when it refuses ("" when it would restore).
std::string UndoRefusalText();

// The copy no longer belongs to anything (row 3 used as scratch, or any other reason).
void InvalidateUndo(UndoLoss why);
// The copy is given up when it was taken from this slot. Call it when a file is closed,
// cropped, re-arranged or byte-order fixed, or a channel deleted (the file table calls it
// itself when it frees a slot's arrays or deletes a channel).
void InvalidateUndoOfSlot(int16_t slot);
// The same, for a reason the caller names.
void InvalidateUndoOfSlot(int16_t slot, UndoLoss why);

}  // namespace qv
