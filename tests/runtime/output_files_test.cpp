// The numbered output files of the results routes against another instance writing to the same
// file: its reports are never emptied, whatever comes between.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "runtime/atomic_file.h"
#include "runtime/files.h"
#include "support/qvtest.h"

using namespace qv::rt;

namespace {

constexpr int kRoute = 5;

std::string textOf(const std::string& path) {
  const auto b = readWholeFile(path);
  return b ? std::string(b->begin(), b->end()) : std::string("(none)");
}

}  // namespace

TEST(OutputFiles, AFileAnotherInstanceHoldsIsNeverEmptied) {
  const std::string path = qvtest::tempDir("output_files") + "/results.csv";
  ASSERT_TRUE(writeFileAtomic(path, "theirs\n", 7));
  // Another instance's route, which holds its file shared while it is open.
  const int theirs = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(theirs, 0);
  ASSERT_EQ(::flock(theirs, LOCK_SH), 0);

  EXPECT_EQ(openOutputFile(kRoute, path), OutputOpening::InUse);
  EXPECT_FALSE(isFileOpen(kRoute));
  EXPECT_EQ(textOf(path), "theirs\n") << "not emptied";
  ASSERT_EQ(openOutputFile(kRoute, path, true), OutputOpening::Opened) << "both append";
  EXPECT_TRUE(writeToFile(kRoute, "ours\n"));
  EXPECT_TRUE(closeFile(kRoute));
  EXPECT_EQ(textOf(path), "theirs\nours\n");

  // Another program that keeps it locked: neither emptied nor written.
  ASSERT_EQ(::flock(theirs, LOCK_EX), 0);
  EXPECT_EQ(openOutputFile(kRoute, path), OutputOpening::InUse);
  EXPECT_EQ(openOutputFile(kRoute, path, true), OutputOpening::InUse);
  EXPECT_EQ(textOf(path), "theirs\nours\n");

  // Let go, it is emptied and held in its turn.
  ::close(theirs);
  ASSERT_EQ(openOutputFile(kRoute, path), OutputOpening::Opened);
  EXPECT_EQ(textOf(path), "");
  const int probe = ::open(path.c_str(), O_RDONLY);
  EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "held while open";
  ::close(probe);
  EXPECT_TRUE(closeFile(kRoute));
}

// A file printed is emptied in place only as it was read and while no output file holds it: what
// another instance added since, or is still adding, stays.
TEST(OutputFiles, APrintedFileIsEmptiedOnlyAsItWasReadAndFree) {
  const std::string path = qvtest::tempDir("output_files_emptied") + "/printfile";
  ASSERT_TRUE(writeFileAtomic(path, "printed\n", 8));
  FileIdentity read;
  ASSERT_TRUE(readWholeFile(path, 1 << 20, &read));

  ASSERT_EQ(openOutputFile(kRoute, path, true), OutputOpening::Opened);
  EXPECT_FALSE(emptyFileIfUnchanged(path, read)) << "held by a route";
  EXPECT_TRUE(writeToFile(kRoute, "theirs\n"));
  EXPECT_TRUE(closeFile(kRoute));
  EXPECT_FALSE(emptyFileIfUnchanged(path, read)) << "added to since it was read";
  EXPECT_EQ(textOf(path), "printed\ntheirs\n");

  ASSERT_TRUE(readWholeFile(path, 1 << 20, &read));
  EXPECT_TRUE(emptyFileIfUnchanged(path, read));
  EXPECT_EQ(textOf(path), "");
  EXPECT_FALSE(emptyFileIfUnchanged(path + ".none", read));
}
