// Writes the requests queued on an X connection from a thread of its own, as soon as it is asked.
//
// Writing to the X server's socket wakes the server, and the kernel tends to run a server woken
// that way on the writer's processor at once: a put written by the window's thread would hold
// that thread for the server's whole copy of the frame. Written from here, the server copies the
// frame beside the window's thread, which only pays for waking this one.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

struct xcb_connection_t;

namespace cube {

class TX11RequestSender {
 public:
  // Connection must outlive the sender.
  explicit TX11RequestSender(xcb_connection_t* Connection);
  // Stops the thread; what is still queued stays for the connection's own flush.
  ~TX11RequestSender();

  TX11RequestSender(const TX11RequestSender&) = delete;
  TX11RequestSender& operator=(const TX11RequestSender&) = delete;

  // Has the requests queued so far written; returns without waiting for it.
  void Send();

 private:
  enum : uint32_t { kIdle, kWanted, kStop };
  void Run();

  xcb_connection_t* FConnection;
  std::atomic<uint32_t> FState{kIdle};
  std::thread FThread;
};

}  // namespace cube
