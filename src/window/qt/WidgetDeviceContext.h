// The two device contexts of a form: the window's own, which a frame can be copied to at any
// time, and the one a paint event hands out for the area being repainted.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

#include "gdi/Gdi.h"

class QWidget;

namespace cube {

class TFrameView;
class TWaylandFrameArea;
class TWindowWatch;

// Pixels handed over outside a paint.
//
// On an X server of this machine, the first block gets a native window of its own at its place
// (the frame area), and every block is put into it straight from the shared memory of the section
// it lies in: nothing is copied on our side and nothing else of the window is painted with it.
// That window, and the connection that puts into it, are made with the context, so that the
// first block costs what every later one does; where the block turns out not to fit them, they
// go unused.
// The server reads the words after the call returns, while a double-buffered caller draws its next
// frame into the other surface: a block must stay as it is until the next one has been handed
// over, by which time the server has read it. Exposures of that window run OnFrameAreaExposed.
//
// On a Wayland compositor, once the window is shown, every block is shown by a subsurface of our
// own over the frame area whose buffers are the sections' memory: the compositor reads the words
// where they lie, until it releases them (GdiFlush waits for that before the next frame).
//
// Elsewhere (a scaled window, the off-screen platform, memory that cannot be shared),
// the widget repaints the block at once from the caller's memory, so the window shows it until
// something else is drawn there. A hidden window shows nothing.
class TWindowDeviceContext final : public TDeviceContext {
 public:
  explicit TWindowDeviceContext(QWidget* Widget);
  ~TWindowDeviceContext() override;
  // Makes what presenting needs once per window ready: the frame area's window, not yet placed,
  // and the presenter's connection. Run once the widget's window flags are set.
  void Prepare();
  // Lets a frame area that no block has placed yet go, so that its window can be made again;
  // says whether there was one.
  bool Unprepare();
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;

  // Called from the widget's paint event: draws the block being presented, if any. Returns
  // where it drew, or an empty rectangle.
  QRect PaintPending(QPainter& Painter);

  // Runs when the frame area's own window must be painted again; what it hands to FrameArea is
  // put there, and counts as no new frame.
  std::function<void(TDeviceContext& FrameArea)> OnFrameAreaExposed;

  // How many blocks have been handed over, shown or not: one per presented frame.
  int PutCount() const { return FPutCount; }

 private:
  friend class TFrameAreaContext;
  // Whether the block went to the frame area's own window, or will when that is exposed.
  bool PresentDirectly(QRect Block, const uint32_t* Pixels, int32_t RowBytes);
  bool PresentOnSubsurface(QRect Block, const uint32_t* Pixels, int32_t RowBytes);
  // Places the prepared frame area's window at Block; false where it cannot go there.
  bool PlaceFrameArea(QRect Block);
  // From now on every block is painted by the widget, the frame area included.
  void GiveUpFrameArea();
  void FrameAreaExposed();

  int FPutCount = 0;
  QWidget* FWidget;
  const uint32_t* FPixels = nullptr;
  QRect FRect;
  int32_t FRowBytes = 0;
  TFrameView* FFrameArea = nullptr;  // a child of FWidget
  bool FFrameAreaPlaced = false;
  bool FFrameAreaRefused = false;
  bool FFrameAreaAccepted = false;                 // its window shows words as they are
  std::unique_ptr<TWaylandFrameArea> FSubsurface;  // on Wayland, instead of FFrameArea
  // The window's surface and where the widget's origin lies in it, as the toolkit said when it
  // was last asked: asking costs about 14 us, a sixth of a mesh frame's span in the window.
  // Asked again whenever the window is shown, hidden, exposed, resized or given another surface.
  struct TSurfacePlace {
    void* Surface = nullptr;  // a wl_surface
    QPoint Origin;
  };
  std::optional<TSurfacePlace> FSurfacePlace;
  std::unique_ptr<TWindowWatch> FWindowWatch;
};

// Pixels handed over inside a paint event: drawn with the event's painter, clipped to the
// repainted area.
class TPaintDeviceContext final : public TDeviceContext {
 public:
  explicit TPaintDeviceContext(QPainter& Painter) : FPainter(Painter) {}
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;

 private:
  QPainter& FPainter;
};

// The surface's words as an image, without a copy: 0x00RRGGBB read as opaque RGB.
inline QImage WrapPixels(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t RowBytes) {
  return QImage(reinterpret_cast<const uchar*>(Pixels), Width, Height, RowBytes,
                QImage::Format_RGB32);
}

// Copies wrapped words to the painter's device at At: one copy, the one presenting makes. The
// words' fourth byte is 0; where that byte of the copy would reach the screen as alpha (a
// Wayland compositor blends with it, an X server does not), the copy sets it to 0xFF as it goes,
// or, on a device it cannot write word for word, makes the copied block opaque in place after.
// On a screen scaled for its resolution every word becomes a block of whole device pixels, never
// a blend of its neighbours.
void DrawWords(QPainter& Painter, QPoint At, const QImage& Words);

}  // namespace cube
