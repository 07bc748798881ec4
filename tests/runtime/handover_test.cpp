// Documents handed over between starts of the program, through a local socket of the test's
// own name: a test server stands for the running program, or for another user's program that
// took the name first, where one is needed.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/events.h"
#include "runtime/handover.h"
#include "support/qvtest.h"

using namespace qv;

namespace {

std::string socketName(const char* what) { return "qvtest-" + std::string(what) + "-" + std::to_string(getpid()); }

// What a connection to the running program brings, read until the message's empty line.
std::string receive(QLocalServer& server) {
  if (!server.waitForNewConnection(2000)) return "(no connection)";
  QLocalSocket* s = server.nextPendingConnection();
  QByteArray got;
  QElapsedTimer t;
  t.start();
  while (!got.endsWith("\n\n") && t.elapsed() < 2000) {
    const bool more = s->waitForReadyRead(100);
    got += s->readAll();
    if (!more && s->state() != QLocalSocket::ConnectedState) break;
  }
  delete s;
  return got.toStdString();
}

std::vector<std::string> gDelivered;
void collect() { gDelivered = rt::documentPaths(); }

}  // namespace

TEST(HandOver, ASecondStartSendsAbsolutePathsAndWithoutDocumentsLeavesTheSocketAlone) {
  qvtest::resetRuntime();
  const std::string name = socketName("running");
  QLocalServer running;
  QLocalServer::removeServer(QString::fromStdString(name));
  ASSERT_TRUE(running.listen(QString::fromStdString(name)));

  EXPECT_EQ(rt::startHandOver(name, {}), rt::HandOver::Alone);
  ASSERT_TRUE(running.isListening());
  EXPECT_EQ(receive(running), "");  // the probe only

  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(rt::startHandOver(name, {"runs/a&b.KXdata", "/data/b.KXdata"}), rt::HandOver::Sent);
  EXPECT_EQ(receive(running), cwd + "/runs/a&b.KXdata\n/data/b.KXdata\n\n");
}

TEST(HandOver, TheServingProgramQueuesTheDocumentsItIsGiven) {
  qvtest::resetRuntime();
  const std::string name = socketName("serving");
  ASSERT_EQ(rt::startHandOver(name, {}), rt::HandOver::Serving);
  rt::setHandler(rt::Vector::Documents, collect);
  gDelivered.clear();
  QLocalSocket second;
  second.connectToServer(QString::fromStdString(name));
  ASSERT_TRUE(second.waitForConnected(1000));
  second.write("/data/a.KXdata\n/data/b.KXdata\n\n");
  ASSERT_TRUE(second.waitForBytesWritten(1000));
  QElapsedTimer t;
  t.start();
  while (gDelivered.empty() && t.elapsed() < 2000) rt::refreshPump();
  EXPECT_EQ(gDelivered, (std::vector<std::string>{"/data/a.KXdata", "/data/b.KXdata"}));
  rt::stopHandOver();
}

namespace {

// A folder of the test's own for sockets named by path.
std::string socketFolder(const char* what) {
  const std::string dir = qvtest::tempDir(std::string("handover-") + what);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  return dir;
}

// Sets or clears an environment variable for the length of a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

bool privateToUser(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

TEST(HandOver, ASocketServedByAnotherUserGetsNothingAndTheStartRunsAlone) {
  qvtest::resetRuntime();
  // A stand-in holds the name first; the start expects the running program to be a user that
  // the stand-in is not.
  const std::string path = socketFolder("stranger") + "/quorvelant-documents";
  QLocalServer stranger;
  ASSERT_TRUE(stranger.listen(QString::fromStdString(path)));
  EXPECT_EQ(rt::startHandOver(path, {"/data/a.KXdata"}, getuid() + 1), rt::HandOver::Alone);
  EXPECT_EQ(receive(stranger), "");
  EXPECT_TRUE(stranger.isListening());
  EXPECT_TRUE(std::filesystem::exists(path));

  // The same socket, expected to be the user's own: the documents go to it.
  EXPECT_EQ(rt::startHandOver(path, {"/data/a.KXdata"}, getuid()), rt::HandOver::Sent);
  EXPECT_EQ(receive(stranger), "/data/a.KXdata\n\n");
}

TEST(HandOver, TheSocketLiesInAFolderOnlyTheUserMayEnterAndIsTheUsersAlone) {
  qvtest::resetRuntime();
  const std::string runtime = socketFolder("runtime");
  {
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.c_str());
    EXPECT_EQ(rt::handOverFolder(), runtime);
  }
  // A runtime folder others may enter is not used; neither is none at all.
  const std::string open = qvtest::tempDir("handover-open");
  std::filesystem::permissions(open, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                         std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::replace);
  for (const char* value : {open.c_str(), static_cast<const char*>(nullptr)}) {
    ScopedEnv env("XDG_RUNTIME_DIR", value);
    const std::string folder = rt::handOverFolder();
    EXPECT_NE(folder, open);
    EXPECT_TRUE(privateToUser(folder)) << folder;
  }

  // Served, the socket admits its user only.
  const std::string path = runtime + "/quorvelant-documents";
  ASSERT_EQ(rt::startHandOver(path, {}), rt::HandOver::Serving);
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  rt::stopHandOver();
}

// The socket is the display's and the session's: a start on another display or in another
// session finds none of the running program's, and so runs on its own screen; the screens of
// one display share it.
TEST(HandOver, TheSocketIsTheDisplaysAndTheSessions) {
  struct Place {
    const char* display;
    const char* wayland;
    const char* session;
  };
  const auto nameAt = [](const Place& p) {
    ScopedEnv x("DISPLAY", p.display), w("WAYLAND_DISPLAY", p.wayland), s("XDG_SESSION_ID", p.session);
    return rt::handOverSocketName();
  };
  const Place first{":0", nullptr, "2"};
  const std::string name = nameAt(first);
  EXPECT_EQ(nameAt({":0.0", nullptr, "2"}), name) << "another screen of the same display";
  const Place elsewhere[] = {{":1", nullptr, "2"},        {":0", nullptr, "7"},         {"_0", nullptr, "2"},
                             {":0", "wayland-0", "2"},    {"remote:10.0", nullptr, "2"}, {nullptr, nullptr, nullptr}};
  for (const Place& p : elsewhere) {
    const std::string other = nameAt(p);
    EXPECT_NE(other, name) << (p.display ? p.display : "(no display)");
    EXPECT_LT(other.size(), 80u);
    EXPECT_EQ(other.find('/'), std::string::npos);
  }
  EXPECT_LT(nameAt({std::string(300, 'x').c_str(), nullptr, nullptr}).size(), 80u) << "a long display's name fits a socket";
}
