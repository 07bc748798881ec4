#pragma once
// Files: whole-file reads for the codecs, safe whole-file writes, and the numbered
// text files of the output routes, whose every write is on the disk when it returns.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::rt {

struct FileIdentity;

// Reads a whole file; nothing when it cannot be read. `maxBytes` guards against
// reading something absurd. `version`, when given, receives the version of the file read (the
// one the bytes came from, even when the path names another one by the time this returns).
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path,
                                                  uint64_t maxBytes = (uint64_t(1) << 34),
                                                  FileIdentity* version = nullptr);
// Writes a file through a temporary in the same folder renamed over the target, so a
// failed write leaves the old file as it was. Returns false (and sets `error`) on failure.
bool writeFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);

bool fileExists(const std::string& path);

// Which file a path names and which version of it: the file itself (device and inode), its
// size, and the times of its last change of contents and of its inode, to the nanosecond (a
// program that rewrites a file may put its modification time back; the inode's change time
// it cannot). `exists` is false when the path names none. Symbolic links are followed.
struct FileIdentity {
  bool exists = false;
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  int64_t changedSeconds = 0, changedNanoseconds = 0;
  bool sameFileAs(const FileIdentity& o) const { return exists && o.exists && device == o.device && inode == o.inode; }
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity fileIdentityOf(const std::string& path);
// The same, but a look the system could not answer is not taken for "no file there": `error`
// receives the system's reason (0 when the path names a file, or names none).
FileIdentity fileIdentityOf(const std::string& path, int* error);
// The version of the file open as `fd`, wherever its name has gone since.
FileIdentity openFileIdentity(int fd);
// A file whose replacing needs the person's word: this user may not write it, or its mode lets
// nobody write it (a recording kept from changes). False for a path that names no file.
bool isWriteProtected(const std::string& path);
// The permission bits of the file at `path` (links followed); 0 when there is none.
unsigned fileModeOf(const std::string& path);
// The mode bits new files lose (the process's umask), read without changing it.
unsigned currentUmask();
// Puts a file the program could not read out of the way, renamed beside itself as
// "<name> (kept <date> <time>)": the new path, or "" (and `why`) when it could not be renamed.
std::string keepAside(const std::string& path, std::string* why = nullptr);
// Both paths name one file (through links or another spelling of the path).
bool sameFile(const std::string& a, const std::string& b);
uint64_t fileSize(const std::string& path);
// Why the file at `path` cannot be opened for reading ("" when it can, or when there is none).
std::string readProblem(const std::string& path);
// The file is empty or its last byte ends a line.
bool fileEndsInLineEnd(const std::string& path);
std::string fileNameOf(const std::string& path);   // last component
std::string folderOf(const std::string& path);     // without the trailing slash
std::string pathInFolder(const std::string& folder, const std::string& name);
bool makeFolders(const std::string& path);

// Numbered files (2 read, 3 write, 4 text results, 5 spreadsheet results, 6 spool). An output
// file is held (a shared lock) while it is open, so that another instance of the program can
// tell that it is writing there, and named in this instance's list (instance_lists.h), so that
// an instance of another computer that shares the folder can too. Opened emptied, or appended to
// with `append`: a file another instance holds or names (or a numbered file here) is never
// emptied, InUse then, and the file is as it was; appended to, InUse says that another program
// keeps it locked. A file that holds something and was written to within the hour, by anyone
// but this instance, is emptied only with `emptyLately` (WrittenLately without it): an instance
// of a computer whose list is not seen from here may be writing its results there. Failed:
// errno says why.
enum class OutputOpening { Opened, InUse, WrittenLately, Failed };
OutputOpening openOutputFile(int number, const std::string& path, bool append = false, bool emptyLately = false);
// Empties the file at `path` in place when it is still the version `read` and no output file
// holds it (another instance appending there keeps it, and keeps writing into the same file):
// what was read is done with, what came since is not. False when it was left as it was.
bool emptyFileIfUnchanged(const std::string& path, const FileIdentity& read);
bool isFileOpen(int number);
std::string openFilePath(int number);
// Appends `bytes` with no buffer in between; with `onDisk`, waits until the disk has them. A write
// that fails (a full disk, a disk gone) is taken back whole: the file ends as it did before;
// false then, with the system's reason in `why`.
bool writeToFile(int number, std::string_view bytes, std::string* why = nullptr, bool onDisk = false);
// The path the numbered file was opened at still names the file it writes: not removed, and no
// other file renamed over it since (as an editor saving it does).
bool outputFileStillAtPath(int number);
// False when the file could not be closed, or a failed write could not be taken back.
bool closeFile(int number);
// Text written to an open output file when it is closed, however that comes (closeFile, the
// program's end): a writer that leaves a line open for more ends it so. "" for none.
void setClosingText(int number, std::string_view text);
void closeAllFiles();

}  // namespace qv::rt
