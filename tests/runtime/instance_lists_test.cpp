// The lists of the program's instances: what a start clears after each way an instance ends, the
// recordings another instance shows, and a disk that gives no locks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "runtime/atomic_file.h"
#include "runtime/file_locks.h"
#include "runtime/files.h"
#include "runtime/instance_lists.h"
#include "support/faulty_disk.h"
#include "support/qvtest.h"

using namespace qv::rt;
namespace fs = std::filesystem;

namespace {

enum class Ending { KilledWriting, KilledAtOnce, StillRunning };

// Another instance, in a process of its own: it keeps its list in `lists`, begins a save of
// `file` and ends as `ending` says. Running, it is returned to be ended later (by a kill).
pid_t instanceThatSaves(const std::string& lists, const std::string& file, Ending ending) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    keepInstanceListIn(lists);
    AtomicFileWriter save(file);
    if (ending != Ending::KilledAtOnce) save.write(std::string(100, 'x').data(), 100);
    if (ending == Ending::StillRunning) {
      (void)!::write(ready[1], "r", 1);
      for (;;) ::pause();
    }
    ::raise(SIGKILL);
  }
  ::close(ready[1]);
  char c = 0;
  if (ending == Ending::StillRunning) (void)!::read(ready[0], &c, 1);
  ::close(ready[0]);
  if (ending != Ending::StillRunning) ::waitpid(pid, nullptr, 0);
  return pid;
}

std::vector<std::string> temporariesIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder))
    if (isSaveTemporaryName(e.path().filename().string())) found.push_back(e.path().string());
  return found;
}

size_t listsIn(const std::string& folder) {
  return fs::exists(folder) ? size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator())) : 0u;
}

}  // namespace

// A start after each way an instance can end: what its saves left is cleared once no save can be
// writing it (no lock holds it, and nobody wrote it for an hour: another computer's save is not
// seen by its lock), and its list goes once nothing it names is left to judge.
TEST(StartAfterAnInstance, ClearsWhatItsSavesLeftOnceNoSaveWritesIt) {
  struct Row {
    const char* what;
    const char* folder;  // where the instance saves, under the row's folder
    Ending ending;
  };
  const Row rows[] = {
      {"killed while a save wrote", "work", Ending::KilledWriting},
      {"killed in a save's first moment", "work", Ending::KilledAtOnce},
      {"killed while a save wrote, in a folder named with a line end", "runs of\nmay", Ending::KilledWriting},
      {"still running, its save under way", "work", Ending::StillRunning},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.what);
    const std::string dir = qvtest::tempDir("start_row" + std::to_string(i)), lists = dir + "/instances";
    const std::string folder = dir + "/" + row.folder;
    fs::create_directories(folder);
    const pid_t pid = instanceThatSaves(lists, folder + "/run.KXdata", row.ending);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(temporariesIn(folder).size(), 1u);
    ASSERT_EQ(listsIn(lists), 1u);

    EXPECT_EQ(cleanAfterEndedInstances(lists), 0) << "written within the hour";
    EXPECT_EQ(temporariesIn(folder).size(), 1u);
    EXPECT_EQ(listsIn(lists), 1u) << "the list stays while what it names is left to judge";

    // An hour later: the temporary is left alone while its save runs, and goes once it ended.
    qvtest::lastWrittenAgo(temporariesIn(folder).front(), 2 * 3600);
    if (row.ending == Ending::StillRunning) {
      EXPECT_EQ(cleanAfterEndedInstances(lists), 0) << "its save holds it";
      EXPECT_EQ(removeLeftoverTemporaries(folder), 0) << "its save holds it";
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(cleanAfterEndedInstances(lists), 1) << "a later start";
    EXPECT_TRUE(temporariesIn(folder).empty());
    EXPECT_EQ(listsIn(lists), 0u);
  }
}

