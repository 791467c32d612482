/*
 * Checks whether a Wayland compositor is listening by connecting to its Unix socket and closing it
 * again, without speaking the protocol, so that a missing socket is found before the toolkit tries
 * to connect.
 */
#include "window/qt/WaylandDisplay.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

std::string WaylandDisplayName(const std::string& Name) {
  return Name.empty() ? "wayland-0" : Name;
}

bool WaylandDisplayAnswers(const std::string& Name) {
  const std::string name = WaylandDisplayName(Name);
  std::string path = name;
  // front() always has a character here, because WaylandDisplayName never returns an empty string.
  if (name.front() != '/') {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir == nullptr || *runtimeDir == '\0')
      return false;  // where a relative name is looked for is not known
    path = std::string(runtimeDir) + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its terminating zero must fit in sun_path; a longer path cannot be reached.
  if (path.size() >= sizeof(address.sun_path))
    return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socketFd < 0)
    return false;
  const bool answers =
      connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(socketFd);
  return answers;
}
