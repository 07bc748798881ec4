/*
 * Binary-format tests check decodeBinaryFile against files built byte by byte with HandBytes, and
 * check that saveFPBinary and writeFPBinary give those bytes back. The small fixture is made in
 * three parts: the head (signature, counts, header words, labels, markers), the arrays and the
 * tail (trailer and text sections). Its recorded offsets, arraysEnd and trailerEnd, mark where a
 * cut file is still readable. An injected allocator counts calls, so tests can check that damaged
 * files are refused before any memory is taken and that a failed allocation is reported on its
 * own. Later tests read from disk and from a ByteSource left filling on helper threads, and
 * compare the result with a whole read.
 */
#include "formats/binary_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <unistd.h>

#include "formats/file_source.h"
#include "hand_bytes.h"
#include "runtime/files.h"
#include "runtime/utf8.h"
#include "support/qvtest.h"

using namespace qv;
using qvtest::HandBytes;

namespace {

// Channel numbers 1 to n in order, which saves every channel.
std::vector<int16_t> allChannels(int n) {
  std::vector<int16_t> v;
  for (int c = 1; c <= n; ++c) v.push_back(int16_t(c));
  return v;
}

std::vector<uint8_t> saveWhole(const DataFile& f) {
  const auto channels = allChannels(f.nChannels);
  // The whole range is first 0 to last nCases, with the file's own date and time. EXPECT rather
  // than ASSERT lets a failed save still return its bytes.
  BinarySaveResult r = saveFPBinary(viewOf(f), 0, f.nCases, channels, f.meta.startDate, f.meta.startTime);
  EXPECT_TRUE(r.ok()) << r.error;
  return r.bytes;
}

// Everything up to and including the marker pairs of the small fixture below.
HandBytes fixtureHead(std::string_view signature, bool wideCount, int16_t channels = 2, float headLength = 2) {
  HandBytes h;
  h.text(signature).cr();
  // wideCount picks a 32-bit or 16-bit case count; the reader's choice between them is tested in
  // ReaderVariants.
  if (wideCount)
    h.i32(3);
  else
    h.i16(3);
  // The comment's head length is a float followed by that many characters: 2 for "Hi". headLength
  // lets tests write a length that does not fit the file.
  h.f32(0.5f).i16(channels).text("2024-05-01").text("09:30:15").f32(headLength).text("Hi");
  // Each channel takes five floats and a 30-byte label, 50 bytes; channel 2's five floats come
  // back as variables[2][2] to [2][6].
  h.f32(1).f32(2).f32(3).f32(4).f32(5).padded("O2 %", 30);
  h.f32(6).f32(7).f32(8).f32(9).f32(10).padded(
      "Chamber \xA1"
      "C",
      30);
  // The five info floats come back as words 2, 6, 4, 3 and 5: 500, 35, 760, 25 and 1000.
  h.f32(500).f32(35).f32(760).f32(25).f32(1000);
  h.i16(1).i16(2).i16(5);  // pairs of 16 bits: the file has fewer than 32,761 cases
  return h;
}

void fixtureArrays(HandBytes& h, bool littleEndian) {
  auto value = [&](float v) { littleEndian ? h.f32le(v) : h.f32(v); };
  // Entry 0 is written little-endian in both variants, whatever the order of the other entries.
  h.f32le(20.9f);
  for (float v : {20.9f, 20.8f, 20.7f}) value(v);
  h.f32le(25.0f);
  for (float v : {25.0f, 25.5f, 26.0f}) value(v);
}

void fixtureTail(HandBytes& h) {
  // The seven trailer floats take 28 bytes. The 7 reads back as info word 7, and 0.1 to 0.6 land
  // in variables[1..6][14].
  h.f32(7).f32(0.1f).f32(0.2f).f32(0.3f).f32(0.4f).f32(0.5f).f32(0.6f);
  // The comment repeated in full ends in a carriage return and byte 27. Byte 240 then opens the
  // notes section: a count, then the case, time and text lines of each note.
  h.text("Hi").cr().u8(27);
  h.u8(240).cr().text(" 1").cr().text("2").cr().text("09:30:16").cr().text("mouse in").cr();
}

struct Fixture {
  std::vector<uint8_t> bytes;
  // arraysEnd is the length of a file without a trailer; trailerEnd adds the 28 trailer bytes.
  size_t arraysEnd = 0, trailerEnd = 0;
};

// Three cases of two channels, one marker, a comment and a note, as the layout table has them.
Fixture smallFixture() {
  HandBytes h = fixtureHead("-999", false);
  fixtureArrays(h, false);
  Fixture f;
  f.arraysEnd = h.size();
  fixtureTail(h);
  f.trailerEnd = f.arraysEnd + 28;
  f.bytes = h.b;
  return f;
}

void expectFixtureContent(const DataFile& f) {
  EXPECT_EQ(f.nCases, 3);
  EXPECT_EQ(f.nChannels, 2);
  EXPECT_EQ(f.meta.startDate, "2024-05-01");
  EXPECT_EQ(f.meta.startTime, "09:30:15");
  // 570.25 comes from "09:30:15": 9 × 60 + 30 = 570 minutes plus 15 s = 0.25 min.
  EXPECT_FLOAT_EQ(f.meta.info.start, 570.25f);
  const float info[] = {0, 0.5f, 500, 25, 760, 1000, 35, 7};
  // word() is 1-based; info[0] is unused.
  for (int w = 1; w <= 7; ++w) EXPECT_EQ(f.meta.info.word(w), info[w]) << "info " << w;
  EXPECT_EQ(f.meta.labels[1], rt::fitChars("O2 %", 30));
  EXPECT_EQ(f.meta.labels[2], rt::fitChars("Chamber °C", 30));
  EXPECT_EQ(f.meta.variables[2][2], 6);
  EXPECT_EQ(f.meta.variables[2][6], 10);
  EXPECT_EQ(f.meta.variables[6][14], 0.6f);
  // memcmp compares each channel's four entries as bits, entry 0 included.
  const float ch1[] = {20.9f, 20.9f, 20.8f, 20.7f}, ch2[] = {25, 25, 25.5f, 26};
  EXPECT_EQ(0, std::memcmp(f.channels[1].get(), ch1, sizeof ch1));
  EXPECT_EQ(0, std::memcmp(f.channels[2].get(), ch2, sizeof ch2));
  ASSERT_EQ(f.meta.markers.size(), 1u);
  EXPECT_EQ(f.meta.markers[0].kase, 2);
  EXPECT_EQ(f.meta.markers[0].code, 5);
  EXPECT_EQ(f.meta.comment, "Hi");
  ASSERT_EQ(f.meta.notes.size(), 1u);
  EXPECT_EQ(f.meta.notes[0].caseText, "2");
  EXPECT_EQ(f.meta.notes[0].timeText, "09:30:16");
  EXPECT_EQ(f.meta.notes[0].text, "mouse in");
}

}  // namespace

