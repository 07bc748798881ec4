#include "core/undo.h"

#include <algorithm>
#include <optional>

#include "core/backup_cache.h"
#include "core/change_mark.h"
#include "core/channel_selection.h"
#include "core/filetable.h"
#include "core/prefs.h"
#include "core/script_recorder.h"
#include "core/samples_in_flight.h"
#include "core/view_state.h"
#include "core/warning.h"
#include "runtime/bulk_copy.h"
#include "runtime/sound.h"
#include "core/data_generation.h"

namespace qv {

int32_t LastChan = 0;
int16_t NoUndoChange = 0;
int16_t ChangedChan = 0;

namespace {

struct UndoRecord {
  bool valid = false;
  UndoLoss lost = UndoLoss::NothingSaved;
  // An added channel: Undo takes `channel` away; the backup row is not this record's.
  bool added = false;
  int16_t activeBefore = 0;
  int16_t slot = -1;
  int32_t cases = 0;
  int16_t channel = 0;
  std::string label;  // the channel's label before the edit
  // The change mark when the copy was made, and the moment it was made: Undo puts the mark
  // back unless the file was saved, or changed elsewhere, after that moment.
  int16_t markBefore = 0;
  uint64_t moment = 0;
  // The script step the edit recorded, taken out of the script by Undo.
  RecordedStep step;
};

UndoRecord gUndo;
// While gUndo is an added channel: the record of the copy in the backup row from before it.
UndoRecord gBeforeAdd;
RemovedByUndo gRemoved;

bool channelExists(int slot, int channel) {
  return slot >= 0 && slot < kSlots && channel >= 1 && channel <= nChannels[slot] &&
         gPointersToFileData[slot][channel] != nullptr;
}

// Every copy made since the start: a copy kept for an open counts as made only if no other was
// made while its arrays came in.
uint64_t gCopiesMade = 0;

// The copy of `channel` (nCases + 1 entries) into `row`, from `before` or the channel itself
// when empty, and the record of it; nothing when there is no such channel or store.
std::optional<UndoRecord> copyChannel(float* row, int slot, int channel, std::string label,
                                      std::span<const float> before = {}) {
  if (!row || !channelExists(slot, channel)) return std::nullopt;
  const int32_t n = nCases[slot];
  if (n < 0 || n > kMaxCases) return std::nullopt;
  if (!before.empty() && before.size() != size_t(n) + 1) return std::nullopt;
  rt::copyBulk(row, before.empty() ? channelData(slot, channel) : before.data(), (size_t(n) + 1) * sizeof(float));
  UndoRecord r;
  r.valid = true;
  r.lost = UndoLoss::None;
  r.slot = int16_t(slot);
  r.cases = n;
  r.channel = int16_t(channel);
  r.label = std::move(label);
  r.markBefore = int16_t(FileSHORTS[slot][kChangeMarkWord] != 0 ? 1 : 0);
  r.moment = ChangeMoment();
  return r;
}

bool saveChannel(int slot, int channel, std::string label, std::span<const float> before = {}) {
  gUndo = {};
  gBeforeAdd = {};
  std::optional<UndoRecord> r = copyChannel(UndoRowForBackup(), slot, channel, std::move(label), before);
  if (!r) return false;
  gUndo = std::move(*r);
  ++gCopiesMade;
  return true;
}

// The copy of a file being opened, in the spare row until the open goes through.
struct PendingCopy {
  int16_t slot = -1;
  UndoRecord record;
  uint64_t copiesBefore = 0;
};
std::optional<PendingCopy> gPending;

// The added channel leaves the file, with what the views hold of it; the record of the copy
// from before it is put back (`restoreCopy`) or given up.
void removeAddedChannel(bool restoreCopy) {
  const UndoRecord added = gUndo;
  const UndoRecord before = gBeforeAdd;
  const int f = added.slot;
  DeleteChannel(f, added.channel);
  for (int row = 0; row < 4; ++row) overlayFlag(f, row, added.channel) = 0;
  // Back as the channel found the file, unless a save or another change came after it.
  const bool stillChanged = added.markBefore != 0 || SavedSince(f, added.moment) ||
                            ChangedElsewhereSince(f, added.moment, added.channel);
  FileSHORTS[f][kChangeMarkWord] = int16_t(stillChanged ? 1 : 0);
  raiseDataGeneration(f);
  gBeforeAdd = {};
  if (restoreCopy) {
    gUndo = before;
  } else {
    gUndo = {};
    gUndo.lost = UndoLoss::AddedChannelRemoved;
  }
}

}  // namespace

bool MAKEBACKUP(int16_t channel) {
  const int f = TheFileInUse;
  return MAKEBACKUP(channel, RetrieveLabelOf(f, channel));
}

bool MAKEBACKUP(int16_t channel, std::string_view labelBefore) {
  const int f = TheFileInUse;
  if (f < 0 || f >= kSlots) return false;
  const bool saved = saveChannel(f, channel, std::string(labelBefore));
  MarkFileChanged(f, channel);
  // The edit that follows changes the data: what was derived from them is stale.
  raiseDataGeneration(f);
  return saved;
}

bool MAKEBACKUPOf(int16_t channel, std::span<const float> before) {
  const int f = TheFileInUse;
  if (f < 0 || f >= kSlots) return false;
  const bool saved = saveChannel(f, channel, RetrieveLabelOf(f, channel), before);
  MarkFileChanged(f, channel);
  raiseDataGeneration(f);
  return saved;
}

void KeepAddedChannelForUndo(int16_t slot, int16_t channel, int16_t markBefore, uint64_t before) {
  ++gCopiesMade;
  if (!gUndo.added) gBeforeAdd = gUndo;
  gUndo = {};
  gUndo.valid = true;
  gUndo.lost = UndoLoss::None;
  gUndo.added = true;
  gUndo.activeBefore = ActiveChannel;
  gUndo.slot = slot;
  gUndo.cases = nCases[slot];
  gUndo.channel = channel;
  gUndo.markBefore = int16_t(markBefore != 0 ? 1 : 0);
  gUndo.moment = before;
}

bool TakeBackAddedChannel(int16_t slot, int16_t channel) {
  if (!gUndo.valid || !gUndo.added || gUndo.slot != slot || gUndo.channel != channel ||
      !channelExists(slot, channel) || nChannels[slot] != channel)
    return false;
  removeAddedChannel(true);
  return true;
}

RemovedByUndo LastUndoRemoval() { return gRemoved; }

uint64_t UndoCopiesMade() { return gCopiesMade; }

void TieUndoToScriptStep(uint64_t copiesBefore, int16_t step) {
  if (step < 1 || gCopiesMade == copiesBefore || !gUndo.valid) return;
  gUndo.step = RecordedStepAt(step);
}

void PrepareLoadedUndo(int16_t slot) {
  gPending.reset();
  if (!awaitSamples(slot, 1)) return;
  float* row = SpareUndoRow();
  std::optional<UndoRecord> r = copyChannel(row, slot, 1, RetrieveLabelOf(slot, 1));
  if (!r) return;
  if (r->cases < kMaxCases) row[r->cases + 1] = 0.0f;
  gPending = PendingCopy{slot, std::move(*r), gCopiesMade};
}

void SettleLoadedUndo(int16_t slot, bool opened) {
  if (!gPending || gPending->slot != slot) return;
  PendingCopy p = std::move(*gPending);
  gPending.reset();
  if (!opened || p.copiesBefore != gCopiesMade) return;
  TakeSpareAsUndoRow();
  gUndo = std::move(p.record);
  gBeforeAdd = {};
  ++gCopiesMade;
}

void KeepLoadedChannelForUndo(int16_t slot) {
  PrepareLoadedUndo(slot);
  SettleLoadedUndo(slot, true);
}

bool UndoAvailable() { return UndoRefusalText().empty(); }

bool UndoCopySavedSince() { return gUndo.valid && SavedSince(gUndo.slot, gUndo.moment); }

std::string UndoRefusalText() {
  const int f = TheFileInUse;
  if (!gUndo.valid) {
    switch (gUndo.lost) {
      case UndoLoss::RowReused: return "The saved copy was overwritten by an analysis since the last change.";
      case UndoLoss::FileClosed: return "The file the saved copy came from has been closed.";
      case UndoLoss::FileReshaped:
        return "The file was cropped, re-arranged, read again or had channels deleted since the copy was saved.";
      case UndoLoss::ByteOrderFixed: return "The byte order was fixed since the copy was saved.";
      case UndoLoss::AddedChannelRemoved: return "Undo has taken away the channel the last change added already.";
      default: return "There is no saved copy of a channel to restore.";
    }
  }
  if (gUndo.slot != f) return "The saved copy belongs to another file (" + FileName[gUndo.slot] + ").";
  if (nCases[f] != gUndo.cases || !channelExists(f, gUndo.channel))
    return "The file has changed its size since the copy was saved.";
  if (gUndo.added && nChannels[f] != gUndo.channel)
    return "Channels came after the one the last change added.";
  return {};
}

bool UNDO() {
  const std::string refusal = UndoRefusalText();
  if (!refusal.empty()) {
    WarningSpec w;
    w.title = "Undo";
    w.heading = "Undo is not possible: ";
    w.lines = {refusal};
    ShowWarning(w);
    return false;
  }
  const int f = TheFileInUse;
  const int c = gUndo.channel;
  LastChan = c;
  gRemoved = {};
  if (prefsArray[kPrefRecordEdits]) {
    GetChanLABEL(0, int16_t(c));
    EditRecord += "UNDO last change";
    CommentContainer[f] += EditRecord;
  }
  // The script goes back as it was before the edit, as the data do.
  TakeBackRecordedStep(gUndo.step);
  gUndo.step = {};
  if (gUndo.added) {
    // The edit made a channel: Undo takes it away. The copy kept from before it stays aside:
    // one level of undo, the channel's own.
    gRemoved = {int16_t(c), gUndo.activeBefore};
    removeAddedChannel(false);
    LastChan = gRemoved.activeBefore >= 1 && gRemoved.activeBefore <= nChannels[f] ? gRemoved.activeBefore : 1;
    if (prefsArray[kPrefSoundLevel]) rt::playSound("droplet.mp3");
    return true;
  }
  // Back as the copy found the file, unless a save or another change came after the copy:
  // then the file differs from what is on disk.
  const bool stillChanged = gUndo.markBefore != 0 || SavedSince(f, gUndo.moment) ||
                            ChangedElsewhereSince(f, gUndo.moment, c);
  FileSHORTS[f][kChangeMarkWord] = int16_t(stillChanged ? 1 : 0);
  rt::copyBulk(channelData(f, c), UndoCopy(), (size_t(gUndo.cases) + 1) * sizeof(float));
  raiseDataGeneration(f);
  SetChannelLabel(f, c, gUndo.label);
  if (prefsArray[kPrefSoundLevel]) rt::playSound("droplet.mp3");
  return true;
}

void InvalidateUndo(UndoLoss why) {
  // An added channel needs nothing of the backup row: the row used as scratch loses only the
  // copy kept aside.
  if (gUndo.added && why == UndoLoss::RowReused) {
    gBeforeAdd.valid = false;
    gBeforeAdd.lost = why;
    return;
  }
  gBeforeAdd = {};
  if (!gUndo.valid) return;
  gUndo.valid = false;
  gUndo.lost = why;
}

void InvalidateUndoOfSlot(int16_t slot, UndoLoss why) {
  if (gBeforeAdd.valid && gBeforeAdd.slot == slot) gBeforeAdd = {};
  if (gUndo.valid && gUndo.slot == slot) InvalidateUndo(why);
}

void InvalidateUndoOfSlot(int16_t slot) {
  InvalidateUndoOfSlot(slot, nCases[slot] == 0 || FileSHORTS[slot][kInUseWord] == 0 ? UndoLoss::FileClosed
                                                                                   : UndoLoss::FileReshaped);
}

}  // namespace qv
