// One folder shared by instances that do not share locks or lists: two computers that see it
// through a share whose locks stay on each computer (two FUSE mounts of one folder, each in a
// mount namespace of a "computer" with a name and a machine id of its own), a share that stops
// answering, a disk that does not tell letter cases apart, and two users of one computer. What
// one instance writes, shows or keeps there, the other leaves alone. These need root, /dev/fuse,
// bindfs and python3-fusepy (scripts/bootstrap installs them); each says so when it cannot run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/atomic_file.h"
#include "runtime/files.h"
#include "runtime/instance_lists.h"
#include "runtime/shown_recordings.h"
#include "support/qvtest.h"

using namespace qv::rt;
namespace fs = std::filesystem;

namespace {

// An instance of the program in a process of its own, made to take its steps one at a time by the
// test: `setUp` first (it becomes its computer or its user there), then each step when asked.
class Instance {
 public:
  Instance(std::function<bool()> setUp, std::vector<std::function<bool()>> steps, std::function<void()> end = nullptr) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toChild[1]);
      ::close(fromChild[0]);
      char answer = setUp() ? 1 : 0;
      (void)!::write(fromChild[1], &answer, 1);
      for (char asked = 0; answer == 1 && ::read(toChild[0], &asked, 1) == 1 && asked > 0;) {
        answer = size_t(asked) <= steps.size() && steps[size_t(asked) - 1]() ? 1 : 0;
        (void)!::write(fromChild[1], &answer, 1);
        answer = 1;
      }
      if (end) end();
      ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    to_ = toChild[1];
    from_ = fromChild[0];
    char ready = 0;
    ready_ = ::read(from_, &ready, 1) == 1 && ready == 1;
  }
  ~Instance() {
    if (pid_ <= 0) return;
    const char stop = 0;
    (void)!::write(to_, &stop, 1);
    ::close(to_);
    ::close(from_);
    ::waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return ready_; }
  // Runs step `k` (from 1) there: what it answered.
  bool step(int k) {
    const char asked = char(k);
    char answer = 0;
    return ::write(to_, &asked, 1) == 1 && ::read(from_, &answer, 1) == 1 && answer == 1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  bool ready_ = false;
};

// Why a share of this machine cannot be made here ("" when it can).
std::string whyNoShare() {
  if (::geteuid() != 0) return "only root can mount a share and give a process a computer of its own";
  if (::access("/dev/fuse", R_OK | W_OK) != 0) return "this machine has no /dev/fuse";
  if (std::system("bindfs --version >/dev/null 2>&1") != 0) return "bindfs is missing (scripts/bootstrap installs it)";
  return {};
}

// In a new process: a computer of its own, named `name`, that sees `disk` through a FUSE mount at
// `share` (the same path on every computer, as a share is mounted).
bool becomeComputer(const std::string& name, const std::string& disk, const std::string& share, const std::string& dir) {
  if (::unshare(CLONE_NEWNS | CLONE_NEWUTS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (::sethostname(name.data(), name.size()) != 0) return false;
  // Its own machine id: the system's id of an installation, which every computer has its own of.
  const std::string id = dir + "/machine-id of " + name;
  const std::string text = name + "00000000000000000000000000\n";
  if (!writeFileAtomic(id, text.data(), text.size())) return false;
  if (fileExists("/etc/machine-id") && ::mount(id.c_str(), "/etc/machine-id", nullptr, MS_BIND, nullptr) != 0) return false;
  return std::system(("bindfs '" + disk + "' '" + share + "'").c_str()) == 0;
}

// A FUSE server run in the foreground as `command`; its process once `appears` is seen through
// its mount, -1 when it is not within a few seconds.
pid_t serveDisk(const std::vector<std::string>& command, const std::string& appears) {
  const pid_t server = ::fork();
  if (server == 0) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  for (int k = 0; k < 300 && !fs::exists(appears); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (fs::exists(appears)) return server;
  ::kill(server, SIGKILL);
  ::waitpid(server, nullptr, 0);
  return -1;
}

void leaveShare(const std::string& share) { (void)!std::system(("fusermount -u '" + share + "' 2>/dev/null").c_str()); }

std::vector<std::string> temporariesIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder))
    if (isSaveTemporaryName(e.path().filename().string())) found.push_back(e.path().string());
  return found;
}

std::string textOf(const std::string& path) {
  const auto b = readWholeFile(path);
  return b ? std::string(b->begin(), b->end()) : std::string();
}

}  // namespace

