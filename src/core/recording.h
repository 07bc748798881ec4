#pragma once
// The words of a recording: the ten file values (FileInfoFLOATS) and the fifteen state words
// (FileSHORTS) of a slot, each named once here, and the typed record of a slot that holds them.
// The stored layouts number the words; only their readers and writers use the numbers.
#include <cstdint>
#include <type_traits>

namespace qv {

// A recording's file values, in their stored order (words 0 to 9; 0 and 9 hold nothing).
struct FileInfo {
  float word0 = 0;
  float interval = 0;         // [1] sample interval, s
  float flow = 0;             // [2] flow rate, ml/min
  float flowTemperature = 0;  // [3] flow temperature, °C
  float pressure = 0;         // [4] barometric pressure, torr
  float effectiveVolume = 0;  // [5] effective volume, ml
  float bodyMass = 0;         // [6] body mass, g
  float device = 0;           // [7] code of the acquisition device (0 when none is known)
  float start = 0;            // [8] start time of day, minutes
  float word9 = 0;

  // Word n (0 to 9) by its stored number, for the code that reads or writes a numbered layout.
  float& word(int n);
  float word(int n) const;
};
static_assert(std::is_trivially_copyable_v<FileInfo> && sizeof(FileInfo) == 10 * sizeof(float));

// The words of FileInfo by stored number.
inline constexpr float FileInfo::*kFileInfoWords[10] = {
    &FileInfo::word0,           &FileInfo::interval, &FileInfo::flow,     &FileInfo::flowTemperature,
    &FileInfo::pressure,        &FileInfo::effectiveVolume, &FileInfo::bodyMass, &FileInfo::device,
    &FileInfo::start,           &FileInfo::word9};
inline float& FileInfo::word(int n) { return this->*kFileInfoWords[n]; }
inline float FileInfo::word(int n) const { return this->*kFileInfoWords[n]; }

// The words of FileSHORTS, a slot's display and state words.
constexpr int kStateWords = 15;
enum FileShortWord : int {
  kPageWord = 1,          // current page of the paged plot view
  kBlockStateWord = 2,    // 0 none, 1 empty or picking, 2 block set, 3 first edge placed
  kPlotWindowWord = 3,    // 1 once the slot's plot window exists
  kCompressedWord = 4,    // 1 = whole file compressed into the plot width
  kMarkerCountWord = 5,   // markers in MarkersArray (at most 32,500)
  kZoomedWord = 6,        // 1 = zoomed
  kViewModeWord = 7,      // 0 single channel, 2 or 3 multi-channel (3 while printing)
  kInUseWord = 8,         // 1 while the slot holds a file
  // word 9 is unused: a file's remembered active channel is kept in ActiveChannelArray alone
  kChangeMarkWord = 10,   // 1 while the file has unsaved changes
  kBlockLeftWord = 11,    // block edges in plot pixels
  kBlockRightWord = 12,
  kPageCountWord = 13,    // pages of the paged plot view
  kBlockChannelWord = 14, // the slot's remembered block-window channel
};

// What a slot of the file table holds besides its counts, samples, labels and texts: its file
// values and its state words, one typed record a slot.
struct SlotRecording {
  FileInfo info;
  int16_t shorts[kStateWords] = {};  // by FileShortWord
};

}  // namespace qv
