// The window's own device context, to which a frame can be handed at any time: each block goes
// the way chosen for the window when the context was prepared (FramePath.h), or, where that way
// cannot take it, is repainted by the widget. How frames reach each display is in
// docs/presenting.md.
#pragma once

#include <QPainter>
#include <QRect>

#include <functional>
#include <memory>

#include "gdi/Gdi.h"
#include "window/qt/FramePath.h"
#include "window/qt/WidgetRepaint.h"

class QWidget;

namespace cube {

class TWindowDeviceContext final : public TDeviceContext {
 public:
  explicit TWindowDeviceContext(QWidget* Widget);
  ~TWindowDeviceContext() override;
  // Chooses the way for this window and makes what it needs once: on Wayland the subsurface; on
  // an X server of this machine, at a scale of 1, the frame area's window and the presenter's
  // connection, so that the first block costs what every later one does. Run once the widget's
  // window flags are set.
  void Prepare();
  // Lets a frame area that no block has placed yet go, so that its window can be made again;
  // says whether there was one.
  bool Unprepare();
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;

  // Called from the widget's paint event: draws the block being presented, if any. Returns
  // where it drew, or an empty rectangle.
  QRect PaintPending(QPainter& Painter) { return FRepaint.PaintPending(Painter); }

  // Runs when the frame area's own window must be painted again; what it hands to FrameArea is
  // put there, and counts as no new frame.
  std::function<void(TDeviceContext& FrameArea)> OnFrameAreaExposed;

 private:
  QWidget* FWidget;
  TWidgetRepaint FRepaint;
  std::unique_ptr<TFramePath> FPath;
  bool FPrepared = false;
};

}  // namespace cube
