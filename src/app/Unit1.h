// The main window: the layout of its seventeen components, the handlers that turn control
// changes into frames, and the renderer's state.
#pragma once

#include <cstdint>

#include "bitmap/Bitmap.h"
#include "core/BmpSpeed.h"
#include "core/CubeModel.h"
#include "number/ExtendedReal.h"
#include "window/Button.h"
#include "window/CheckBox.h"
#include "window/Form.h"
#include "window/Label.h"
#include "window/OpenPictureDialog.h"
#include "window/Timer.h"
#include "window/TrackBar.h"

class TForm1 : public TForm {
 public:
  // The components, in their declaration order; the form owns them.
  TTrackBar* XTrackBar;
  TTrackBar* YTrackBar;
  TTrackBar* ZTrackBar;
  TTimer* Timer1;
  TCheckBox* CheckBox1;
  TOpenPictureDialog* OpenPictureDialog1;
  TCheckBox* MeshEn;
  TCheckBox* TexEn;
  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label4;
  TLabel* Label5;
  TTrackBar* WTrackBar;
  TTrackBar* HTrackBar;
  TCheckBox* Persp;
  TButton* Open1;

  // The handlers the layout binds, in their declaration order.
  void XTrackBarChange(TObject* Sender);
  void FormCreate(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormPaint(TObject* Sender);
  void Open1Click(TObject* Sender);
  void MeshEnClick(TObject* Sender);
  void PerspClick(TObject* Sender);

  // Snaps the window to the work area's edges, then lets the move take effect.
  void WMWindowPosChanging(TWMWindowPosChanging& Message) override;

  // Builds the window from its layout; FormCreate runs once it is complete.
  explicit TForm1(TComponent* AOwner);
  // Releases Buffers[0], Buffers[1] and Texture, in that order.
  ~TForm1() override;

  // The renderer's operations.
  void RenderScene();
  void BuildCubeModel();
  void BuildTexCoords(int32_t W, int32_t H);
};

// The unit's globals, in their declaration order.
extern TForm1* Form1;
extern cube::TCubeModel CubeModel;
extern cube::TTexCoords TexCoords;
extern Extended AngleStep;
extern TBmpSpeed* Buffers[2];
extern uint8_t BackIndex;
extern TBitmap* Texture;

// The text "Form1" the window has before its first frame.
inline constexpr const char* kInitialCaption = "Form1";
// The form's colour (the face colour of buttons) and font.
inline constexpr uint32_t kBtnFace = 0xF0F0F0;
inline constexpr const char* kFontName = "Liberation Sans";
inline constexpr int kFontHeight = 11;