// Two computers, one share: computer 2's start and save leave computer 1's list and the temporary
// its save writes alone, its Save As finds the recording computer 1 shows, its Send Results To
// does not empty the results file computer 1 writes; computer 1's save then ends whole.
TEST(SharedFolder, TwoComputersOnOneShareKeepApart) {
  if (const std::string why = whyNoShare(); !why.empty()) GTEST_SKIP() << why;
  const std::string dir = qvtest::tempDir("two_computers"), disk = dir + "/disk", share = dir + "/share";
  fs::create_directories(disk + "/data");
  fs::create_directories(disk + "/home");
  fs::create_directories(share);
  ASSERT_TRUE(writeFileAtomic(disk + "/data/run.KXdata", "-999 recording", 14));
  ASSERT_TRUE(writeFileAtomic(disk + "/data/day.KXdata", "-999 old", 8));
  const std::string lists = share + "/home/instances", data = share + "/data";

  std::unique_ptr<AtomicFileWriter> save;  // computer 1's, made there
  Instance one([&] { return becomeComputer("lab-pc-1", disk, share, dir); },
               {[&] {
                  keepInstanceListIn(lists);
                  publishOpenRecordings({{data + "/run.KXdata", fileIdentityOf(data + "/run.KXdata")}});
                  const int probe = ::open((data + "/run.KXdata").c_str(), O_RDONLY);
                  save = std::make_unique<AtomicFileWriter>(data + "/day.KXdata");
                  return ::flock(probe, LOCK_EX) == 0 && openOutputFile(4, data + "/results.txt") == OutputOpening::Opened &&
                         writeToFile(4, "report 1\n") && save->write("-999 new version", 16);
                },
                [&] { return writeToFile(4, "report 2\n") && save->commit() && closeFile(4); }},
               [&] { leaveShare(share); });
  ASSERT_TRUE(one.ready()) << "computer 1 could not be made";
  ASSERT_TRUE(one.step(1));

  bool premise = false;
  Instance two([&] { return becomeComputer("lab-pc-2", disk, share, dir); },
               {[&] {
                  // The lock computer 1 holds is not seen from here: that is what this share is.
                  const int probe = ::open((data + "/run.KXdata").c_str(), O_RDONLY);
                  return ::flock(probe, LOCK_EX | LOCK_NB) == 0;
                },
                [&] {
                  std::vector<CutOffSave> cut;
                  const int removed = cleanAfterEndedInstances(lists, &cut);
                  keepInstanceListIn(lists);
                  return removed == 0 && cut.empty() && fs::exists(lists) &&
                         std::distance(fs::directory_iterator(lists), fs::directory_iterator()) == 2 &&
                         writeFileAtomic(data + "/other.KXdata", "-999 other", 10) && temporariesIn(data).size() == 1;
                },
                [&] { return recordingOpenElsewhere(data + "/run.KXdata") == std::optional<std::string>(data + "/run.KXdata"); },
                [&] { return openOutputFile(4, data + "/results.txt") == OutputOpening::InUse; }},
               [&] { leaveShare(share); });
  ASSERT_TRUE(two.ready()) << "computer 2 could not be made";
  premise = two.step(1);
  EXPECT_TRUE(two.step(2)) << "computer 1's list and its save's temporary are left alone";
  EXPECT_TRUE(two.step(3)) << "the recording computer 1 shows is found";
  EXPECT_TRUE(two.step(4)) << "the results file computer 1 writes is not emptied";
  EXPECT_TRUE(one.step(2)) << "computer 1's save ends whole";
  EXPECT_EQ(textOf(disk + "/data/results.txt"), "report 1\nreport 2\n");
  EXPECT_EQ(textOf(disk + "/data/day.KXdata"), "-999 new version");
  if (!premise) std::cout << "[     NOTE ] the two mounts shared their locks here: the lists alone were not tried" << std::endl;
}

