// Writes the requests queued on a display connection (X11 or Wayland) from a thread of its own, as
// soon as it is asked.
//
// Writing to the display server's socket wakes the server, and the kernel tends to run a server
// woken that way on the writer's processor at once: a frame written by the window's thread would
// hold that thread while the server takes the frame in. Written from here, the server does that
// beside the window's thread, which only pays for waking this one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace cube {

class TRequestSender {
 public:
  // Write flushes the connection; the connection must serialise it with its owner's own use,
  // and outlive the sender.
  explicit TRequestSender(std::function<void()> Write);
  // Stops the thread; what is still queued stays for the connection's own flush.
  ~TRequestSender();

  TRequestSender(const TRequestSender&) = delete;
  TRequestSender& operator=(const TRequestSender&) = delete;

  // Has the requests queued so far written; returns without waiting for it.
  void Send();

 private:
  enum : uint32_t { kIdle, kWanted, kStop };
  void Run();

  std::function<void()> FWrite;
  std::atomic<uint32_t> FState{kIdle};
  std::thread FThread;
};

}  // namespace cube