TEST(BinaryFormat, HandMadeFixtureReadsAndIsWrittenByteForByte) {
  const Fixture fx = smallFixture();
  BinaryLoadResult r = decodeBinaryFile(fx.bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  expectFixtureContent(r.file);
  EXPECT_TRUE(r.report.hasTrailer);
  EXPECT_EQ(r.report.markersInFile, 1);
  EXPECT_TRUE(r.report.warnings.empty());
  ASSERT_NE(r.file.channels[0], nullptr);  // the scratch channel comes with the file
  // Saving the decoded file gives the hand-made bytes back exactly: entry 0 little-endian, the
  // trailer and the text sections.
  EXPECT_EQ(saveWhole(r.file), fx.bytes);
}

TEST(BinaryFormat, RoundTripsAtTheSixteenBitLimit) {
  // 32,760 cases keep "-999" with 16-bit counts and marker pairs; 32,761 switch to "-9999" with
  // 32-bit ones.
  for (int32_t cases : {32760, 32761}) {
    SCOPED_TRACE(cases);
    const DataFile f = qvtest::sampleFile(cases, 3);
    const std::vector<uint8_t> bytes = saveWhole(f);
    const bool wide = cases == 32761;
    const std::string signature = wide ? "-9999\r" : "-999\r";
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + long(signature.size())), signature);
    HandBytes count;
    wide ? count.i32(cases) : count.i16(cases);
    EXPECT_TRUE(std::equal(count.b.begin(), count.b.end(), bytes.begin() + long(signature.size())));
    // The marker pairs follow the marker count: the last marker sits at the last case.
    const size_t headLength = std::min<size_t>(rt::charCount(f.meta.comment), 254);
    // The offset is the signature, then the count (2 or 4), interval 4, channel count 2, date and
    // time 18, head length 4, the head of at most 254 characters, 3 channels × 50, and 5 info
    // floats (20).
    const size_t markersAt = signature.size() + (wide ? 4 : 2) + 4 + 2 + 18 + 4 + headLength + 3 * 50 + 20;
    HandBytes markers;
    markers.i16(3);
    // These are the markers sampleFile gives: case 1, the middle case and the last case.
    for (auto [kase, code] : {std::pair{1, 200}, {cases / 2, 5}, {cases, 199}}) {
      if (wide)
        markers.i32(kase).i32(code);
      else
        markers.i16(kase).i16(code);
    }
    EXPECT_TRUE(std::equal(markers.b.begin(), markers.b.end(), bytes.begin() + long(markersAt)));

    BinaryLoadResult r = decodeBinaryFile(bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.report.thirtyTwoBitCounts, wide);
    qvtest::expectSameFile(f, r.file);
    EXPECT_EQ(saveWhole(r.file), bytes);
  }
}

