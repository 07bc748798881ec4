// The names of a save's temporaries, what a new file and a name too long get, what a save does
// when any of its system calls fails, and what the leftovers of saves that never ended become.
// What a save keeps of the file it replaces is the table of
// tests/datafiles/shell/save_keeps_disk_test.cpp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "runtime/atomic_file.h"
#include "runtime/file_locks.h"
#include "runtime/files.h"
#include "runtime/instance_lists.h"
#include "runtime/write_faults.h"
#include "support/faulty_disk.h"
#include "support/qvtest.h"

using namespace qv::rt;

TEST(SaveTemporaries, NamesFitAndAreKnownAgain) {
  EXPECT_EQ(saveTemporaryName("run.KXdata", 255, "Ab3xYz"), "run.KXdata.quorvelant-save-Ab3xYz");
  EXPECT_TRUE(isSaveTemporaryName("run.KXdata.quorvelant-save-Ab3xYz"));
  for (const char* other : {"run.KXdata", ".run.KXdata.Ab3xYz", "run.KXdata.quorvelant-save-Ab3x", "x.quorvelant-save-Ab3_Yz"})
    EXPECT_FALSE(isSaveTemporaryName(other)) << other;

  // A name of 255 bytes of two-byte letters: the temporary's name is cut before a whole letter.
  std::string name;
  while (name.size() < 254) name += "\xC3\xA9";  // é
  name += "x";
  ASSERT_EQ(name.size(), 255u);
  const std::string temp = saveTemporaryName(name, 255, "Ab3xYz");
  EXPECT_LE(temp.size(), 255u);
  EXPECT_GE(temp.size(), 254u);
  EXPECT_TRUE(isSaveTemporaryName(temp));
  const std::string kept = temp.substr(0, temp.find(".quorvelant-save-"));
  EXPECT_EQ(kept.size() % 2, 0u) << "no letter cut in half";
  EXPECT_EQ(name.rfind(kept, 0), 0u);
}

TEST(SaveTemporaries, ANewFileTakesTheUmaskAndANameTooLongIsSaidSo) {
  const std::string dir = qvtest::tempDir("atomic_file");
  const mode_t before = ::umask(027);
  EXPECT_TRUE(writeFileAtomic(dir + "/new.txt", "x", 1));
  ::umask(before);
  EXPECT_EQ(fileModeOf(dir + "/new.txt"), 0640u);

  // 255 bytes save in place; 256 cannot be a name, and the message says so rather than blame the folder.
  EXPECT_TRUE(writeFileAtomic(dir + "/" + std::string(255, 'n'), "x", 1));
  EXPECT_TRUE(writeFileAtomic(dir + "/" + std::string(255, 'n'), "yy", 2));
  EXPECT_EQ(fileSize(dir + "/" + std::string(255, 'n')), 2u);
  std::string why;
  EXPECT_FALSE(writeFileAtomic(dir + "/" + std::string(256, 'n'), "x", 1, &why));
  EXPECT_NE(why.find("is too long"), std::string::npos) << why;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2)
      << "nothing left behind";
}

// A save that never ended leaves its temporary. Each instance notes the folders its saves write
// in, in a list it holds while it runs: a start clears them once that instance has ended, even
// when another instance started while it ran, of what nobody has written for an hour (another
// computer's save, whose lock is not seen here, may be writing a younger one).
TEST(SaveTemporaries, AStartClearsTheFoldersOfInstancesThatEnded) {
  const std::string dir = qvtest::tempDir("atomic_file_start"), lists = dir + "/saves under way";
  makeFolders(dir + "/work");
  keepInstanceListIn(lists);
  EXPECT_TRUE(writeFileAtomic(dir + "/work/run.KXdata", "x", 1));
  // What a save of this instance that was cut off would leave, and one another computer writes now.
  const std::string leftover = dir + "/work/run.KXdata.quorvelant-save-Zz9Zz9";
  const std::string writing = dir + "/work/run.KXdata.quorvelant-save-Yy8Yy8";
  EXPECT_TRUE(writeFileAtomic(leftover, std::string(100, 'x').data(), 100));
  EXPECT_TRUE(writeFileAtomic(writing, std::string(100, 'x').data(), 100));
  qvtest::lastWrittenAgo(leftover, 2 * 3600);

  EXPECT_EQ(cleanAfterEndedInstances(lists), 0) << "another start while this instance runs";
  EXPECT_TRUE(fileExists(leftover));
  keepInstanceListIn("");  // this instance ends without a word (killed)
  EXPECT_EQ(cleanAfterEndedInstances(lists), 1);
  EXPECT_FALSE(fileExists(leftover));
  EXPECT_TRUE(fileExists(writing)) << "written within the hour";
  EXPECT_TRUE(fileExists(dir + "/work/run.KXdata"));
  EXPECT_FALSE(std::filesystem::is_empty(lists)) << "its list stays while its folder holds one too new to judge";
  qvtest::lastWrittenAgo(writing, 2 * 3600);
  EXPECT_EQ(cleanAfterEndedInstances(lists), 1) << "a later start";
  EXPECT_TRUE(std::filesystem::is_empty(lists)) << "its list goes with it";

  // The one list an earlier version kept for every instance is cleared the same way.
  EXPECT_TRUE(writeFileAtomic(leftover, "x", 1));
  qvtest::lastWrittenAgo(leftover, 2 * 3600);
  const std::string old = dir + "/folders of saves", folder = dir + "/work\n";
  EXPECT_TRUE(writeFileAtomic(old, folder.data(), folder.size()));
  EXPECT_EQ(cleanNotedSaveFolders(old), 1);
  EXPECT_FALSE(fileExists(leftover));
  EXPECT_FALSE(fileExists(old));
}

