/*
 * Storage for the file table and the operations that change a slot's channels and labels. Sample
 * arrays are made with one leading entry beyond the case count and released through SampleRelease,
 * which calls settleArray on an array before deleting it. Adding a channel marks the file changed,
 * raises the slot's data generation and records an undo step; deleting channels or freeing a slot
 * invalidates the slot's undo and raises the generation too. Labels live packed eight to a string
 * in 30-character cells, which cellOf locates.
 */
#include "core/filetable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "core/change_mark.h"
#include "core/data_generation.h"
#include "core/other_instances.h"
#include "core/samples_in_flight.h"
#include "core/undo.h"
#include "runtime/large_pages.h"
#include "runtime/numtext.h"
#include "runtime/utf8.h"

namespace qv {

int16_t TheFileInUse = -1;
int16_t NumberOfOpenFiles = 0;
uint32_t SlotClosings[kSlots] = {};

// Slots 20 and 21 are never open here, and a slot needs both cases and channels, so a slot whose
// nCases was zeroed counts as closed at once.
bool slotIsOpen(int slot) { return slot >= 0 && slot < kMaxOpenFiles && nCases[slot] > 0 && nChannels[slot] > 0; }

int openFileCount() {
  int n = 0;
  for (int s = 0; s < kMaxOpenFiles; ++s) n += slotIsOpen(s);
  return n;
}
int32_t nCases[kSlots];
int16_t nChannels[kSlots];
SampleArray gPointersToFileData[kSlots][kMaxChannels + 1];
SlotRecording SlotRecordings[kSlots];
std::string FileName[kSlots];
std::string StartDate[kSlots];
std::string StartTime[kSlots];
std::string LabelStrings[kSlots][6];
std::string OldLabelStrings[kSlots][6];
std::string SableLabelStrings[kSlots][6];
float fileVariableArray[kSlots][kMaxChannels + 1][41];
int32_t MarkersArray[kSlots][kMaxMarkers + 1][3];
std::string CommentContainer[kSlots];
std::string CFURLarrayMain[kSlots], CFURLarrayOutput[kSlots], CFURLarrayLast[kSlots];
FileOnDisk SlotFileOnDisk[kSlots];
int16_t NumberOfNotes[21];
std::string EditRecord;

void SampleRelease::operator()(float* samples) const noexcept {
  settleArray(samples);
  delete[] samples;
}

// Negative or oversized counts give nullptr, as a failed nothrow new does; 1000 cases take 1001
// floats, 4004 bytes offered to the large-page advice.
SampleArray allocateSamples(int32_t cases) {
  if (cases < 0 || cases > kMaxCases) return nullptr;
  SampleArray a(new (std::nothrow) float[size_t(cases) + 1]);
  if (a) rt::adviseLargePages(a.get(), (size_t(cases) + 1) * sizeof(float));
  return a;
}

bool MakeOneNewChannel() {
  const int f = TheFileInUse;
  if (f < 0 || f >= kSlots) return false;
  // With three channels the new one is channel 4; at 40 channels n is 41 and the call refuses
  // before allocating.
  const int n = nChannels[f] + 1;
  if (n > kMaxChannels) return false;
  SampleArray a = allocateSamples(nCases[f]);
  if (!a) return false;
  // Nothing of what the memory held before: a maker that leaves an entry alone leaves 0 there.
  std::fill_n(a.get(), size_t(nCases[f]) + 1, 0.0f);
  // The change mark and moment are read before MarkFileChanged alters them, so the undo step can
  // put the file back as it was.
  const int16_t markBefore = FileSHORTS[f][kChangeMarkWord];
  const uint64_t before = ChangeMoment();
  gPointersToFileData[f][n] = std::move(a);
  nChannels[f] = int16_t(n);
  MarkFileChanged(f, n);
  raiseDataGeneration(f);
  // Undo takes the channel away again, whatever the edit then writes into it.
  KeepAddedChannelForUndo(int16_t(f), int16_t(n), markBefore, before);
  return true;
}

void freeSlotArrays(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  settleSamplesOf(slot);
  for (auto& a : gPointersToFileData[slot]) a.reset();
  InvalidateUndoOfSlot(int16_t(slot));
  raiseDataGeneration(slot);
}

// nCases goes to 0 first, so slotIsOpen reports the slot closed before its arrays are freed.
void FreeFileSlot(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  nCases[slot] = 0;
  FileSHORTS[slot][kInUseWord] = 0;
  FileSHORTS[slot][kPlotWindowWord] = 0;
  freeSlotArrays(slot);
  SlotFileOnDisk[slot] = {};
  ++SlotClosings[slot];
  // Its recording is open in no window of this instance now.
  PublishOpenRecordings();
}

int DeleteChannels(int slot, std::span<const bool> ticked) {
  if (slot < 0 || slot >= kSlots) return 0;
  const int n = nChannels[slot];
  if (n > kMaxChannels) return 0;
  const auto isTicked = [&](int c) { return size_t(c) < ticked.size() && ticked[size_t(c)]; };
  int count = 0;
  for (int c = 1; c <= n; ++c) count += isTicked(c);
  // Nothing ticked does nothing, and ticking every channel is refused so that one always stays;
  // entry 0 of ticked is never read.
  if (count == 0 || count >= n) return 0;
  // One pass: each kept channel moves down once, its label and row with it; the arrays of the
  // deleted ones are freed at the end, each once any fill still writing it is done.
  std::array<SampleArray, kMaxChannels + 1> gone;
  int kept = 0;
  // With four channels and channel 2 ticked: 1 stays, 2 is moved into gone, 3 moves to 2 and 4 to
  // 3, and position 4 is then cleared; the call returns 1.
  for (int c = 1; c <= n; ++c) {
    if (isTicked(c)) {
      gone[size_t(c)] = std::move(gPointersToFileData[slot][c]);
      continue;
    }
    // Channels below the first ticked one are already in place.
    if (++kept == c) continue;
    gPointersToFileData[slot][kept] = std::move(gPointersToFileData[slot][c]);
    std::memcpy(fileVariableArray[slot][kept], fileVariableArray[slot][c], sizeof fileVariableArray[slot][c]);
    SetChannelLabel(slot, kept, RetrieveLabelOf(slot, c));
  }
  // The top positions the kept channels left are emptied, with their values zeroed and labels
  // blanked.
  for (int c = kept + 1; c <= n; ++c) {
    gPointersToFileData[slot][c].reset();
    std::memset(fileVariableArray[slot][c], 0, sizeof fileVariableArray[slot][c]);
    SetChannelLabel(slot, c, "");
  }
  nChannels[slot] = int16_t(kept);
  InvalidateUndoOfSlot(int16_t(slot));
  raiseDataGeneration(slot);
  return count;
}

bool DeleteChannel(int slot, int channel) {
  if (channel < 1 || channel > kMaxChannels) return false;
  std::array<bool, kMaxChannels + 1> one{};
  one[size_t(channel)] = true;
  // A channel above nChannels is never ticked inside the loop, so it gives 0 and false, as does
  // the only channel of a file.
  return DeleteChannels(slot, one) == 1;
}

namespace {

// Label string and 0-based character position of a channel's cell.
void cellOf(int channel, int& string, size_t& first) {
  // Channel 1 is string 1 at 0, channel 9 string 2 at 0, and channel 12 string 2 at 90.
  string = (channel - 1) / 8 + 1;
  first = size_t((channel - 1) % 8) * kLabelWidth;
}

}  // namespace

std::string RetrieveLabelOf(int slot, int channel) {
  if (channel < 1 || channel > kMaxChannels || slot < 0 || slot >= kSlots) return {};
  int s;
  size_t first;
  cellOf(channel, s, first);
  return rt::fitChars(rt::midChars(LabelStrings[slot][s], first, kLabelWidth), kLabelWidth);
}

std::string RetrieveLabel(int channel) { return RetrieveLabelOf(TheFileInUse, channel); }

void SetChannelLabel(int slot, int channel, const std::string& label) {
  if (channel < 1 || channel > kMaxChannels || slot < 0 || slot >= kSlots) return;
  int s;
  size_t first;
  cellOf(channel, s, first);
  rt::setMidChars(LabelStrings[slot][s], first, kLabelWidth, label);
}

void GetChanLABEL(int mode, int channel) {
  std::string mark = mode == 1 ? "<+ > " : mode == 2 ? "<del > " : "\u2206";
  // Works on the file in use, through RetrieveLabel, with trailing blanks of the label removed.
  EditRecord = "\r   " + mark + "  Channel" + rt::PSstrLong(channel) + ", " + rt::trimRight(RetrieveLabel(channel)) + ":  ";
}

}  // namespace qv
