// A form's native window on Windows: its top-level window, the window's device context, the
// scale for the screen's resolution, and the messages it turns into the form's events; and the
// controls' child windows on it.
//
// The form and its controls are laid out in pixels of a 96-dpi screen; the window is per-monitor
// aware, so every place, size and font is multiplied by the window's resolution / 96, and every
// frame pixel becomes a block of whole screen pixels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gdi/Gdi.h"
#include "window/Platform.h"

#include <windows.h>

class TForm;

namespace cube {

class TWin32Control;
class TWin32Form;

// Pixels handed to a window's device context: put with the system's own SetDIBitsToDevice, or
// stretched pixel for pixel (nearest neighbour) on a scaled window.
class TWindowDeviceContext final : public TDeviceContext {
 public:
  explicit TWindowDeviceContext(TWin32Form& Form) : FForm(Form) {}
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;

 private:
  TWin32Form& FForm;
};

// The device context a paint hands out: the one BeginPaint gave, clipped to the area being
// repainted.
class TPaintDeviceContext final : public TDeviceContext {
 public:
  TPaintDeviceContext(TWin32Form& Form, ::HDC Dc) : FForm(Form), FDc(Dc) {}
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;

 private:
  TWin32Form& FForm;
  ::HDC FDc;
};

class TWin32Form final : public TNativeForm {
 public:
  explicit TWin32Form(TForm& Form);
  ~TWin32Form() override;
  TWin32Form(const TWin32Form&) = delete;
  TWin32Form& operator=(const TWin32Form&) = delete;

  TDeviceContext& WindowContext() override { return FWindowDC; }
  void ShowStyle(TFormBorderStyle Border, TFormStyle Style) override;
  void ShowCaption(const std::string& Caption) override;
  void ShowClientSize(int Width, int Height) override;
  void ShowColor(uint32_t Rgb) override;
  void ShowFont(const std::string& Name, int Height) override;
  void ShowTabOrder(const std::vector<TNativeControl*>& Chain) override;
  void Show(bool Centre) override;
  void Close() override;
  bool Visible() const override { return FVisible; }

  HWND Handle() const { return FHandle; }
  ::HDC OwnDC() const { return FOwnDC; }

  // A length of the 96-dpi layout in the window's own pixels.
  int Scaled(int Logical) const;
  int Dpi() const { return FDpi; }

  HFONT Font() const { return FFont; }
  // A new font of the form's name and height at Dpi; the caller releases it.
  HFONT FontAt(int Dpi) const;

  // Controls place themselves through the form, which places them again when the window's
  // resolution changes.
  void AddControl(TWin32Control* Control);
  void RemoveControl(TWin32Control* Control);
  // Tab or Shift+Tab on one of the form's controls: moves the focus, and says whether it did.
  bool TabKey(HWND From, bool Backward);

  // Puts a block of pixel words on Dc at the layout's (X, Y), scaled for the window.
  void PutBlock(::HDC Dc, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                const uint32_t* Pixels, int32_t RowBytes) const;

  static TWin32Form* FromHandle(HWND Window);

 private:
  static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);
  LRESULT Handle(UINT Message, WPARAM WParam, LPARAM LParam);
  void Paint();
  void PlaceChanging(::WINDOWPOS& Place);
  void DpiChanged(int Dpi, const RECT& Suggested);
  void MakeFont();
  // The outer size of a window whose client area is the layout's, at the window's resolution.
  SIZE OuterSize() const;

  TForm& FForm;
  TFormBorderStyle FBorder = bsSizeable;
  TFormStyle FStyle = fsNormal;
  HWND FHandle = nullptr;
  TWindowDeviceContext FWindowDC;
  int FDpi = 96;
  int FClientWidth = 0, FClientHeight = 0;
  HBRUSH FBackground = nullptr;
  HFONT FFont = nullptr;
  std::wstring FFontName = L"MS Shell Dlg 2";
  int FFontHeight = 11;
  bool FShown = false;
  bool FVisible = false;
  std::string FCaption;
  ::HDC FOwnDC = nullptr;
  std::vector<TWin32Control*> FControls;
  std::vector<HWND> FTabChain;
};

// A control's child window on the form, placed in the layout's pixels.
class TWin32Control {
 public:
  // A child window of the system class ClassName on Form's window.
  TWin32Control(TWin32Form& Form, const wchar_t* ClassName, ::DWORD Style,
                const std::string& Caption);
  ~TWin32Control();
  TWin32Control(const TWin32Control&) = delete;
  TWin32Control& operator=(const TWin32Control&) = delete;

  HWND Handle() const { return FHandle; }
  TWin32Form& Form() const { return FForm; }

  void SetBounds(int Left, int Top, int Width, int Height);
  const RECT& Bounds() const { return FBounds; }
  // Places the window again at the form's present resolution, with the form's font.
  void Relayout();

  // A check box: its window is widened to the right where the caption in the scaled font needs
  // more than the layout's width scaled (fonts do not grow exactly with the resolution).
  bool FitsCaption = false;

  // The notifications the form passes on: a command (BN_CLICKED, ...) and a scroll step.
  std::function<void(WORD Code)> OnCommand;
  std::function<void(WORD Code)> OnScroll;

  static TWin32Control* FromHandle(HWND Window);
  // The control a notification's LPARAM names, if it is one of ours.
  static TWin32Control* Sender(LPARAM LParam);

 private:
  // A check box's box, gap and caption in the form's font.
  int CaptionWidth() const;

  TWin32Form& FForm;
  HWND FHandle;
  RECT FBounds{};  // left, top, right, bottom in the layout's pixels
};

// The child window behind one of the controls this layer made.
HWND WindowOf(const TNativeControl& Control);

}  // namespace cube