// A copy named by a name cut to fit the folder's longest is told by the whole name of its file.
TEST(SaveTemporaries, ACutCopysFileIsNamedWhole) {
  const std::string dir = qvtest::tempDir("atomic_cut_copy"), name = std::string(240, 'r') + ".KXdata";
  ASSERT_TRUE(writeFileAtomic(dir + "/" + name, "x", 1));
  ASSERT_TRUE(writeFileAtomic(dir + "/" + std::string(240, 's') + ".KXdata", "x", 1));
  const std::string copy = dir + "/" + saveBackupName(name, nameMaxOf(dir), "Ab12Cd");
  ASSERT_LT(copy.size(), dir.size() + 1 + name.size() + 19) << "the copy's name is cut";
  ASSERT_TRUE(writeFileAtomic(copy, "x", 1));
  EXPECT_EQ(fileOfBackup(copy), dir + "/" + name);
  EXPECT_EQ(fileOfBackup(dir + "/run.KXdata.quorvelant-backup-Ab12Cd"), dir + "/run.KXdata");
}

// Two saves of one version of a file (two instances of the program): the first, between its look
// at the file and its rename, holds the other's look back, which then finds the first's file and
// is not put in its place unasked.
TEST(AtomicCommit, OfTwoSavesOfOneVersionTheSecondFindsTheFirstsFile) {
  const std::string dir = qvtest::tempDir("atomic_commit"), path = dir + "/run.KXdata";
  ASSERT_TRUE(writeFileAtomic(path, "old", 3));
  AtomicFileWriter first(path), second(path);
  ASSERT_TRUE(first.write("first", 5));
  ASSERT_TRUE(second.write("second", 6));
  std::atomic<int> looks{0};
  std::atomic<bool> secondCommitted{false};
  std::thread other;
  qvtest::faultyDisk().onBeforeRename = [&](const std::string&) {
    if (looks++ > 0) return;
    other = std::thread([&] { secondCommitted = second.commit(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  };
  EXPECT_TRUE(first.commit()) << first.error();
  if (other.joinable()) other.join();
  qvtest::faultyDisk().onBeforeRename = nullptr;
  EXPECT_FALSE(secondCommitted);
  EXPECT_TRUE(second.changedOnDisk());
  const auto bytes = readWholeFile(path);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "first");
}

// The version a commit reports is the one a look at the unchanged file finds afterwards, the
// change time of the rename included: the next save of it asks nothing.
TEST(AtomicCommit, TheVersionCommittedIsTheOneTheDiskShows) {
  const std::string dir = qvtest::tempDir("atomic_committed"), path = dir + "/run.KXdata";
  ASSERT_TRUE(writeFileAtomic(path, "old", 3));
  AtomicFileWriter out(path);
  ASSERT_TRUE(out.write("new", 3));
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(out.committed(), fileIdentityOf(path));
  EXPECT_EQ(out.committed().size, 3u);
}

// Another program holds the folder's lock (a backup run under flock): the commit waits its bound,
// then asks; Cancel writes nothing and leaves nothing, Retry once the holder let go writes.
TEST(AtomicCommit, AFolderHeldByAnotherProgramIsAskedAboutWithinItsBound) {
  const std::string dir = qvtest::tempDir("atomic_folder_held"), path = dir + "/run.KXdata";
  ASSERT_TRUE(writeFileAtomic(path, "old", 3));
  int holder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  setFolderLockWait(std::chrono::milliseconds(150));
  int asked = 0;
  bool retry = false;
  setFolderBusyQuestion([&](const std::string& folder) {
    ++asked;
    EXPECT_EQ(folder, dir);
    if (retry) ::close(holder), holder = -1;
    return retry;
  });
  const auto start = std::chrono::steady_clock::now();
  std::string why;
  EXPECT_FALSE(writeFileAtomic(path, "new", 3, &why));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "asked within its bound";
  EXPECT_EQ(asked, 1);
  EXPECT_NE(why.find("another program is using the folder"), std::string::npos) << why;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
      << "nothing left beside the file";
  EXPECT_EQ(fileSize(path), 3u);
  retry = true;
  EXPECT_TRUE(writeFileAtomic(path, "newer", 5, &why)) << why;
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(fileSize(path), 5u);
  setFolderBusyQuestion(nullptr);
  setFolderLockWait(std::chrono::milliseconds(2000));
  if (holder >= 0) ::close(holder);
}

// A file with two names (a hard link) is written in place: both names keep showing one file,
// the new version. A writing killed just before the new version went in leaves the file as it
// was and a whole copy of it beside it, which no start removes.
TEST(AtomicCommit, AHardLinkedFileIsWrittenInPlaceAndAKilledWritingLeavesItsOldCopy) {
  const std::string dir = qvtest::tempDir("atomic_hard_link"), path = dir + "/run.KXdata", other = dir + "/kept.KXdata";
  ASSERT_TRUE(writeFileAtomic(path, "old", 3));
  std::filesystem::create_hard_link(path, other);
  const FileIdentity before = fileIdentityOf(path);
  AtomicFileWriter out(path);
  ASSERT_TRUE(out.write("new version", 11));
  ASSERT_TRUE(out.commit()) << out.error();
  EXPECT_TRUE(fileIdentityOf(path).sameFileAs(before)) << "the same file";
  EXPECT_EQ(out.committed(), fileIdentityOf(path));
  const auto bytes = readWholeFile(other);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new version");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);

  const pid_t pid = ::fork();
  if (pid == 0) {
    qvtest::faultyDisk().onBeforeWritingInPlace = [](const std::string&) { ::raise(SIGKILL); };
    writeFileAtomic(path, "cut off", 7);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<std::string> backups;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("run.KXdata.quorvelant-backup-", 0) == 0) backups.push_back(e.path().string());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(leftoverBackups(dir).empty()) << "written within the hour: another computer's save may be making it";
  qvtest::lastWrittenAgo(backups.front(), 2 * 3600);
  EXPECT_EQ(leftoverBackups(dir), backups) << "no writing holds it any more";
  const auto copy = readWholeFile(backups.front());
  ASSERT_TRUE(copy);
  EXPECT_EQ(std::string(copy->begin(), copy->end()), "new version");
  EXPECT_EQ(fileSize(path), 11u);
}

// A new file in a folder with a default ACL has the ACL the system gives it there: the colleague
// it names may write it (the umask is not put over the ACL).
TEST(SaveTemporaries, ANewFileInAFolderWithADefaultAclTakesIt) {
  const std::string dir = qvtest::tempDir("atomic_default_acl");
  if (std::system(("setfacl -d -m u:65534:rw '" + dir + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "setfacl is missing, or the temporary folder takes no ACL";
  const mode_t before = ::umask(077);
  EXPECT_TRUE(writeFileAtomic(dir + "/new.KXdata", "x", 1));
  ::umask(before);
  const std::string acl = dir + "/acl.txt";
  ASSERT_EQ(std::system(("getfacl -c '" + dir + "/new.KXdata' > '" + acl + "'").c_str()), 0);
  const auto text = readWholeFile(acl);
  ASSERT_TRUE(text);
  const std::string shown(text->begin(), text->end());
  EXPECT_NE(shown.find("user:nobody:rw-\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("mask::rw"), std::string::npos) << "the colleague's write is not masked away: " << shown;
}

namespace {

enum class Fixture { NewFile, Replaced, HardLinked, ThroughLink };

const char* fixtureName(Fixture f) {
  switch (f) {
    case Fixture::NewFile: return "a new file";
    case Fixture::Replaced: return "a file replaced";
    case Fixture::HardLinked: return "a file with two names";
    case Fixture::ThroughLink: return "a file saved through a link";
  }
  return "";
}

// What the file holds, said short: its length and the letters it is made of.
std::string holding(const std::string& path) {
  const auto b = readWholeFile(path);
  if (!b) return "no file";
  std::string letters;
  for (uint8_t c : *b)
    if (letters.find(char(c)) == std::string::npos) letters += char(c);
  return std::to_string(b->size()) + " bytes of " + letters;
}

}  // namespace

// Every system call of a save (the temporary, the old file's attributes, the copy, the writing
// in place, the rename, the list), each failing in turn at each of the times the save makes it,
// with each error a disk gives: the file is the old one or the whole new one, and the save says
// why it is not the new one; nothing of the save is left beside it. A new file, a file replaced,
// and a file with a second name (written in place) are each saved so.
TEST(SaveCalls, EachFailingInTurnLeavesTheFileOldOrWholeNewAndSaysWhy) {
  const std::string dir = qvtest::tempDir("save_calls");
  keepInstanceListIn(dir + "/lists");
  const std::string before(3000, 'o'), after(5000, 'n');
  const std::string old = std::to_string(before.size()) + " bytes of o", whole = std::to_string(after.size()) + " bytes of n";
  std::array<int, kSaveCalls> failed{};
  qvtest::FaultyDisk& disk = qvtest::faultyDisk();
  int run = 0;
  for (int c = 0; c < kSaveCalls; ++c)
    for (const int error : {ENOENT, EIO, ENOSPC, EACCES, ESTALE})
      for (const Fixture fixture : {Fixture::NewFile, Fixture::Replaced, Fixture::HardLinked, Fixture::ThroughLink})
        for (int occurrence = 1;; ++occurrence) {
          const std::string folder = dir + "/" + std::to_string(run++), file = folder + "/run.KXdata";
          const std::string path = fixture == Fixture::ThroughLink ? folder + "/link.KXdata" : file;
          makeFolders(folder);
          if (fixture != Fixture::NewFile) {
            ASSERT_TRUE(writeFileAtomic(file, before.data(), before.size()));
            ::chmod(file.c_str(), 0640);
            // A desktop comment, where the disk keeps one: read and given to the new file.
            ::setxattr(file.c_str(), "user.xdg.comment", "chamber B", 9, 0);
          }
          if (fixture == Fixture::HardLinked) std::filesystem::create_hard_link(file, folder + "/second name");
          if (fixture == Fixture::ThroughLink) std::filesystem::create_symlink("run.KXdata", path);
          disk.failCall(SaveCall(c), error, occurrence);
          bool saved = false, replaced = false;
          std::string why;
          {
            AtomicFileWriter out(path);
            saved = out.write(after.data(), after.size()) && out.commit();
            replaced = out.replaced();
            why = out.error();
          }
          disk.failNoCall();
          const bool reached = disk.reached >= occurrence;
          SCOPED_TRACE(std::string(saveCallName(SaveCall(c))) + " failing the " + std::to_string(occurrence) +
                       "th time with " + std::strerror(error) + ", " + fixtureName(fixture));
          if (saved || replaced) {
            EXPECT_EQ(holding(file), whole);
          } else {
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(holding(file), fixture == Fixture::NewFile ? std::string("no file") : old) << why;
          }
          if (fixture != Fixture::NewFile) {
            EXPECT_EQ(fileModeOf(file), 0640u);
          }
          // Told it may not be written, the save replaces the file as this user's own, as the
          // question before it said: the second name keeps the old one.
          const bool mayNotWrite = SaveCall(c) == SaveCall::MayWrite && error == EACCES && reached;
          if (fixture == Fixture::HardLinked) {
            EXPECT_EQ(holding(folder + "/second name"), mayNotWrite ? old : holding(file));
          }
          if (fixture == Fixture::ThroughLink) {
            EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the link stays a link";
          }
          for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name != "run.KXdata" && name != "second name" && name != "link.KXdata")
              ADD_FAILURE() << "left beside the file: " << name;
          }
          if (!reached) break;
          ++failed[size_t(c)];
        }
  keepInstanceListIn("");
  for (int c = 0; c < kSaveCalls; ++c) EXPECT_GT(failed[size_t(c)], 0) << "never made: " << saveCallName(SaveCall(c));
}