// The streamed form gives the same bytes, across piece borders and for a block of cases;
// a sink that refuses stops it.
TEST(BinaryFormat, StreamedWritingGivesTheSavedBytes) {
  // Each array is cases + 1 floats, which is more than two chunks, so array borders fall inside
  // pieces.
  const int32_t cases = int32_t(kBinaryChunkBytes / 4) * 2 + 7;
  const DataFile f = qvtest::sampleFile(cases, 2);
  const auto channels = allChannels(2);
  // Checks the whole file and a block from case 1000 to 3 short of the end.
  for (auto [first, last] : {std::pair{0, cases}, {1000, cases - 3}}) {
    std::vector<uint8_t> streamed;
    const std::string error = writeFPBinary(viewOf(f), first, last, channels, f.meta.startDate, f.meta.startTime,
                                            [&](std::span<const uint8_t> piece) {
                                              streamed.insert(streamed.end(), piece.begin(), piece.end());
                                              return true;
                                            });
    EXPECT_EQ(error, "");
    EXPECT_EQ(streamed, saveFPBinary(viewOf(f), first, last, channels, f.meta.startDate, f.meta.startTime).bytes);
  }
  // A sink that returns false stops the writer, which returns kBinarySinkRefused.
  EXPECT_EQ(writeFPBinary(viewOf(f), 0, cases, channels, f.meta.startDate, f.meta.startTime,
                          [](std::span<const uint8_t>) { return false; }),
            kBinarySinkRefused);
}

TEST(BinaryFormat, ReaderVariants) {
  {  // "-99999": 32-bit counts, arrays taken in the order stored
    HandBytes h = fixtureHead("-99999", true);
    fixtureArrays(h, true);
    fixtureTail(h);
    BinaryLoadResult r = decodeBinaryFile(h.b);
    ASSERT_TRUE(r.ok()) << r.error;
    expectFixtureContent(r.file);
    EXPECT_EQ(r.report.signature, -99999);
  }
  {  // "-999" whose case count is 32-bit: the 16-bit reading gives 0 cases, so it is read again
    HandBytes h = fixtureHead("-999", true);
    fixtureArrays(h, false);
    fixtureTail(h);
    BinaryLoadResult r = decodeBinaryFile(h.b);
    ASSERT_TRUE(r.ok()) << r.error;
    expectFixtureContent(r.file);
    EXPECT_TRUE(r.report.thirtyTwoBitCounts);
  }
  {  // no trailer: the file ends right after its arrays
    const Fixture fx = smallFixture();
    // The file cut where the arrays end still loads, with trailer values 0 and an empty comment.
    BinaryLoadResult r = decodeBinaryFile(std::span(fx.bytes).first(fx.arraysEnd));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.report.hasTrailer);
    EXPECT_EQ(r.file.meta.info.device, 0);
    EXPECT_EQ(r.file.meta.variables[1][14], 0);
    EXPECT_TRUE(r.file.meta.comment.empty());
    EXPECT_EQ(r.file.channels[2][3], 26.0f);
  }
  {  // the section of word 1, which the writer no longer writes
    Fixture fx = smallFixture();
    HandBytes extra;
    // Byte 255 opens this section; its three lines land in variables[0..2][1], and the comment is
    // not disturbed.
    extra.u8(255).text(" 1.5").cr().text(" 2").cr().text("-3").cr();
    fx.bytes.insert(fx.bytes.end(), extra.b.begin(), extra.b.end());
    BinaryLoadResult r = decodeBinaryFile(fx.bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.file.meta.variables[0][1], 1.5f);
    EXPECT_EQ(r.file.meta.variables[1][1], 2.0f);
    EXPECT_EQ(r.file.meta.variables[2][1], -3.0f);
    EXPECT_EQ(r.file.meta.comment, "Hi");
  }
}

TEST(BinaryFormat, EveryCutBeforeTheTextIsRefusedButTheEndOfTheArraysIsAFile) {
  const Fixture fx = smallFixture();
  // Every length from empty to whole is tried. Only the end of the arrays and any length from
  // trailerEnd on are accepted. Refused results leave no cases and no channel arrays.
  for (size_t len = 0; len <= fx.bytes.size(); ++len) {
    BinaryLoadResult r = decodeBinaryFile(std::span(fx.bytes).first(len));
    const bool readable = len == fx.arraysEnd || len >= fx.trailerEnd;
    EXPECT_EQ(r.ok(), readable) << "cut at " << len;
    if (!readable) {
      EXPECT_EQ(r.error, kDamagedFileMessage);
      EXPECT_EQ(r.file.nCases, 0);
      EXPECT_EQ(r.file.channels[1], nullptr);
    }
  }
}

