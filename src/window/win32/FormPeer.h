// The native side of a form on Windows: its top-level window, the window's device context, the
// scale for the screen's resolution, and the messages it turns into the form's events.
//
// The form and its controls are laid out in pixels of a 96-dpi screen; the window is per-monitor
// aware, so every place, size and font is multiplied by the window's resolution / 96, and every
// frame pixel becomes a block of whole screen pixels.
#pragma once

#include <string>
#include <vector>

#include "gdi/Gdi.h"

#include <windows.h>

class TForm;

namespace cube {

class TControlPeer;
class TFormPeer;

// Pixels handed to a window's device context: put with the system's own SetDIBitsToDevice, or
// stretched pixel for pixel (nearest neighbour) on a scaled window.
class TWindowDeviceContext final : public TDeviceContext {
 public:
  explicit TWindowDeviceContext(TFormPeer& Form) : FForm(Form) {}
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;
  // How many blocks have been handed over, shown or not: one per presented frame.
  int PutCount() const { return FPutCount; }

 private:
  TFormPeer& FForm;
  int FPutCount = 0;
};

// The device context a paint hands out: the one BeginPaint gave, clipped to the area being
// repainted.
class TPaintDeviceContext final : public TDeviceContext {
 public:
  TPaintDeviceContext(TFormPeer& Form, ::HDC Dc) : FForm(Form), FDc(Dc) {}
  void PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height, const uint32_t* Pixels,
                 int32_t RowBytes) override;

 private:
  TFormPeer& FForm;
  ::HDC FDc;
};

class TFormPeer {
 public:
  explicit TFormPeer(TForm& Form);
  ~TFormPeer();
  TFormPeer(const TFormPeer&) = delete;
  TFormPeer& operator=(const TFormPeer&) = delete;

  HWND Handle() const { return FHandle; }
  TForm& Form() const { return FForm; }
  bool Visible() const { return FVisible; }
  ::HDC OwnDC() const { return FOwnDC; }
  TWindowDeviceContext& WindowDC() { return FWindowDC; }

  // A length of the 96-dpi layout in the window's own pixels.
  int Scaled(int Logical) const;
  int Dpi() const { return FDpi; }

  // Shows the window; the first time, centred on the work area when Centre says so. The
  // centring passes through WM_WINDOWPOSCHANGING like any other placement.
  void Show(bool Centre);
  void ApplyStyles();
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  void SetClientSize(int Width, int Height);
  int ClientWidth() const { return FClientWidth; }
  int ClientHeight() const { return FClientHeight; }
  void SetColor(uint32_t Rgb);
  void SetFont(const std::string& Name, int Height);
  HFONT Font() const { return FFont; }
  // A new font of the form's name and height at Dpi; the caller releases it.
  HFONT FontAt(int Dpi) const;

  // Controls place themselves through the form, which places them again when the window's
  // resolution changes.
  void AddControl(TControlPeer* Control);
  void RemoveControl(TControlPeer* Control);
  // The controls Tab and Shift+Tab move the focus between, in order.
  void SetTabChain(std::vector<HWND> Chain) { FTabChain = std::move(Chain); }
  // Tab or Shift+Tab on one of the form's controls: moves the focus, and says whether it did.
  bool TabKey(HWND From, bool Backward);

  // Puts a block of pixel words on Dc at the layout's (X, Y), scaled for the window.
  void PutBlock(::HDC Dc, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                const uint32_t* Pixels, int32_t RowBytes) const;

  static TFormPeer* FromHandle(HWND Window);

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
  std::vector<TControlPeer*> FControls;
  std::vector<HWND> FTabChain;
};

// A control's child window on the form, placed in the layout's pixels.
class TControlPeer {
 public:
  // A child window of the system class ClassName on Form's window.
  TControlPeer(TForm& Form, const wchar_t* ClassName, ::DWORD Style, const std::string& Caption);
  ~TControlPeer();
  TControlPeer(const TControlPeer&) = delete;
  TControlPeer& operator=(const TControlPeer&) = delete;

  HWND Handle() const { return FHandle; }
  TFormPeer& Form() const { return FForm; }

  void SetBounds(int Left, int Top, int Width, int Height);
  const RECT& Bounds() const { return FBounds; }
  // Places the window again at the form's present resolution, with the form's font.
  void Relayout();

  // A check box: its window is widened to the right where the caption in the scaled font needs
  // more than the layout's width scaled (fonts do not grow exactly with the resolution).
  bool FitsCaption = false;

  // The notifications the form passes on: a command (BN_CLICKED, ...) and a scroll step.
  void (*OnCommand)(void* Control, WORD Code) = nullptr;
  void (*OnScroll)(void* Control, WORD Code) = nullptr;
  void* Control = nullptr;

  static TControlPeer* FromHandle(HWND Window);
  // The control a notification's LPARAM names, if it is one of ours.
  static TControlPeer* Sender(LPARAM LParam);

 private:
  // A check box's box, gap and caption in the form's font.
  int CaptionWidth() const;

  TFormPeer& FForm;
  HWND FHandle;
  RECT FBounds{};  // left, top, right, bottom in the layout's pixels
};

}  // namespace cube