// Another instance's windows show recordings: a file that is one of them (by its path under any
// spelling, a link to it, a hard link) is found, with the name that window shows; this instance's
// own, an instance that ended, and a set cut short while written are not another's.
TEST(InstanceLists, ARecordingAnotherInstanceShowsIsFoundByPathLinkAndHardLink) {
  const std::string dir = qvtest::tempDir("instance_recordings"), lists = dir + "/instances";
  const std::string shown = dir + "/chamber A.KXdata", own = dir + "/own.KXdata", other = dir + "/other.KXdata";
  for (const std::string& f : {shown, own, other}) ASSERT_TRUE(writeFileAtomic(f, "-999", 4));
  fs::create_symlink("chamber A.KXdata", dir + "/link.KXdata");
  fs::create_hard_link(shown, dir + "/hard.KXdata");
  keepInstanceListIn(lists);
  publishOpenRecordings({{own, fileIdentityOf(own)}});
  auto another = std::make_unique<InstanceList>(lists);
  ASSERT_TRUE(another->kept());
  another->publish({{shown, fileIdentityOf(shown)}});

  struct Case {
    std::string path;
    bool found;
  };
  const Case cases[] = {{shown, true},
                        {dir + "/./chamber A.KXdata", true},
                        {dir + "/link.KXdata", true},
                        {dir + "/hard.KXdata", true},
                        {own, false},
                        {other, false}};
  for (const Case& c : cases) {
    const auto at = recordingOpenElsewhere(c.path);
    EXPECT_EQ(at.has_value(), c.found) << c.path;
    if (at) {
      EXPECT_EQ(*at, shown);
    }
  }
  // Closed there, another opened; then a set cut short as that instance is stopped while it
  // writes it: the last whole one holds, until the instance has ended.
  another->publish({});
  EXPECT_FALSE(recordingOpenElsewhere(shown));
  another->publish({{other, fileIdentityOf(other)}});
  {
    std::ofstream cut(another->path(), std::ios::app | std::ios::binary);
    cut << listRecord('R', "") << "O40:12 34 " << dir;
  }
  EXPECT_TRUE(recordingOpenElsewhere(other));
  EXPECT_FALSE(recordingOpenElsewhere(shown));
  // On a disk that tells letter cases apart, a file under another case is another file.
  ASSERT_TRUE(writeFileAtomic(dir + "/Other.KXdata", "-999", 4));
  EXPECT_FALSE(recordingOpenElsewhere(dir + "/Other.KXdata"));
  another.reset();
  EXPECT_FALSE(recordingOpenElsewhere(other)) << "an instance that ended shows nothing";

  // A list as the version before wrote it, naming no instance, held by its running instance.
  const std::string earlier = lists + "/4242-Earlie";
  {
    std::ofstream out(earlier, std::ios::binary);
    out << listRecord('F', dir) << listRecord('R', "")
        << listRecord('O', std::to_string(fileIdentityOf(other).device) + " " + std::to_string(fileIdentityOf(other).inode) + " " + other)
        << listRecord('E', "");
  }
  const int held = ::open(earlier.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_EQ(recordingOpenElsewhere(dir + "/./other.KXdata"), std::optional<std::string>(other));
  ::close(held);
  EXPECT_FALSE(recordingOpenElsewhere(other)) << "its instance ended";
  keepInstanceListIn("");
}

// A disk that gives no locks (a library preloaded into a run of this test answers every flock
// under the folder with ENOLCK): saves, results files and the printer file's emptying go on
// without them, nothing is left behind (no list, no empty file), and the person is told once.
TEST(InstanceLists, ADiskWithoutLocksIsWorkedOnWithoutThemAndToldOnce) {
  const char* shared = std::getenv("QV_NO_LOCKS_TEST_DIR");
  if (!shared) {
    // Two starts on that disk: the second is told nothing, the disk being told of at the first.
    const std::string top = qvtest::tempDir("no_locks");
    for (const char* start : {"first", "second"}) {
      SCOPED_TRACE(start);
      const std::string dir = top + "/" + start;
      std::vector<std::string> env = qvtest::withoutLocksUnder(dir);
      env.push_back("QV_NO_LOCKS_TEST_DIR=" + dir);
      const int status = qvtest::runThisTestAgain(env);
      if (status == 77) GTEST_SKIP() << "the preloaded library takes no effect in this build";
      EXPECT_EQ(status, 0);
    }
    return;
  }
  const std::string dir = shared;
  fs::create_directories(dir);
  if (!qvtest::locksRefusedUnder(dir)) std::exit(77);
  const bool toldBefore = fs::exists(folderOf(dir) + "/disks without locks");
  std::vector<std::string> told;
  setNoLocksMemory(folderOf(dir) + "/disks without locks");
  setNoLocksNotice([&](const std::string& path) { told.push_back(path); });
  // An earlier version's list left on that disk (one a start, never locked), and a start now:
  // this instance's list is kept there all the same, judged by the instance it names.
  const std::string lists = dir + "/instances";
  fs::create_directories(lists);
  const std::string earlier = lists + "/4242-AbCdEf";
  std::ofstream(earlier).close();
  qvtest::lastWrittenAgo(earlier, 60);
  cleanAfterEndedInstances(lists);
  keepInstanceListIn(lists);
  EXPECT_TRUE(instanceListKept());
  EXPECT_EQ(listsIn(lists), 1u) << "the earlier one gone, this instance's made";

  // Saves: a new file and one replaced.
  std::string why;
  EXPECT_TRUE(writeFileAtomic(dir + "/run.KXdata", "-999", 4, &why)) << why;
  EXPECT_TRUE(writeFileAtomic(dir + "/run.KXdata", "-9999", 5, &why)) << why;
  EXPECT_EQ(fileSize(dir + "/run.KXdata"), 5u);
  // A brand-new results file is had, written, and emptied when opened again.
  const std::string results = dir + "/run results.txt";
  ASSERT_EQ(openOutputFile(4, results), OutputOpening::Opened);
  EXPECT_TRUE(writeToFile(4, "BASIC STATS\n"));
  EXPECT_TRUE(closeFile(4));
  EXPECT_EQ(fileSize(results), 12u);
  ASSERT_EQ(openOutputFile(4, results), OutputOpening::Opened);
  EXPECT_TRUE(closeFile(4));
  EXPECT_EQ(fileSize(results), 0u);
  // The printer file printed is emptied.
  const std::string spool = dir + "/printfile";
  ASSERT_TRUE(writeFileAtomic(spool, "report\n", 7));
  EXPECT_TRUE(emptyFileIfUnchanged(spool, fileIdentityOf(spool)));
  EXPECT_EQ(fileSize(spool), 0u);

  EXPECT_EQ(told.size(), toldBefore ? 0u : 1u) << "told once for the disk, at the first start";
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"instances", "printfile", "run results.txt", "run.KXdata"}));
  // A start of another instance meanwhile takes it for a running one's, by its process.
  EXPECT_EQ(cleanAfterEndedInstances(lists), 0);
  EXPECT_EQ(listsIn(lists), 1u);
  keepInstanceListIn("");
  setNoLocksNotice(nullptr);
  if (::testing::Test::HasFailure()) std::exit(1);
}