namespace {
// Calls are counted from 1, so gFailAt 0 never fails. Both globals are reset before each decode.
int gAllocations = 0;
int gFailAt = 0;
SampleArray countingAllocate(int32_t cases) {
  if (++gAllocations == gFailAt) return nullptr;
  return allocateSamples(cases);
}
}  // namespace

TEST(BinaryFormat, DamagedFilesAreRefusedBeforeAnythingIsAllocated) {
  auto edit = [](auto change) {
    Fixture fx = smallFixture();
    change(fx.bytes);
    return fx.bytes;
  };
  // Writes v big-endian, as the file stores its 16-bit counts.
  auto setI16 = [](std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = uint8_t(uint16_t(v) >> 8);
    b[at + 1] = uint8_t(v);
  };
  // Offsets in the 16-bit fixture: the count follows "-999\r" (5 bytes), and channels follow 5 + 2
  // + 4. The marker count follows the "Hi" head (2), two channels (100) and the info words (20).
  const size_t casesAt = 5, channelsAt = 11, markerCountAt = 5 + 2 + 4 + 2 + 18 + 4 + 2 + 100 + 20;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"41 channels", edit([&](auto& b) { setI16(b, channelsAt, 41); })},
      {"no channels", edit([&](auto& b) { setI16(b, channelsAt, 0); })},
      {"comment length of a million",
       [] {
         // A comment length of a million in a file that ends after its arrays.
         HandBytes h = fixtureHead("-999", false, 2, 1e6f);
         fixtureArrays(h, false);
         return h.b;
       }()},
      {"comment length not a number",
       [] {
         HandBytes h = fixtureHead("-999", false, 2, std::nanf(""));
         fixtureArrays(h, false);
         return h.b;
       }()},
      {"negative marker count", edit([&](auto& b) { setI16(b, markerCountAt, -1); })},
      {"marker count beyond the file", edit([&](auto& b) { setI16(b, markerCountAt, 30000); })},
      {"case count beyond the file", edit([&](auto& b) { setI16(b, casesAt, 30000); })},
      {"6,100,000 cases of 40 channels in a small file",
       [] {
         HandBytes h;
         // A 32-bit count of 6,100,000 cases of 40 channels in a file that holds only the head and
         // no arrays.
         h.text("-9999").cr().i32(6100000).f32(1).i16(40).padded("", 18).f32(0);
         h.zeros(40 * 50 + 20).i16(0);
         return h.b;
       }()},
      {"6,100,001 cases",
       [] {
         HandBytes h;
         // 6,100,001 cases with nothing after the head's fields.
         h.text("-9999").cr().i32(6100001).f32(1).i16(1).padded("", 18).f32(0);
         return h.b;
       }()},
      {"unknown signature", edit([](auto& b) { b[3] = '8'; })},
      {"no line end after the signature", std::vector<uint8_t>{'-', '9', '9', '9'}},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gAllocations = 0;
    gFailAt = 0;
    BinaryLoadResult r = decodeBinaryFile(c.bytes, {countingAllocate, {}, {}});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failure, LoadFailure::Damaged);
    EXPECT_EQ(r.error, "This file seems to be damaged.");
    // Each refusal must come before the allocator is called even once.
    EXPECT_EQ(gAllocations, 0);
  }
}

TEST(BinaryFormat, ShortMemoryIsARefusalOfItsOwn) {
  const Fixture fx = smallFixture();
  // Whichever of the first three allocations fails, the result is OutOfMemory, and no channel 1 is
  // left behind.
  for (int failAt : {1, 2, 3}) {
    gAllocations = 0;
    gFailAt = failAt;
    BinaryLoadResult r = decodeBinaryFile(fx.bytes, {countingAllocate, {}, {}});
    EXPECT_EQ(r.failure, LoadFailure::OutOfMemory);
    EXPECT_EQ(r.error, "Not enough memory to load this file.");
    EXPECT_EQ(r.file.channels[1], nullptr);
  }
}

