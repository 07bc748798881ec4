#include "runtime/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <unistd.h>

namespace qv::rt {
namespace {

struct OutputFile {
  int fd = -1;
  std::string path;
  bool broken = false;  // a failed write left part of itself in the file
};
std::map<int, OutputFile> gFiles;
int gInjectedFailures = 0;
int gInjectedError = ENOSPC;
std::map<int, std::string> gClosing;

}  // namespace

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, uint64_t maxBytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> data;
  try {
    data.resize(size_t(size));
  } catch (const std::bad_alloc&) {
    std::fclose(f);
    return std::nullopt;
  }
  size_t got = size ? std::fread(data.data(), 1, data.size(), f) : 0;
  std::fclose(f);
  if (got != data.size()) return std::nullopt;
  return data;
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  if (!ec) return same;
  // One of them is gone: the same path, spelled the same once made absolute, is the same file.
  const auto pa = std::filesystem::weakly_canonical(a, ec);
  if (ec) return a == b;
  const auto pb = std::filesystem::weakly_canonical(b, ec);
  return ec ? a == b : pa == pb;
}

uint64_t fileSize(const std::string& path) {
  std::error_code ec;
  auto s = std::filesystem::file_size(path, ec);
  return ec ? 0 : uint64_t(s);
}

std::string fileNameOf(const std::string& path) {
  auto p = path.find_last_of('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string folderOf(const std::string& path) {
  auto p = path.find_last_of('/');
  if (p == std::string::npos) return ".";
  if (p == 0) return "/";
  return path.substr(0, p);
}

bool makeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

bool openOutputFile(int number, const std::string& path, bool append) {
  closeFile(number);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
  if (fd < 0) return false;
  gFiles[number] = {fd, path, false};
  return true;
}

bool isFileOpen(int number) { return gFiles.count(number) != 0; }

std::string openFilePath(int number) {
  auto it = gFiles.find(number);
  return it == gFiles.end() ? std::string() : it->second.path;
}

void injectOutputWriteFailures(int count, int error) {
  gInjectedFailures = count;
  gInjectedError = error;
}

// Unbuffered: the bytes are the system's once this returns, so a program killed after it loses
// none of them. A write that fails part way is taken back whole, so that the file holds whole
// reports only and what the program counts is what the file holds.
bool writeToFile(int number, std::string_view bytes, std::string* why) {
  auto it = gFiles.find(number);
  if (it == gFiles.end()) {
    if (why) *why = "the file is not open";
    return false;
  }
  const int fd = it->second.fd;
  const off_t before = ::lseek(fd, 0, SEEK_END);
  // A test's disk that fills up part way: half the bytes go, then the write is refused.
  const bool injected = gInjectedFailures > 0;
  if (injected) --gInjectedFailures;
  const char* p = bytes.data();
  size_t left = injected ? bytes.size() / 2 : bytes.size();
  int error = 0;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    p += n;
    left -= size_t(n);
  }
  if (error == 0 && injected) error = gInjectedError;
  if (error == 0) return true;
  const bool partWritten = p != bytes.data();
  if (partWritten && (before < 0 || ::ftruncate(fd, before) != 0)) {
    // The part written could not be taken back: the file ends in a broken line.
    it->second.broken = true;
  }
  if (why) *why = std::strerror(error);
  return false;
}

void setClosingText(int number, std::string_view text) {
  if (gFiles.count(number) == 0 || text.empty()) gClosing.erase(number);
  else gClosing[number] = std::string(text);
}

bool closeFile(int number) {
  auto it = gFiles.find(number);
  if (it == gFiles.end()) return true;
  bool ended = true;
  if (auto closing = gClosing.find(number); closing != gClosing.end()) {
    ended = writeToFile(number, closing->second);
    gClosing.erase(closing);
  }
  const bool ok = ::close(it->second.fd) == 0 && ended && !it->second.broken;
  gFiles.erase(it);
  return ok;
}

void closeAllFiles() {
  while (!gFiles.empty()) closeFile(gFiles.begin()->first);
}

}  // namespace qv::rt
