#pragma once
// Documents handed over to a running program: a second start with file arguments gives them
// to the first, which serves a local socket in the user's own runtime folder, and ends. Only
// the user's own programs may connect to that socket, and a start sends nothing to a socket
// whose other end belongs to someone else. The socket is the display's and the session's: a
// start on another display (a second seat, a remote session) runs on its own screen.
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace qv::rt {

enum class HandOver {
  Sent,     // a running program took the documents: this start ends
  Serving,  // this program now takes documents handed over by later starts
  Alone,    // another program serves; this one runs on without taking documents
};

// With documents, gives them, as absolute paths, to the program that serves `name` (a socket
// path, or a name in the temporary folder), when that program runs as user `owner`. Without
// documents, or when no program answers, serves `name` itself (to connections of its own user
// only) unless another program does (a socket left by a program that ended badly is taken
// over). A socket served by another user gets nothing: this program runs on alone.
HandOver startHandOver(const std::string& name, const std::vector<std::string>& docs, uid_t owner = getuid());
// Stops serving.
void stopHandOver();

// The folder of the hand-over socket: $XDG_RUNTIME_DIR when it is a folder of the user's own
// that only the user may enter, else such a folder made for it in the temporary folder
// ("quorvelant-<uid>", mode 0700); empty when neither can be had (no hand-over then).
std::string handOverFolder();

// The socket's name for the display and the session this start runs in (DISPLAY, WAYLAND_DISPLAY,
// XDG_SESSION_ID): one name for one screen, another for any other.
std::string handOverSocketName();

// The path as the running program must read it: relative paths are taken from this start's
// working folder.
std::string absoluteDocumentPath(const std::string& path);

}  // namespace qv::rt