TEST(BinaryFormat, MarkersAndNotesOutsideTheFileAreDroppedAndSaid) {
  DataFile f = qvtest::sampleFile(50, 1);
  const std::vector<uint8_t> good = saveWhole(f);
  // Rewrite the file by hand with markers at 0, 51 and -5 around two good ones.
  HandBytes h;
  // The marker count sits after one channel (50) in sampleFile's layout.
  const size_t markerCountAt = 5 + 2 + 4 + 2 + 18 + 4 + rt::charCount(f.meta.comment) + 50 + 20;
  h.b.assign(good.begin(), good.begin() + long(markerCountAt));
  // Five 16-bit pairs. Cases 0, 51 and -5 lie outside 1 to 50, so 10 and 50 remain.
  h.i16(5).i16(0).i16(1).i16(10).i16(2).i16(51).i16(3).i16(-5).i16(4).i16(50).i16(5);
  // Skips the original count and its three 16-bit pairs, 2 + 3 × 4 bytes.
  h.b.insert(h.b.end(), good.begin() + long(markerCountAt + 2 + 3 * 4), good.end());
  // Notes: replace the section with one good note and two outside the file.
  const uint8_t notesMark[] = {13, 27, 240, 13};
  // The last CR, 27, 240, CR is where the comment ends and the notes open; +2 points at 240, so
  // erasing from there removes the old notes section.
  const auto notesAt = std::find_end(h.b.begin(), h.b.end(), std::begin(notesMark), std::end(notesMark)) + 2;
  h.b.erase(notesAt, h.b.end());
  // Three notes: case 0 and case 51 are outside the file and are dropped.
  h.u8(240).cr().text(" 3").cr();
  h.text("0").cr().text("t").cr().text("before").cr();
  h.text("25").cr().text("t").cr().text("inside").cr();
  h.text("51").cr().text("t").cr().text("after").cr();

  BinaryLoadResult r = decodeBinaryFile(h.b);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.file.meta.markers.size(), 2u);
  EXPECT_EQ(r.file.meta.markers[0].kase, 10);
  EXPECT_EQ(r.file.meta.markers[1].kase, 50);
  EXPECT_EQ(r.report.markersInFile, 5);
  EXPECT_EQ(r.report.markersDropped, 3);
  ASSERT_EQ(r.file.meta.notes.size(), 1u);
  EXPECT_EQ(r.file.meta.notes[0].text, "inside");
  EXPECT_EQ(r.report.notesDropped, 2);
  // One warning for the dropped markers and one for the dropped notes.
  EXPECT_EQ(r.report.warnings.size(), 2u);
  EXPECT_EQ(r.file.meta.comment, f.meta.comment);
}

TEST(BinaryFormat, NotesBeyondTheKeptOnesAreSkippedNotReadAsComment) {
  DataFile f = qvtest::sampleFile(500, 1);
  f.meta.notes.clear();
  // 200 notes are saved. The reader keeps 150 and skips the other 50 lines, so the comment that
  // follows still reads whole.
  for (int k = 1; k <= 200; ++k) f.meta.notes.push_back({std::to_string(k), "t", "note " + std::to_string(k)});
  BinaryLoadResult r = decodeBinaryFile(saveWhole(f));
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.file.meta.notes.size(), 150u);
  EXPECT_EQ(r.file.meta.notes[149].text, "note 150");
  EXPECT_EQ(r.report.notesSkipped, 50);
  EXPECT_EQ(r.file.meta.comment, f.meta.comment);

  // A note count far beyond the lines present keeps the notes that are whole.
  Fixture fx = smallFixture();
  HandBytes tail;
  // The count promises 999,999,999 notes. Only "3 / t / whole" is complete before the file ends
  // inside the next note, so one note is kept and notesCut is set.
  tail.u8(240).cr().text("999999999").cr().text("3").cr().text("t").cr().text("whole").cr().text("2").cr();
  // The search starts past the trailer so a 240 byte inside its floats is not taken for the
  // section mark.
  const auto notesAt = std::find(fx.bytes.begin() + long(fx.trailerEnd), fx.bytes.end(), uint8_t(240));
  fx.bytes.erase(notesAt, fx.bytes.end());
  fx.bytes.insert(fx.bytes.end(), tail.b.begin(), tail.b.end());
  r = decodeBinaryFile(fx.bytes);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.file.meta.notes.size(), 1u);
  EXPECT_TRUE(r.report.notesCut);
}

TEST(BinaryFormat, CommentKeepsItsLengthAcrossSaves) {
  DataFile f = qvtest::sampleFile(20, 1);
  f.meta.comment = std::string(300, 'x') + "\rsaid \"hello\"\r";
  std::vector<uint8_t> bytes = saveWhole(f);
  // The head is the first 254 characters.
  HandBytes head;
  // A 300-character comment writes a head length of 254 at offset 5 + 2 + 4 + 2 + 18.
  head.f32(254);
  EXPECT_TRUE(std::equal(head.b.begin(), head.b.end(), bytes.begin() + 5 + 2 + 4 + 2 + 18));
  for (int round = 0; round < 3; ++round) {
    BinaryLoadResult r = decodeBinaryFile(bytes);
    ASSERT_TRUE(r.ok());
    // Double quotes come back as U+2022, and the comment past the head keeps its full length over
    // three save-and-load rounds.
    EXPECT_EQ(r.file.meta.comment, std::string(300, 'x') + "\rsaid \u2022hello\u2022\r");
    bytes = saveWhole(r.file);
  }
  // Bytes that would open the sections after the comment are not written in it.
  f.meta.comment = "\uF8FF ˇ";
  BinaryLoadResult r = decodeBinaryFile(saveWhole(f));
  ASSERT_TRUE(r.ok());
  // Both non-ASCII characters are written as '?'. sampleFile's two notes still read, so nothing in
  // the comment opened a later section.
  EXPECT_EQ(r.file.meta.comment, "? ?");
  EXPECT_EQ(r.file.meta.notes.size(), 2u);
}

