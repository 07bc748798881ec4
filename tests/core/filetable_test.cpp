/*
 * Exercises the per-slot file table: channel labels kept as fixed 30-character cells, adding
 * channels up to forty, zeroing a new channel's memory, the log line written for a channel, and
 * deleting channels. Each test builds a slot with coretest::makeFile and selects it through
 * TheFileInUse where the call under test reads that global. It then checks shared arrays such as
 * nChannels, LabelStrings, FileSHORTS and gPointersToFileData directly; most tests end by
 * releasing the slot with FreeFileSlot.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "core/filetable.h"
#include "core_files.h"
#include "runtime/utf8.h"
#include "support/qvtest.h"

using namespace qv;

// "°" and "₂" take more than one UTF-8 byte each, so padding to 30 and cutting the long label at
// 30 only match if counted in characters; unset channel 1 reads back as "chan 1", and channels 0
// and 41 read as empty.
TEST(FileTable, LabelsKeepThirtyCharacterCellsCountedInCharacters) {
  coretest::makeFile(0, 3, 5);
  TheFileInUse = 0;
  SetChannelLabel(0, 2, "Temp °C");
  SetChannelLabel(0, 3, "CO₂ in ‰ of the air, a label longer than its cell");
  EXPECT_EQ(RetrieveLabel(2), rt::fitChars("Temp °C", 30));
  EXPECT_EQ(rt::charCount(RetrieveLabel(2)), 30u);
  EXPECT_EQ(RetrieveLabel(1), rt::fitChars("chan 1", 30));
  EXPECT_EQ(RetrieveLabel(3), rt::leftChars("CO₂ in ‰ of the air, a label longer than its cell", 30));
  // The string keeps eight cells of 30 characters, whatever the bytes.
  EXPECT_EQ(rt::charCount(LabelStrings[0][1]), 240u);
  // More bytes than characters shows the multi-byte labels are stored as they are.
  EXPECT_GT(LabelStrings[0][1].size(), 240u);
  // Channel 2 is the second cell of the first string, so its text starts at character 30.
  EXPECT_EQ(rt::midChars(LabelStrings[0][1], 30, 30), RetrieveLabel(2));
  EXPECT_EQ(RetrieveLabel(0), "");
  EXPECT_EQ(RetrieveLabel(41), "");
}

TEST(FileTable, ChannelAddedToThirtyNineBecomesFortyAndAFortyFirstIsRefused) {
  coretest::makeFile(4, 39, 100);
  TheFileInUse = 4;
  ASSERT_TRUE(MakeOneNewChannel());
  EXPECT_EQ(nChannels[4], 40);
  ASSERT_NE(channelData(4, 40), nullptr);
  for (int32_t k = 0; k <= 100; ++k) PutDatum(4, 40, k, float(k));
  SetChannelLabel(4, 40, "VCO₂ ml/min at 25 °C");
  // Channel c sits in string (c-1)/8+1 at character ((c-1)%8)*30: channel 40 gives string 5 at
  // 7*30 = 210, channel 39 string 5 at 180.
  EXPECT_EQ(rt::midChars(LabelStrings[4][5], 210, 30), rt::fitChars("VCO₂ ml/min at 25 °C", 30));
  EXPECT_EQ(rt::midChars(LabelStrings[4][5], 180, 30), rt::fitChars("chan 39", 30));
  // The refused forty-first channel leaves the count and the data written to channel 40 untouched.
  EXPECT_FALSE(MakeOneNewChannel());
  EXPECT_EQ(nChannels[4], 40);
  EXPECT_EQ(GetDatum(4, 40, 100), 100.0f);
  FreeFileSlot(4);
}

// A new channel holds nothing of what its memory held before, entry 0 included, until its
// maker writes it; and the file is changed.
TEST(FileTable, ANewChannelStartsAtZeroInEveryEntry) {
  coretest::makeFile(4, 2, 100);
  TheFileInUse = 4;
  {
    // An array for 100 cases holds entries 0 to 100, hence 101 floats; it is filled and released
    // so that memory holding 12345 exists before the new channel is made.
    SampleArray used = allocateSamples(100);
    std::fill_n(used.get(), 101, 12345.0f);
  }
  ASSERT_TRUE(MakeOneNewChannel());
  for (int32_t k = 0; k <= 100; ++k) ASSERT_EQ(GetDatum(4, 3, k), 0.0f) << k;
  EXPECT_EQ(FileSHORTS[4][kChangeMarkWord], 1);
  FreeFileSlot(4);
}

TEST(FileTable, NewChannelRefusedWhenItsArrayCannotBeHad) {
  coretest::makeFile(5, 2, 10);
  TheFileInUse = 5;
  // A case count past kMaxCases makes the allocation fail, so neither the count nor the pointer
  // table may change.
  nCases[5] = kMaxCases + 1;  // no array of that size is ever made
  EXPECT_FALSE(MakeOneNewChannel());
  EXPECT_EQ(nChannels[5], 2);
  EXPECT_EQ(gPointersToFileData[5][3], nullptr);
  FreeFileSlot(5);
}

// The mode picks the prefix: 1 gives "<+ >", 2 gives "<del >", 0 and the unknown 7 give the delta
// sign; trailing blanks of the label are dropped, and an empty label leaves ", :".
TEST(FileTable, ChannelLogLineStartsByMode) {
  coretest::makeFile(0, 3, 5);
  TheFileInUse = 0;
  SetChannelLabel(0, 3, "O₂ %   ");
  struct Case {
    int mode, channel;
    const char* text;
  } cases[] = {
      {0, 3, "\r   \u2206  Channel 3, O₂ %:  "},
      {1, 3, "\r   <+ >   Channel 3, O₂ %:  "},
      {2, 3, "\r   <del >   Channel 3, O₂ %:  "},
      {7, 3, "\r   \u2206  Channel 3, O₂ %:  "},
  };
  for (const auto& c : cases) {
    GetChanLABEL(int16_t(c.mode), int16_t(c.channel));
    EXPECT_EQ(EditRecord, c.text) << c.mode;
  }
  SetChannelLabel(0, 2, "");
  GetChanLABEL(0, 2);
  EXPECT_EQ(EditRecord, "\r   \u2206  Channel 2, :  ");
}

// Removing channel 2 shifts channels 3 and 4 down by moving their array pointers, labels and file
// variables, and clears the last position.
TEST(FileTable, DeletingAChannelClosesUpArraysLabelsAndValues) {
  coretest::makeFile(6, 4, 20);
  fileVariableArray[6][3][2] = 3.5f;
  fileVariableArray[6][4][2] = 4.5f;
  const float* third = channelData(6, 3);
  ASSERT_TRUE(DeleteChannel(6, 2));
  EXPECT_EQ(nChannels[6], 3);
  EXPECT_EQ(channelData(6, 2), third);
  EXPECT_EQ(GetDatum(6, 3, 7), 4007.0f);
  EXPECT_EQ(rt::trimRight(RetrieveLabelOf(6, 2)), "chan 3");
  EXPECT_EQ(rt::trimRight(RetrieveLabelOf(6, 3)), "chan 4");
  EXPECT_EQ(rt::trimRight(RetrieveLabelOf(6, 4)), "");
  EXPECT_EQ(fileVariableArray[6][2][2], 3.5f);
  EXPECT_EQ(fileVariableArray[6][3][2], 4.5f);
  EXPECT_EQ(gPointersToFileData[6][4], nullptr);
  // Channel 4 no longer exists after the shift, so deleting it is refused.
  EXPECT_FALSE(DeleteChannel(6, 4));
  ASSERT_TRUE(DeleteChannel(6, 3));
  ASSERT_TRUE(DeleteChannel(6, 1));
  EXPECT_FALSE(DeleteChannel(6, 1));  // a file keeps one channel
  EXPECT_EQ(nChannels[6], 1);
  FreeFileSlot(6);
  // Freeing the slot resets its case count, its in-use word and its array pointers.
  EXPECT_EQ(nCases[6], 0);
  EXPECT_EQ(FileSHORTS[6][kInUseWord], 0);
  EXPECT_EQ(gPointersToFileData[6][1], nullptr);
}