// A start after an instance killed while it wrote into a file itself names, once, the whole copy
// of the file that the writing left beside it and says what the file holds: the old version (the
// writing never began), part of the new one, or the whole new one, as the size and sum the
// instance noted before it wrote tell. The file is named by its whole name, however long.
TEST(StartAfterAnInstance, TellsWhatAWritingIntoAFileLeftCutOff) {
  struct Row {
    const char* what;
    SaveCall killedAt;
    bool halfWritten;
    CutOffSave::Ended ended;
  };
  const Row rows[] = {
      {"killed before it wrote", SaveCall::WriteInPlace, false, CutOffSave::Ended::NotBegun},
      {"killed halfway", SaveCall::WriteInPlace, true, CutOffSave::Ended::Cut},
      {"killed once it had written", SaveCall::SyncInPlace, false, CutOffSave::Ended::Finished},
  };
  const std::string before(4000, 'o'), after(6000, 'n');
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.what);
    const std::string dir = qvtest::tempDir("start_backup" + std::to_string(i)), lists = dir + "/instances";
    const std::string file = dir + "/" + std::string(240, 'r') + ".KXdata";
    ASSERT_TRUE(writeFileAtomic(file, before.data(), before.size()));
    fs::create_hard_link(file, dir + "/kept.KXdata");
    const pid_t pid = ::fork();
    if (pid == 0) {
      keepInstanceListIn(lists);
      qvtest::faultyDisk().onCall = [&](SaveCall call, const std::string& path) {
        if (call != row.killedAt) return;
        if (row.halfWritten) {
          const int fd = ::open(path.c_str(), O_WRONLY);
          (void)!::pwrite(fd, after.data(), after.size() / 2, 0);
        }
        ::raise(SIGKILL);
      };
      writeFileAtomic(file, after.data(), after.size());
      ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    std::vector<CutOffSave> cut;
    cleanAfterEndedInstances(lists, &cut);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].file, file) << "named whole";
    EXPECT_EQ(cut[0].ended, row.ended);
    EXPECT_EQ(cut[0].sizeNoted, after.size());
    EXPECT_EQ(cut[0].sizeNow, fileSize(file));
    EXPECT_EQ(fs::path(cut[0].copy).parent_path(), fs::path(dir));
    const auto copy = readWholeFile(cut[0].copy);
    ASSERT_TRUE(copy) << "the copy stays for the person";
    EXPECT_EQ(std::string(copy->begin(), copy->end()), before);
    cut.clear();
    cleanAfterEndedInstances(lists, &cut);
    EXPECT_TRUE(cut.empty()) << "named once";
  }
}

// A home that takes no list (one that may not be written): the list is kept in a folder of this
// computer's own, private to the user, and the person is told so once, not at every start.
TEST(InstanceLists, AHomeThatTakesNoListKeepsItOnThisComputerAndSaysSoOnce) {
  const std::string dir = qvtest::tempDir("home_without_lists"), run = dir + "/run";
  fs::create_directories(run);
  ::chmod(run.c_str(), 0700);
  ASSERT_TRUE(writeFileAtomic(dir + "/home", "not a folder", 12));
  const char* before = std::getenv("XDG_RUNTIME_DIR");
  const std::string kept = before ? before : "";
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  std::vector<std::string> told;
  setInstanceListNotice([&](const std::string& folder, const std::string& why, const std::string& instead) {
    told.push_back(folder + " | " + why + " | " + instead);
  });
  for (int start = 0; start < 2; ++start) {
    keepInstanceListIn(dir + "/home/instances");
    EXPECT_TRUE(instanceListKept());
    EXPECT_EQ(listsIn(run + "/Quorvelant/instances"), 1u);
    keepInstanceListIn("");
    cleanAfterEndedInstances(run + "/Quorvelant/instances");
  }
  ASSERT_EQ(told.size(), 1u) << "told once";
  EXPECT_EQ(told[0], dir + "/home/instances | Not a directory | " + run + "/Quorvelant/instances");
  setInstanceListNotice(nullptr);
  if (before) setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}