TEST(BinaryFormat, StartOfArrayFixAndZeroInterval) {
  HandBytes h;
  // 4 cases, interval 0 and one channel. Empty date and time, comment length 0, zeros for
  // variables and info, label "x" and no markers.
  h.text("-999").cr().i16(4).f32(0).i16(1).padded("", 18).f32(0);
  h.zeros(20).padded("x", 30).zeros(20).i16(0);
  h.f32le(5e7f).f32(0.0f).f32(2.5f).f32(3.0f).f32(4.0f);
  BinaryLoadResult r = decodeBinaryFile(h.b);
  ASSERT_TRUE(r.ok()) << r.error;
  const float* a = r.file.channels[1].get();
  EXPECT_EQ(a[1], 2.5f);  // 0.0 at case 1 takes case 2
  EXPECT_EQ(a[0], 2.5f);  // 5e7 at case 0 takes case 1
  // One entry: channel 1 with 2 samples replaced.
  EXPECT_EQ(r.report.repairs.start, (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_EQ(r.report.warnings, (std::vector<std::string>{
                                   "Replaced as the file was read (start-up and end-of-record values):",
                                   "The starting entry and cases 1 and 2: 2 samples near 0 or beyond \u00B11e7 were given the value of the next case,",
                                   "channel 1 (2)."}));
  EXPECT_TRUE(r.report.zeroInterval);
  // An interval of 0 is reported and replaced by 9.999.
  EXPECT_FLOAT_EQ(r.file.meta.info.interval, 9.999f);

  // A single case: only entry 0 has a successor.
  HandBytes one;
  one.text("-999").cr().i16(1).f32(1).i16(1).padded("", 18).f32(0);
  // One case: entry 0 little-endian 0, entry 1 0.
  one.zeros(20).padded("x", 30).zeros(20).i16(0).f32le(0.0f).f32(0.0f);
  r = decodeBinaryFile(one.b);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.file.channels[1][1], 0.0f);
  EXPECT_TRUE(r.report.warnings.empty());  // 0 took 0: nothing changed, nothing said
}

TEST(BinaryFormat, ABlockIsSavedAsAFileOfItsOwnCases) {
  DataFile f = qvtest::sampleFile(40000, 2);
  f.meta.markers = {{10, 1}, {11, 2}, {20, 3}, {21, 4}};
  f.meta.notes = {{"10", "a", "before"}, {"11", "b", "first"}, {"20", "c", "last"}, {"21", "d", "after"}};
  const int32_t beginBlock = 11, endBlock = 20;
  const std::vector<int16_t> second{2};
  // Saves cases 11 to 20 of channel 2 alone: first 10 and last 20 give 10 cases, entries 10 to 20.
  BinarySaveResult s = saveFPBinary(viewOf(f), beginBlock - 1, endBlock, second, "d", "t");
  ASSERT_TRUE(s.ok());
  // Only 10 cases are written, so the 16-bit signature is used although the source file has
  // 40,000.
  EXPECT_EQ(std::string(s.bytes.begin(), s.bytes.begin() + 5), "-999\r");  // width by the count written
  BinaryLoadResult r = decodeBinaryFile(s.bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.file.nCases, 10);
  EXPECT_EQ(r.file.nChannels, 1);
  EXPECT_EQ(r.report.markersDropped, 0);
  EXPECT_EQ(r.report.notesDropped, 0);
  for (int32_t k = 0; k <= 10; ++k) EXPECT_EQ(r.file.channels[1][size_t(k)], f.channels[2][size_t(10 + k)]);
  EXPECT_EQ(r.file.meta.labels[1], f.meta.labels[2]);
  ASSERT_EQ(r.file.meta.markers.size(), 2u);
  // Markers and notes at cases 11 and 20 are renumbered 1 and 10. Those at 10 and 21 are left out
  // without counting as dropped.
  EXPECT_EQ(r.file.meta.markers[0].kase, 1);
  EXPECT_EQ(r.file.meta.markers[1].kase, 10);
  ASSERT_EQ(r.file.meta.notes.size(), 2u);
  EXPECT_EQ(r.file.meta.notes[0].caseText, " 1");
  EXPECT_EQ(r.file.meta.notes[1].caseText, " 10");
}

TEST(BinaryFormat, WriterRefusesAnEmptyRangeOrUnknownChannels) {
  DataFile f = qvtest::sampleFile(10, 2);
  const std::vector<int16_t> good{1}, bad{3}, none;
  // Rejected in turn: an empty range, last past nCases, a negative first, channel 3 of 2, and no
  // channels.
  EXPECT_FALSE(saveFPBinary(viewOf(f), 5, 5, good, "", "").ok());
  EXPECT_FALSE(saveFPBinary(viewOf(f), 0, 11, good, "", "").ok());
  EXPECT_FALSE(saveFPBinary(viewOf(f), -1, 10, good, "", "").ok());
  EXPECT_FALSE(saveFPBinary(viewOf(f), 0, 10, bad, "", "").ok());
  EXPECT_FALSE(saveFPBinary(viewOf(f), 0, 10, none, "", "").ok());
}

TEST(BinaryFormat, MarkersBeyondTheTableAreReadPast) {
  HandBytes h;
  h.text("-9999").cr().i32(40000).f32(1).i16(1).padded("", 18).f32(0);
  h.zeros(20).padded("O2 %", 30).zeros(20);
  h.i16(32600);
  // 32,600 pairs of 32-bit values. The reader keeps 32,500 but still reads past the rest, so the
  // arrays start in the right place.
  for (int k = 1; k <= 32600; ++k) h.i32(k).i32(201);
  h.f32le(1.0f);
  for (int k = 1; k <= 40000; ++k) h.f32(1.0f);
  BinaryLoadResult r = decodeBinaryFile(h.b);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.report.tooManyMarkers);
  EXPECT_EQ(r.report.markersInFile, 32600);
  ASSERT_EQ(r.file.meta.markers.size(), 32500u);
  EXPECT_EQ(r.file.meta.markers.back().kase, 32500);
  EXPECT_EQ(r.file.channels[1][40000], 1.0f);
}

