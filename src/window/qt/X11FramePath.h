// Frames on an X server of this machine: the frame area gets a native window of its own at its
// place, made when the path is, placed by the first block; every block is put into it straight
// from the shared memory of the section it lies in (X11FramePresenter.h): nothing is copied on our
// side and nothing else of the window is painted with it. The server reads the words after the
// put returns, while a double-buffered caller draws its next frame into the other surface: a
// block must stay as it is until the next one has been handed over, by which time the server has
// read it. Where the first block does not fit (elsewhere than a frame area can go, memory that
// cannot be shared), the window goes unused and the widget paints every block.
#pragma once

#include <QPointer>
#include <QRect>

#include <functional>

#include "gdi/Gdi.h"
#include "window/qt/FramePath.h"
#include "window/qt/FrameView.h"

class QWidget;

namespace cube {

class TX11FramePresenter;

class TX11FramePath final : public TFramePath {
 public:
  // Makes the frame area's window inside Widget's, not yet placed. Its exposures run OnExposed,
  // whose blocks are put there again.
  TX11FramePath(QWidget* Widget, TX11FramePresenter& Presenter,
                const std::function<void(TDeviceContext& FrameArea)>& OnExposed);
  ~TX11FramePath() override;

  bool Present(QRect Block, const uint32_t* Pixels, int32_t RowBytes) override;
  bool LetUnplacedWindowGo() override;

 private:
  friend class TFrameAreaContext;
  // Places the frame area's window at Block; false where it cannot go there.
  bool Place(QRect Block);
  // From now on every block is painted by the widget, the frame area included.
  void GiveUp();
  void Exposed();

  QWidget* FWidget;
  const std::function<void(TDeviceContext&)>& FOnExposed;
  // A child of FWidget, which takes it along when it goes first.
  QPointer<TFrameView> FFrameArea;
  bool FAccepted = false;  // its window shows words as they are
  bool FPlaced = false;
  bool FGivenUp = false;
};

}  // namespace cube
