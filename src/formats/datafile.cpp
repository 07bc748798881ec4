/*
 * Moves data files between the DataFile form and the slot-indexed file table. viewOf and
 * viewOfSlot build read-only views whose channel pointers borrow the samples. metaOfSlot copies a
 * slot's description into a FileMeta. commitDataFile goes the other way: it frees the slot's
 * arrays, moves the samples in and writes the metadata back into the table's arrays.
 */
#include "formats/datafile.h"

#include <algorithm>
#include <cstring>

namespace qv {

DataFileView viewOf(const DataFile& f) {
  DataFileView v;
  v.nCases = f.nCases;
  v.nChannels = f.nChannels;
  // Index 0 is copied too; the size test keeps a DataFile holding fewer than kMaxChannels + 1
  // arrays from being read past its end.
  for (int c = 0; c <= kMaxChannels && c < int(f.channels.size()); ++c) v.channels[size_t(c)] = f.channels[size_t(c)].get();
  // The view points at f's metadata, so it is usable only while f lives.
  v.meta = &f.meta;
  return v;
}

FileMeta metaOfSlot(int slot) {
  FileMeta m;
  m.info = recording(slot).info;
  m.name = FileName[slot];
  m.startDate = StartDate[slot];
  m.startTime = StartTime[slot];
  for (int c = 1; c <= kMaxChannels; ++c) m.labels[size_t(c)] = RetrieveLabelOf(slot, c);
  std::memcpy(m.variables, fileVariableArray[slot], sizeof m.variables);
  // The stored count is clamped to 0..kMaxMarkers, so a count word outside that range cannot index
  // past MarkersArray; markers sit 1-based, with the case at [k][1] and the code at [k][2].
  const int nm = std::clamp<int>(FileSHORTS[slot][kMarkerCountWord], 0, kMaxMarkers);
  m.markers.reserve(size_t(nm));
  for (int k = 1; k <= nm; ++k) m.markers.push_back({MarkersArray[slot][k][1], MarkersArray[slot][k][2]});
  m.comment = CommentContainer[slot];
  // Notes are kept only for slots up to 20; any other slot gives empty notes.
  if (slot <= 20) {
    const int nn = std::clamp<int>(NumberOfNotes[slot], 0, kMaxNotes);
    m.notes.assign(fileRemarks[slot].begin(), fileRemarks[slot].begin() + std::min<size_t>(size_t(nn), fileRemarks[slot].size()));
  }
  return m;
}

DataFileView viewOfSlot(int slot, FileMeta& meta) {
  // The returned view points at the caller's `meta`, which must outlive it.
  meta = metaOfSlot(slot);
  DataFileView v;
  v.nCases = nCases[slot];
  v.nChannels = nChannels[slot];
  for (int c = 0; c <= kMaxChannels; ++c) v.channels[size_t(c)] = gPointersToFileData[slot][c].get();
  v.meta = &meta;
  return v;
}

void commitDataFile(DataFile&& f, int slot) {
  freeSlotArrays(slot);
  nCases[slot] = f.nCases;
  nChannels[slot] = f.nChannels;
  for (int c = 0; c <= kMaxChannels && c < int(f.channels.size()); ++c)
    gPointersToFileData[slot][c] = std::move(f.channels[size_t(c)]);
  const FileMeta& m = f.meta;
  recording(slot).info = m.info;
  FileName[slot] = m.name;
  StartDate[slot] = m.startDate;
  StartTime[slot] = m.startTime;
  // Label rows 1..5 are blanked (8 labels of kLabelWidth each) before each channel's label is set.
  for (int s = 1; s <= 5; ++s) LabelStrings[slot][s].assign(8 * kLabelWidth, ' ');
  for (int c = 1; c <= kMaxChannels; ++c) SetChannelLabel(slot, c, m.labels[size_t(c)]);
  std::memcpy(fileVariableArray[slot], m.variables, sizeof m.variables);
  // At most kMaxMarkers markers are stored and the rest are dropped; the count word records only
  // those stored, and marker k goes to row k + 1.
  const size_t nm = std::min<size_t>(m.markers.size(), kMaxMarkers);
  for (size_t k = 0; k < nm; ++k) {
    MarkersArray[slot][k + 1][1] = m.markers[k].kase;
    MarkersArray[slot][k + 1][2] = m.markers[k].code;
  }
  FileSHORTS[slot][kMarkerCountWord] = int16_t(nm);
  CommentContainer[slot] = m.comment;
  if (slot <= 20) {
    const size_t nn = std::min<size_t>(m.notes.size(), kMaxNotes);
    fileRemarks[slot].assign(m.notes.begin(), m.notes.begin() + long(nn));
    NumberOfNotes[slot] = int16_t(nn);
  }
}

void copySlotDescription(int from, int to) {
  nCases[to] = nCases[from];
  nChannels[to] = nChannels[from];
  recording(to) = recording(from);
  FileName[to] = FileName[from];
  StartDate[to] = StartDate[from];
  StartTime[to] = StartTime[from];
  // All six label rows 0..5 are copied, including row 0, which commitDataFile does not blank.
  for (int s = 0; s < 6; ++s) LabelStrings[to][s] = LabelStrings[from][s];
  CommentContainer[to] = CommentContainer[from];
}

}  // namespace qv