// The open road reads from the file itself, many channels at once: the same file as from
// memory, and a file cut inside its arrays is still refused.
TEST(BinaryFormat, ReadFromDiskInParallelGivesTheSameFile) {
  // 200,000 cases × 40 channels × 4 bytes is 32 MB.
  const DataFile f = qvtest::sampleFile(200000, 40);  // 32 MB of arrays: read in parallel
  const std::vector<uint8_t> bytes = saveWhole(f);
  const std::string path = qvtest::tempDir("binary-on-disk") + "/big.KXdata";
  ASSERT_TRUE(rt::writeFileAtomic(path, bytes));
  {
    std::optional<FileSource> file = FileSource::open(path);
    ASSERT_TRUE(file);
    BinaryLoadResult r = decodeBinaryFile(*file);
    ASSERT_TRUE(r.ok()) << r.error;
    qvtest::expectSameFile(r.file, decodeBinaryFile(bytes).file);
  }
  // Halving the file cuts it inside its arrays, and the disk read refuses it as damaged.
  ASSERT_EQ(::truncate(path.c_str(), off_t(bytes.size() / 2)), 0);
  std::optional<FileSource> cut = FileSource::open(path);
  ASSERT_TRUE(cut);
  EXPECT_EQ(decodeBinaryFile(*cut).failure, LoadFailure::Damaged);
}

namespace {

// The file's bytes, but a stretch in the middle cannot be read: a disk failing inside an array.
class FailingInside final : public ByteSource {
 public:
  // One byte at half the size cannot be read, and any read covering it fails. bytes_ is a
  // reference, so the vector must outlive the source.
  explicit FailingInside(const std::vector<uint8_t>& bytes) : bytes_(bytes), bad_(bytes.size() / 2) {}
  uint64_t size() const override { return bytes_.size(); }
  bool readAt(uint64_t offset, void* dst, size_t n) const override {
    if (offset <= bad_ && bad_ < offset + n) return false;
    return SpanSource(bytes_).readAt(offset, dst, n);
  }

 private:
  const std::vector<uint8_t>& bytes_;
  uint64_t bad_;
};

}  // namespace

