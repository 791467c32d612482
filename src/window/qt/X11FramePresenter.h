// Frames put into an X window straight from the shared memory of their bitmap section: the X
// server reads the words where the renderer wrote them, so presenting copies nothing on our side.
//
// A put is not waited for: a thread of its own writes it to the server, which reads the words
// while the next frame is drawn into the other surface. Its completion is taken when it comes, in
// the event loop; a put made before then waits for it, so at most one put is ever being read: the
// last one.
#pragma once

#include <QSocketNotifier>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "gdi/Gdi.h"
#include "window/qt/RequestSender.h"

struct xcb_connection_t;
struct xcb_screen_t;

namespace cube {

class TX11FramePresenter {
 public:
  // The presenter for the toolkit's X display, made on first use and gone with the toolkit;
  // nullptr where frames cannot take this way: another platform, an X server on another machine
  // or without shared memory passed as files, a screen whose 24-bit pixels are not laid out as
  // the words are.
  static TX11FramePresenter* Instance();

  TX11FramePresenter(const TX11FramePresenter&) = delete;
  TX11FramePresenter& operator=(const TX11FramePresenter&) = delete;

  // Whether Window shows words as they are: 24 bits deep, in true colour, with red, green and
  // blue where the words hold them.
  bool Accepts(uint32_t Window);

  // Waits until the server has read every earlier put, then puts the block of Width x Height
  // words, RowBytes apart, that begins at Share into Window at (X, Y). The server reads the words
  // after this returns: they must stay as they are until the next Put or Finish returns. False,
  // with nothing put, for a block the server cannot take.
  bool Put(uint32_t Window, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t RowBytes,
           const TSectionShare& Share);

  // Waits until the server has read the last put, if it has not yet.
  void Finish();

 private:
  TX11FramePresenter(xcb_connection_t* Connection, int ScreenNumber);
  ~TX11FramePresenter();
  static TX11FramePresenter* Connect();
  static void Release();
  bool Usable() const { return FGc != 0; }
  // The server's name for the section's memory, attached on first use without waiting; 0 once
  // the server has refused it.
  uint32_t Segment(const TSectionShare& Share);
  void SectionReleased(uint64_t Serial);
  // Takes the events that have come; one may settle the pending put.
  void TakeEvents();
  // Takes one event of the connection (an xcb_generic_event_t): a refused attachment, or what
  // settles the pending put.
  void Take(const void* Event);
  // Whether an event of the connection (an xcb_generic_event_t) settles the pending put.
  bool Settles(const void* Event) const;
  void Disconnected();

  // A connection of our own: the toolkit's reads its events on another thread, while a put
  // waits for its completion on this one.
  xcb_connection_t* FConnection;
  const xcb_screen_t* FScreen = nullptr;  // the connection's own data
  uint32_t FGc = 0;                       // for 24-bit drawables of the screen
  uint8_t FCompletionEvent = 0;
  std::map<uint64_t, uint32_t> FSegments;  // by section serial
  // The attachments the server may still refuse: section serials by request.
  std::map<uint32_t, uint64_t> FAttaching;
  // The put the server may still be reading: what its completion event names, and the request
  // an error would name instead.
  struct TPending {
    uint32_t Window;
    uint32_t Segment;
    uint32_t Request;
  };
  std::optional<TPending> FPending;
  std::unique_ptr<QSocketNotifier> FEvents;
  std::unique_ptr<TRequestSender> FSender;  // writes the puts
  // Lets the server's name for a section's memory go with the section.
  std::unique_ptr<TSectionWatch> FWatch;
};

}  // namespace cube