// Another instance shows a recording on a share that stops answering (its FUSE server stopped):
// a save to another disk looks only at its own file and the instances' lists, never at that
// share, and is not held up.
TEST(SharedFolder, AShareThatDoesNotAnswerHoldsUpNoSaveElsewhere) {
  if (const std::string why = whyNoShare(); !why.empty()) GTEST_SKIP() << why;
  const std::string dir = qvtest::tempDir("hung_share"), disk = dir + "/disk", share = dir + "/share";
  fs::create_directories(disk);
  fs::create_directories(share);
  ASSERT_TRUE(writeFileAtomic(disk + "/far.KXdata", "-999 far", 8));
  const pid_t server = serveDisk({"bindfs", "-f", disk, share}, share + "/far.KXdata");
  ASSERT_GT(server, 0) << "the share was not mounted";
  keepInstanceListIn(dir + "/instances");
  InstanceList other(dir + "/instances");
  other.publish({{share + "/far.KXdata", fileIdentityOf(share + "/far.KXdata")}});
  ::kill(server, SIGSTOP);  // the share answers nothing from here on
  auto looked = std::async(std::launch::async, [&] {
    return !recordingOpenElsewhere(dir + "/local.KXdata") && writeFileAtomic(dir + "/local.KXdata", "-999 here", 9);
  });
  const bool inTime = looked.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  ::kill(server, SIGCONT);
  EXPECT_TRUE(inTime) << "a save to the local disk waited for the share";
  EXPECT_TRUE(looked.get());
  keepInstanceListIn("");
  leaveShare(share);
  ::waitpid(server, nullptr, 0);
}

// A disk that does not tell letter cases apart (a FUSE file system that finds each name whatever
// its case, and gives each spelling a file number of its own, as such shares may): a Save As
// under another letter case finds the recording another instance shows.
TEST(SharedFolder, ACaseBlindDiskFindsTheRecordingUnderAnotherCase) {
  if (const std::string why = whyNoShare(); !why.empty()) GTEST_SKIP() << why;
  if (std::system("/usr/bin/python3 -c 'import fusepy' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-fusepy is missing (scripts/bootstrap installs it)";
  const std::string dir = qvtest::tempDir("fold_case"), disk = dir + "/disk", share = dir + "/share";
  fs::create_directories(disk);
  fs::create_directories(share);
  ASSERT_TRUE(writeFileAtomic(disk + "/Run 1.KXdata", "-999 recording", 14));
  const pid_t server = serveDisk({"/usr/bin/python3", qvtest::besideTests("fold_case_fs.py"), disk, share}, share + "/RUN 1.kxdata");
  ASSERT_GT(server, 0) << "the disk was not mounted";
  keepInstanceListIn(dir + "/instances");
  {
    InstanceList other(dir + "/instances");
    other.publish({{share + "/Run 1.KXdata", fileIdentityOf(share + "/Run 1.KXdata")}});
    EXPECT_EQ(recordingOpenElsewhere(share + "/RUN 1.kxdata"), std::optional<std::string>(share + "/Run 1.KXdata"));
    EXPECT_FALSE(recordingOpenElsewhere(share + "/Run 2.KXdata")) << "another file";
  }
  keepInstanceListIn("");
  leaveShare(share);
  ::waitpid(server, nullptr, 0);
}

// Two users of one computer, one folder: a recording one user's instance shows and a results file
// its route writes are found by the other user's, whose lists are its own.
TEST(SharedFolder, AnotherUsersInstanceIsKeptApart) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can run an instance as a second user here";
  const std::string dir = qvtest::tempDir("two_users"), folder = dir + "/lab";
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 01777);
  const std::string recording = folder + "/run.KXdata", results = folder + "/results.txt";
  ASSERT_TRUE(writeFileAtomic(recording, "-999 recording", 14));
  ::chmod(recording.c_str(), 0666);
  const auto asUser = [&](uid_t user) {
    return [&, user] {
      const std::string home = dir + "/home " + std::to_string(user);
      fs::create_directories(home);
      ::chown(home.c_str(), user, user);
      if (::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0) return false;
      ::umask(0);  // a folder the lab shares: its files are everyone's to write
      keepInstanceListIn(home + "/instances");
      return instanceListKept();
    };
  };
  Instance first(asUser(4243), {[&] {
                   publishOpenRecordings({{recording, fileIdentityOf(recording)}});
                   return openOutputFile(4, results) == OutputOpening::Opened && writeToFile(4, "their report\n");
                 }});
  Instance second(asUser(4244), {[&] { return recordingOpenElsewhere(recording) == std::optional<std::string>(""); },
                                 [&] { return openOutputFile(4, results) == OutputOpening::InUse; }});
  ASSERT_TRUE(first.ready() && second.ready()) << "the system would not run a process as another user";
  ASSERT_TRUE(first.step(1));
  EXPECT_TRUE(second.step(1)) << "the recording the other user shows is found, its window unnamed";
  EXPECT_TRUE(second.step(2)) << "the results file the other user writes is not emptied";
  EXPECT_EQ(textOf(results), "their report\n");
}