// Arrays left to fill on the helpers while the caller goes on come out as the file read whole,
// repairs and all, whichever array is awaited first; an array that cannot be read is said so.
TEST(BinaryFormat, ArraysLeftFillingAreTheFileReadWhole) {
  DataFile f = qvtest::sampleFile(200000, 40);
  // Each channel gets one spike of +5000, and channel 3 an aberrant last entry that the repair
  // replaces with the entry before it.
  for (int c = 1; c <= 40; ++c) f.channels[size_t(c)][size_t(1000 * c)] += 5000.0f;  // a spike each
  f.channels[3][200000] = 3e21f;                                                    // an aberrant end
  const std::vector<uint8_t> bytes = saveWhole(f);
  BinaryDecodeOptions whole;
  whole.repairs = {true, true};
  const BinaryLoadResult expected = decodeBinaryFile(bytes, whole);
  ASSERT_TRUE(expected.ok()) << expected.error;
  ASSERT_EQ(expected.file.channels[3][200000], expected.file.channels[3][199999]);

  BinaryDecodeOptions left = whole;
  // The same source is held in the options and passed to the decode, so the arrays can keep
  // filling after the call returns.
  left.leaveFillingFrom = std::make_shared<SpanSource>(bytes);
  BinaryLoadResult r = decodeBinaryFile(*left.leaveFillingFrom, left);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_TRUE(r.filling);
  // Arrays are awaited out of order; array k belongs to channel k + 1.
  for (size_t k : {size_t(39), size_t(0), size_t(17)}) {
    EXPECT_TRUE(r.filling->awaitArray(k));
    EXPECT_EQ(std::memcmp(r.file.channels[k + 1].get(), expected.file.channels[k + 1].get(), 200001 * sizeof(float)), 0) << k;
  }
  EXPECT_TRUE(r.filling->finish());
  qvtest::expectSameFile(r.file, expected.file);

  left.leaveFillingFrom = std::make_shared<FailingInside>(bytes);
  BinaryLoadResult failing = decodeBinaryFile(*left.leaveFillingFrom, left);
  ASSERT_TRUE(failing.ok()) << "the front and the tail were read";
  int unread = 0;
  // Only the one array holding the bad byte fails to read, and finish() then reports failure.
  for (size_t k = 0; k < 40; ++k) unread += failing.filling->awaitArray(k) ? 0 : 1;
  EXPECT_EQ(unread, 1);
  EXPECT_FALSE(failing.filling->finish());
}

// Long arrays come in as two halves on two threads: where the halves meet, spikes, runs of
// spikes and gaps are repaired exactly as in one pass over the whole array, and each sample
// replaced is counted once.
TEST(BinaryFormat, ArraysFilledInHalvesMeetAsTheWholeRead) {
  constexpr int32_t kCases = 1100000;  // 1,100,001 entries: two halves meeting at entry 550,000
  // m = 550,000, where the two halves of the 1,100,001 entries meet.
  constexpr int32_t m = (kCases + 1) / 2;
  static_assert(size_t(kCases) + 1 >= kHalvesFrom);
  // Each channel puts its spikes, runs, gaps or NaN at or around the seam. The last channel has
  // none.
  const std::vector<std::vector<std::pair<int32_t, float>>> seams = {
      {{m - 1, 5000}},
      {{m, 5000}},
      {{m + 1, 5000}},
      {{m - 1, 5000}, {m + 1, -5000}},
      {{m - 3, 1000}, {m - 1, 1000}, {m + 1, 1000}, {m + 3, 1000}},  // each repair changes the next
      {{m, 5000}, {m + 2, 5000}},
      {{m, NAN}, {m + 1, 5000}},
      {{m - 2, 900}, {m, -900}},
      {},
  };
  DataFile f;
  f.nCases = kCases;
  f.nChannels = int16_t(seams.size());
  for (size_t c = 1; c <= seams.size(); ++c) {
    f.channels[c] = allocateSamples(kCases);
    // The background is a sawtooth from 0 to 24.5 in steps of 0.5.
    for (int32_t k = 0; k <= kCases; ++k) f.channels[c][size_t(k)] = float(k % 50) * 0.5f;
    for (const auto& [k, v] : seams[c - 1]) f.channels[c][size_t(k)] = v;
  }
  const std::vector<uint8_t> bytes = saveWhole(f);
  BinaryDecodeOptions left;
  left.repairs = {true, true};
  left.leaveFillingFrom = std::make_shared<SpanSource>(bytes);
  BinaryLoadResult r = decodeBinaryFile(*left.leaveFillingFrom, left);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_TRUE(r.filling->finish());
  const std::vector<ChannelRepairs> made = r.filling->repairsMade();
  ASSERT_EQ(made.size(), seams.size());
  for (size_t c = 1; c <= seams.size(); ++c) {
    SCOPED_TRACE(c);
    std::vector<float> once(f.channels[c].get(), f.channels[c].get() + kCases + 1);
    // The reference is one ArrayRepair advanced over all entries at once, on a copy of the array.
    ArrayRepair repair(once, {true, true});
    repair.advance(once.size());
    EXPECT_EQ(std::memcmp(r.file.channels[c].get(), once.data(), once.size() * sizeof(float)), 0);
    EXPECT_EQ(made[c - 1].spikes, repair.made().spikes);
    EXPECT_EQ(made[c - 1].start, repair.made().start);
    EXPECT_EQ(made[c - 1].last, repair.made().last);
    // The test expects spike repairs on every seam channel but the seventh, with the NaN, and none
    // on the empty one.
    EXPECT_EQ(repair.made().spikes > 0, !seams[c - 1].empty() && c != 7) << "the fixture has spikes to repair";
  }
}
