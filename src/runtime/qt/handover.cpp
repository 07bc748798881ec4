// Documents handed over to a running program: a second start with file arguments gives them
// to the first and ends, as the desktop hands documents to a program already open. The socket
// lies in a folder only the user may enter, and either end makes sure of the other: the server
// takes connections of its own user only, a start sends to a server of its own user only.
#include "runtime/handover.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "runtime/app.h"
#include "runtime/events.h"
#include "runtime/scripted.h"

namespace qv::rt {

namespace {

constexpr int kConnectMs = 300, kWriteMs = 1000;

QLocalServer* gServer = nullptr;

// One message a connection: the paths, one a line, ended by an empty line.
void readDocuments(QLocalSocket* s, QByteArray& buffer) {
  buffer += s->readAll();
  if (!buffer.endsWith("\n\n")) return;
  Event e;
  e.kind = EventKind::Documents;
  for (const QByteArray& line : buffer.split('\n'))
    if (!line.isEmpty()) e.paths.push_back(line.toStdString());
  buffer.clear();
  if (!e.paths.empty()) postEvent(e);
  s->disconnectFromServer();
}

void acceptDocuments() {
  while (QLocalSocket* s = gServer->nextPendingConnection()) {
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(s, &QLocalSocket::readyRead, s, [s, buffer] { readDocuments(s, *buffer); });
    QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
  }
}

// The program at the other end of the socket runs as user `uid`.
bool peerIsUser(const QLocalSocket& socket, uid_t uid) {
  ucred cred{};
  socklen_t size = sizeof cred;
  const int fd = int(socket.socketDescriptor());
  return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred &&
         cred.uid == uid;
}

// A folder (not a link to one) of the user's own that no one else may enter or write in.
bool privateFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 077) == 0;
}

bool sendDocuments(QLocalSocket& socket, const std::vector<std::string>& docs) {
  QByteArray msg;
  for (const std::string& d : docs) {
    const std::string path = absoluteDocumentPath(d);
    // A line end inside a name cannot travel in this message.
    if (path.find('\n') == std::string::npos) msg += QByteArray::fromStdString(path) + "\n";
  }
  msg += "\n";
  socket.write(msg);
  const bool written = socket.waitForBytesWritten(kWriteMs);
  socket.disconnectFromServer();
  return written;
}

HandOver serve(const QString& name) {
  stopHandOver();
  gServer = new QLocalServer;
  gServer->setSocketOptions(QLocalServer::UserAccessOption);
  if (!gServer->listen(name)) {
    // Nobody answered on the socket: a program that ended badly left it.
    QLocalServer::removeServer(name);
    if (!gServer->listen(name)) {
      stopHandOver();
      return HandOver::Alone;
    }
  }
  QObject::connect(gServer, &QLocalServer::newConnection, gServer, acceptDocuments);
  return HandOver::Serving;
}

}  // namespace

std::string absoluteDocumentPath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

std::string handOverFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && privateFolder(runtime)) return runtime;
  const std::string own = QDir::tempPath().toStdString() + "/quorvelant-" + std::to_string(getuid());
  if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return privateFolder(own) ? own : std::string();
}

namespace {

// The X display without its screen (":0.0" is ":0"): one server, one person's screen.
std::string displayOnly(std::string display) {
  const size_t colon = display.rfind(':');
  const size_t dot = colon == std::string::npos ? std::string::npos : display.find('.', colon);
  if (dot != std::string::npos) display.erase(dot);
  return display;
}

// Letters, digits, '-' and '.' as they are; any other byte as '_' and two hex digits: two
// keys make two names.
std::string nameSafe(const std::string& key) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : key) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.') out += char(c);
    else out += {'_', kHex[c >> 4], kHex[c & 15]};
  }
  return out;
}

}  // namespace

std::string handOverSocketName() {
  const auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  std::string name = "quorvelant-documents-" + nameSafe("x" + displayOnly(env("DISPLAY")) + "w" + env("WAYLAND_DISPLAY") +
                                                       "s" + env("XDG_SESSION_ID"));
  // A socket's path is short (108 bytes): a long key is told by its hash (FNV-1a, the same in
  // every start).
  if (name.size() > 60) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    name = "quorvelant-documents-" + std::to_string(h);
  }
  return name;
}

HandOver startHandOver(const std::string& name, const std::vector<std::string>& docs, uid_t owner) {
  const QString server = QString::fromStdString(name);
  QLocalSocket probe;
  probe.connectToServer(server);
  if (probe.waitForConnected(kConnectMs)) {
    // Someone else's program holds the name: it gets nothing, and this one runs on alone.
    if (!peerIsUser(probe, owner)) {
      probe.abort();
      return HandOver::Alone;
    }
    // A running program answers: it keeps its socket whether or not there are documents.
    if (docs.empty()) {
      probe.disconnectFromServer();
      return HandOver::Alone;
    }
    if (sendDocuments(probe, docs)) return HandOver::Sent;
    return HandOver::Alone;
  }
  return serve(server);
}

void stopHandOver() {
  delete gServer;
  gServer = nullptr;
}

// Called once the application object exists. Returns false when the documents went to a
// running program and this one should end.
bool startDocumentHandOver(const std::vector<std::string>& docs) {
  if (script::active() || QGuiApplication::platformName() == "offscreen") return true;
  const std::string folder = handOverFolder();
  if (folder.empty()) return true;
  return startHandOver(folder + "/" + handOverSocketName(), docs) != HandOver::Sent;
}

}  // namespace qv::rt
