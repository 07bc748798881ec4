/*
 * Checks how detectDataFormat, handedOverFormat and handedOverRefusal sort a file by its first
 * bytes: a binary start, a leading number, or neither. Tables pair each start with the kind it
 * must yield and, where no kind fits, with its badFileKind or its refusal reason.
 */
#include "formats/format_detect.h"

#include <gtest/gtest.h>

#include <string>

#include "hand_bytes.h"

using namespace qv;
using qvtest::HandBytes;

namespace {
std::vector<uint8_t> textFile(std::string_view s) { return {s.begin(), s.end()}; }
}  // namespace

TEST(FormatDetection, FirstBytesDecideTheReader) {
  // The float 1003.0f comes first, so the file reads as Sable even though "-999\r" follows, which
  // on its own detects as OwnBinary.
  HandBytes sable;
  sable.f32le(1003.0f).text("-999\r");
  const auto detected = detectDataFormat(sable.b);
  EXPECT_EQ(detected.kind(), FileKind::Sable);

  struct Row {
    const char* start;
    FileKind kind;
    int16_t badFileKind;
  };
  const Row rows[] = {
      {"-99\r", FileKind::BCD, 0},          {"-999\r", FileKind::OwnBinary, 0},
      {"-9999\r", FileKind::OwnBinary, 0},  {"-99999\r", FileKind::OwnBinary, 0},
      {" 5, 1, 2\r", FileKind::OwnText, 0}, {"6100000,0.5,1\r", FileKind::OwnText, 0},
      {"4\r", FileKind::None, 0},           {"0\r", FileKind::None, 0},
      {"-5\r", FileKind::None, 0},          {"7000000\r", FileKind::None, 1},
      {"Time,O2\r", FileKind::None, 0},     {"", FileKind::None, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.start);
    const FormatDetection d = detectDataFormat(textFile(r.start));
    EXPECT_EQ(d.kind(), r.kind);
    // badFileKind is checked only where no kind was found; among the rows, only 7000000 sets it,
    // to 1.
    if (r.kind == FileKind::None) {
      EXPECT_EQ(d.badFileKind, r.badFileKind);
    }
  }
  EXPECT_EQ(detectDataFormat(textFile(" 6100000\r")).firstNumber, 6100000);
  // Merging into a file of 100 cases: a text file of 6,100,000 more is too many.
  EXPECT_EQ(detectDataFormat(textFile("7000000\r"), 100).badFileKind, 1);
  // A first number of −3 gives no badFileKind, even with 6,100,000 cases already loaded.
  EXPECT_EQ(detectDataFormat(textFile("-3\r"), 6100000).badFileKind, 0);
}

// A document handed over is detected as every road detects a file; the own text format takes
// no more than 132,768 cases from the desktop.
TEST(FormatDetection, AHandedOverDocumentIsDetectedAsEveryFileIs) {
  HandBytes sable;
  sable.f32le(1003.0f);
  // handedOverFormat returns null for a document it refuses, which kindOf maps to FileKind::None.
  const auto kindOf = [](const FileFormat* f) { return f ? f->detectedAs : FileKind::None; };
  EXPECT_EQ(kindOf(handedOverFormat(sable.b)), FileKind::Sable);
  EXPECT_EQ(kindOf(handedOverFormat(textFile("-99\r"))), FileKind::BCD);
  EXPECT_EQ(kindOf(handedOverFormat(textFile("-99999\r"))), FileKind::OwnBinary);
  EXPECT_EQ(kindOf(handedOverFormat(textFile("5,1,1\r"))), FileKind::OwnText);
  EXPECT_EQ(kindOf(handedOverFormat(textFile("132768\r"))), FileKind::OwnText);
  EXPECT_EQ(handedOverFormat(textFile("132769\r")), nullptr);
  EXPECT_EQ(handedOverFormat(textFile("4\r")), nullptr);
  EXPECT_EQ(handedOverFormat(textFile("hello\r")), nullptr);
}

TEST(FormatDetection, AHandedOverDocumentThatIsSkippedIsNamedWithItsReason) {
  auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  struct Case {
    std::string head;
    bool exists;
    std::string expected;
  } cases[] = {
      {"", false, "no such file"},
      {"Dear colleague,\r", true, "not a recording"},
      {"", true, "not a recording"},
      {"200000, 1, 1\r", true, "File > Open reads it"},
      {"9000000, 1, 1\r", true, "not a recording"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> head = bytes(c.head);
    // Each case's lines are joined with blanks and must hold the quoted name "run.txt" and the
    // expected reason. 200000 cases are sent to File > Open, while 9000000 are not a recording.
    const std::vector<std::string> lines = handedOverRefusal("run.txt", head, c.exists);
    std::string all;
    for (const std::string& l : lines) all += l + " ";
    EXPECT_NE(all.find("\"run.txt\""), std::string::npos) << c.head;
    EXPECT_NE(all.find(c.expected), std::string::npos) << c.head << ": " << all;
  }
}
