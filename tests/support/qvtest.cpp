/*
 * Helpers shared by the tests. resetRuntime starts the runtime once on the offscreen platform and,
 * before each test, clears scripted input, handlers and open windows, so no test sees another's
 * leftovers. The drawing helpers read back what the runtime recorded for a window. tempDir and
 * lastWrittenAgo prepare files on disk. runThisTestAgain re-executes the running test in a child
 * process with extra environment, and withoutLocksUnder and locksRefusedUnder pair it with the
 * preloaded no-locks library so a test can tell whether it is the child.
 */
#include "support/qvtest.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "runtime/app.h"
#include "runtime/scripted.h"
#include "runtime/window_fit.h"
#include "runtime/windows.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the address sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__;
// either one turns on the leak checker calls.
#define QVTEST_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QVTEST_LEAK_CHECKER 1
#endif
#ifdef QVTEST_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace qvtest {

namespace {

// fontconfig leaves parts of the configuration it loads unreachable for the life of the process.
// Loaded once here, outside the leak checker's count, they leave the check at exit nothing to match
// against the suppressions below; matching one starts a symbolizer, which costs a process that
// draws text a third of its time.
void loadFontsOnce() {
#ifdef QVTEST_LEAK_CHECKER
  // Allocations made while the leak checker is disabled are never reported as leaks.
  __lsan_disable();
#endif
  (void)qv::rt::stringWidth("x");
#ifdef QVTEST_LEAK_CHECKER
  __lsan_enable();
#endif
}

}  // namespace

void resetRuntime() {
  static bool started = false;
  if (!started) {
    // The last argument 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The runtime starts without a QV_EVENTS value from the outside environment.
    unsetenv("QV_EVENTS");
    static char arg0[] = "qvtest";
    static char* argv[] = {arg0, nullptr};
    qv::rt::initRuntime(1, argv);
    loadFontsOnce();
    // exitStatusOf catches this exception, so a program exit ends only the call under test, not
    // the test process.
    qv::rt::setExitHook([](int status) { throw qv::rt::ProgramExit{status, qv::rt::lastFatalMessage()}; });
    started = true;
  }
  qv::rt::script::clear();
  qv::rt::script::setActive(true);
  qv::rt::script::setWaitHook(nullptr);
  qv::rt::recordDrawing(false);
  qv::rt::FlushEvents();
  // Handlers a test installed on these six vectors would otherwise run in the next test.
  for (auto v : {qv::rt::Vector::Menu, qv::rt::Vector::Mouse, qv::rt::Vector::Dialog, qv::rt::Vector::Edit,
                 qv::rt::Vector::FileError, qv::rt::Vector::Documents})
    qv::rt::setHandler(v, nullptr);
  for (int id : qv::rt::windowIds()) qv::rt::closeWindow(id);
}

void script(std::initializer_list<const char*> lines) {
  for (const char* l : lines) {
    // ADD_FAILURE does not stop the test, so the lines after a malformed one are still pushed.
    if (!qv::rt::script::pushLine(l)) ADD_FAILURE() << "malformed scripted line: " << l;
  }
}

std::vector<DrawnText> drawnTexts(int window) {
  std::vector<DrawnText> out;
  // Only the items of kind Text are kept; other drawn items are skipped.
  for (const qv::rt::ShownItem& i : qv::rt::shownItems(window))
    if (i.kind == qv::rt::ShownKind::Text) out.push_back({i.text, i.size});
  return out;
}

bool drawnText(int window, const std::string& text) {
  for (const DrawnText& d : drawnTexts(window))
    if (d.text == text) return true;
  return false;
}

std::string tempDir(const std::string& name) {
  // The process id in the path keeps test processes that run at the same time apart, for example
  // /tmp/qvtest-4242/thermoreg. Removing the folder first makes it empty even when a name is
  // reused.
  std::string dir = (std::filesystem::temp_directory_path() / ("qvtest-" + std::to_string(getpid())) / name).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void lastWrittenAgo(const std::string& path, long seconds) {
  // Access and modification times are both set to now minus `seconds`. Flag 0 follows links, so a
  // link's target is the file changed.
  const struct timespec then[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), then, 0), 0) << path;
}

std::string besideTests(const std::string& relative) { return qv::rt::programDir() + "/" + relative; }

int runThisTestAgain(const std::vector<std::string>& env) {
  std::vector<std::string> all;
  for (char** e = environ; *e; ++e) all.emplace_back(*e);
  all.insert(all.end(), env.begin(), env.end());
  std::vector<char*> envp;
  // envp points into the strings held by `all`, so `all` must not change until execve has run.
  for (std::string& e : all) envp.push_back(e.data());
  envp.push_back(nullptr);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The filter names only the current suite and test, so the child runs that one test alone.
  std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  char exe[] = "/proc/self/exe";
  char* argv[] = {exe, filter.data(), nullptr};
  // Output still in stdio buffers would otherwise be written by both parent and child.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  // If execve fails, the child leaves through _exit with 127, which skips the parent's exit
  // handlers and destructors.
  if (pid == 0) {
    ::execve(exe, argv, envp.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  // A child killed by a signal reports 128 plus the signal number, for example 134 for SIGABRT
  // (6).
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> withoutLocksUnder(const std::string& folder) {
  // The no-locks library goes ahead of any libraries already preloaded.
  std::string preload = besideTests("libqvnolocks.so");
  if (const char* before = std::getenv("LD_PRELOAD"); before && *before) preload += std::string(":") + before;
  // Under the address sanitizer, a library preloaded ahead of its runtime is no fault.
  std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
  if (const char* before = std::getenv("ASAN_OPTIONS"); before && *before) asan += std::string(":") + before;
  return {"LD_PRELOAD=" + preload, "QV_NO_LOCKS_UNDER=" + folder, asan};
}

bool locksRefusedUnder(const std::string& folder) {
  const char* under = std::getenv("QV_NO_LOCKS_UNDER");
  // rfind at position 0 is a prefix test: the folder must lie under the variable's value. Without
  // the variable, this is not the preloaded child.
  if (!under || folder.rfind(under, 0) != 0) return false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // LOCK_NB keeps the call from blocking. Only ENOLCK, the library's answer, counts as refused;
  // other failures do not.
  const bool refused = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == ENOLCK;
  ::close(fd);
  return refused;
}

}  // namespace qvtest

// Caches the font and graphics libraries keep for the life of the process are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libfreetype\nleak:libglib\nleak:libQt6Gui\nleak:libQt6Core\nleak:libQt6Widgets\n";
}
