/*
 * TWin32Form is a form's top-level window: a class registered once, the window's own device
 * context, a background brush, a font, and the child controls placed through it. Messages reach
 * the static WindowProc, which finds the form through the pointer stored in the window's user data
 * at WM_NCCREATE; Handle turns them into the form's paint, close, placement and control events.
 * Lengths are kept in 96-dpi pixels and scaled by the window's resolution whenever a control is
 * placed, a font made or a frame put. A resolution change remakes the font, which places every
 * control again. Controls join the form when created and leave it, and its tab chain, when
 * destroyed.
 */
#include "window/win32/NativeForm.h"

#include <algorithm>

#include "os/win32/GdiBridge.h"
#include "os/win32/WideText.h"
#include "window/Form.h"

namespace cube {

namespace {

constexpr wchar_t kFormClass[] = L"SoftCubeForm";

// The icon the program's resources hold, at the size the system wants for Metric.
HICON ProgramIcon(int Width, int Height) {
  // Resource number 1 of the program's own module, loaded at exactly the width and height asked
  // for.
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                       Width, Height, LR_DEFAULTCOLOR));
}

void RegisterFormClass(WNDPROC Procedure) {
  // Registration happens once per process, with the procedure of the first call; later calls
  // return at once.
  static bool registered = false;
  if (registered)
    return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // A device context of its own: a frame put outside a paint gets it without setting one up.
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = ProgramIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  windowClass.hIconSm = ProgramIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kFormClass;
  RegisterClassExW(&windowClass);
  registered = true;
}

}  // namespace

// Frames put outside a paint go through the window's own context; an empty block puts nothing.
void TWindowDeviceContext::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                     const uint32_t* Pixels, int32_t RowBytes) {
  // A hidden window shows nothing.
  if (Width <= 0 || Height <= 0 || !FForm.Visible())
    return;
  FForm.PutBlock(FForm.OwnDC(), X, Y, Width, Height, Pixels, RowBytes);
}

// No visibility check here: this context exists only while Paint handles a WM_PAINT.
void TPaintDeviceContext::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                    const uint32_t* Pixels, int32_t RowBytes) {
  if (Width > 0 && Height > 0)
    FForm.PutBlock(FDc, X, Y, Width, Height, Pixels, RowBytes);
}

TWin32Form::TWin32Form(TForm& Form) : FForm(Form), FWindowDC(*this) {
  RegisterFormClass(&TWin32Form::WindowProc);
  // The form itself is the creation parameter; WindowProc stores it at WM_NCCREATE, so messages
  // sent during creation already reach this object.
  FHandle =
      CreateWindowExW(0, kFormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                      CW_USEDEFAULT, 200, 200, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (FHandle != nullptr) {
    FDpi = int(GetDpiForWindow(FHandle));
    // The class's own context, the window's for its whole life: no set-up per frame.
    FOwnDC = GetDC(FHandle);
  }
  // A failed creation or a zero resolution leaves 96, so scaling stays one to one.
  if (FDpi <= 0)
    FDpi = 96;
  // Brush and font are made even without a window, so controls always find a font to take.
  ShowColor(0xF0F0F0);
  MakeFont();
}

TWin32Form::~TWin32Form() {
  if (FHandle != nullptr) {
    // With the user data cleared, the messages DestroyWindow sends go straight to DefWindowProcW
    // and never reach this half-destroyed object.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
  }
  if (FFont != nullptr)
    ::DeleteObject(FFont);
  if (FBackground != nullptr)
    ::DeleteObject(FBackground);
}

TWin32Form* TWin32Form::FromHandle(HWND Window) {
  return reinterpret_cast<TWin32Form*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

int TWin32Form::Scaled(int Logical) const {
  // MulDiv rounds to nearest: at 144 dpi, 11 gives 16.5, which becomes 17.
  return MulDiv(Logical, FDpi, 96);
}

SIZE TWin32Form::OuterSize() const {
  RECT rect{0, 0, Scaled(FClientWidth), Scaled(FClientHeight)};
  const auto style = ::DWORD(GetWindowLongPtrW(FHandle, GWL_STYLE));
  const auto exStyle = ::DWORD(GetWindowLongPtrW(FHandle, GWL_EXSTYLE));
  // The client rectangle grows by the frame and caption that the present style takes at this
  // resolution; FALSE means no menu bar.
  AdjustWindowRectExForDpi(&rect, style, FALSE, exStyle, ::UINT(FDpi));
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void TWin32Form::ShowStyle(TFormBorderStyle Border, TFormStyle Style) {
  FBorder = Border;
  FStyle = Style;
  // Without a window the styles are only remembered.
  if (FHandle == nullptr)
    return;
  ::DWORD style = WS_OVERLAPPEDWINDOW;
  ::DWORD exStyle = 0;
  if (FBorder == bsToolWindow) {
    // A small caption with a close button only, not resizable.
    style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    exStyle = WS_EX_TOOLWINDOW;
  }
  if (FStyle == fsStayOnTop)
    exStyle |= WS_EX_TOPMOST;
  // The visible bit is kept as it is, so changing style neither shows nor hides the window.
  const LONG_PTR visible = GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_VISIBLE;
  SetWindowLongPtrW(FHandle, GWL_STYLE, LONG_PTR(style | WS_CLIPCHILDREN) | visible);
  SetWindowLongPtrW(FHandle, GWL_EXSTYLE, LONG_PTR(exStyle));
  const SIZE outer = OuterSize();
  // SWP_FRAMECHANGED makes the system take the new frame; the size is set again so the client area
  // stays the layout's under it, and the topmost state follows the style.
  SetWindowPos(FHandle, FStyle == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, outer.cx,
               outer.cy, SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWin32Form::ShowClientSize(int Width, int Height) {
  FClientWidth = Width;
  FClientHeight = Height;
  const SIZE outer = OuterSize();
  // The window is resized so its client area is the layout size scaled, keeping its place.
  SetWindowPos(FHandle, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Form::ShowColor(uint32_t Rgb) {
  if (FBackground != nullptr)
    ::DeleteObject(FBackground);
  // Rgb is 0xRRGGBB, while RGB packs red in the low byte: 0x336699 becomes red 0x33, green 0x66,
  // blue 0x99.
  FBackground = CreateSolidBrush(RGB((Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF));
  if (FHandle != nullptr)
    InvalidateRect(FHandle, nullptr, TRUE);
}

void TWin32Form::ShowFont(const std::string& Name, int Height) {
  FFontName = WideText(Name);
  FFontHeight = Height;
  MakeFont();
}

HFONT TWin32Form::FontAt(int Dpi) const {
  // A negative height asks for the character height rather than the cell: 11 at 144 dpi asks for
  // 17.
  return CreateFontW(-MulDiv(FFontHeight, Dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, FFontName.c_str());
}

// On failure the old font stays. The new one is in place before the controls are placed again,
// since Relayout sends them Font(); the old one is deleted only after no control uses it.
void TWin32Form::MakeFont() {
  HFONT font = FontAt(FDpi);
  if (font == nullptr)
    return;
  HFONT old = FFont;
  FFont = font;
  for (TWin32Control* control : FControls)
    control->Relayout();
  if (old != nullptr)
    ::DeleteObject(old);
}

void TWin32Form::AddControl(TWin32Control* Control) {
  FControls.push_back(Control);
}

void TWin32Form::RemoveControl(TWin32Control* Control) {
  std::erase(FControls, Control);
  // The window leaves the tab chain too, so TabKey never focuses a destroyed control.
  std::erase(FTabChain, Control->Handle());
}

bool TWin32Form::TabKey(HWND From, bool Backward) {
  if (FTabChain.empty())
    return false;
  auto at = std::find(FTabChain.begin(), FTabChain.end(), From);
  size_t next = 0;
  // Focus outside the chain goes to its first control, also on Shift+Tab.
  if (at != FTabChain.end()) {
    const size_t index = size_t(at - FTabChain.begin());
    // Wraps around: with three entries, backward from 0 gives (0 + 3 − 1) % 3 = 2, forward from 2
    // gives 0.
    next = Backward ? (index + FTabChain.size() - 1) % FTabChain.size()
                    : (index + 1) % FTabChain.size();
  }
  SetFocus(FTabChain[next]);
  // True whenever the chain is not empty, so the message loop drops the key.
  return true;
}

void TWin32Form::PutBlock(::HDC Dc, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                          const uint32_t* Pixels, int32_t RowBytes) const {
  if (FDpi == 96) {
    win32::SetBitsToDevice(Dc, X, Y, Width, Height, Pixels, RowBytes);
    return;
  }
  // Every frame pixel a block of whole screen pixels: the nearest one, never a blend.
  const int left = Scaled(X), top = Scaled(Y);
  win32::StretchBitsToDevice(Dc, left, top, Scaled(X + Width) - left, Scaled(Y + Height) - top,
                             Width, Height, Pixels, RowBytes);
}

void TWin32Form::ShowCaption(const std::string& Caption) {
  FCaption = Caption;
  // Every frame sets it: a hidden window's title is given to the system when it is shown.
  if (FVisible)
    SetWindowTextW(FHandle, WideText(FCaption).c_str());
}

void TWin32Form::Show(bool Centre) {
  // Centring happens only before the first show and only when asked; later shows keep the window
  // where it was.
  if (!FShown && Centre) {
    RECT area{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
      const SIZE outer = OuterSize();
      // A work area 1920 wide from 0 and a window 400 wide give x = 760.
      const int x = area.left + (area.right - area.left - outer.cx) / 2;
      const int y = area.top + (area.bottom - area.top - outer.cy) / 2;
      SetWindowPos(FHandle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  const bool first = !FShown;
  FShown = true;
  SetWindowTextW(FHandle, WideText(FCaption).c_str());
  ShowWindow(FHandle, SW_SHOW);
  // UpdateWindow paints at once, so the first frame is drawn before Show returns.
  UpdateWindow(FHandle);
  // Focus goes to the first control only on the first show.
  if (first && !FTabChain.empty())
    SetFocus(FTabChain.front());
}

void TWin32Form::Paint() {
  PAINTSTRUCT paint;
  ::HDC dc = BeginPaint(FHandle, &paint);
  // The form's colour under everything; the frame, when OnPaint presents one, over it.
  FillRect(dc, &paint.rcPaint, FBackground);
  TPaintDeviceContext painted(*this, dc);
  FForm.PaintWith(&painted);
  EndPaint(FHandle, &paint);
}

void TWin32Form::PlaceChanging(::WINDOWPOS& Place) {
  // Only x and y are copied back: the form may move the window here, not resize it.
  cube::WINDOWPOS place{Place.x, Place.y, Place.cx, Place.cy, Place.flags};
  FForm.RequestPlace(place);
  Place.x = place.x;
  Place.y = place.y;
}

void TWin32Form::DpiChanged(int Dpi, const RECT& Suggested) {
  // The resolution is stored before MakeFont so the font and every control follow it; the window
  // then takes the rectangle the system suggested.
  FDpi = Dpi;
  MakeFont();
  SetWindowPos(FHandle, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
               Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(FHandle, nullptr, TRUE);
}

LRESULT CALLBACK TWin32Form::WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  if (Message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(LParam);
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // CreateWindowExW has not yet returned, so FHandle is set here for Handle's calls during
    // creation.
    reinterpret_cast<TWin32Form*>(create->lpCreateParams)->FHandle = Window;
  }
  // Messages before WM_NCCREATE find no form and go to DefWindowProcW.
  if (TWin32Form* peer = FromHandle(Window))
    return peer->Handle(Message, WParam, LParam);
  return DefWindowProcW(Window, Message, WParam, LParam);
}

LRESULT TWin32Form::Handle(UINT Message, WPARAM WParam, LPARAM LParam) {
  switch (Message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the background itself, so the system does not paint it twice.
      return 1;  // the paint covers its whole area itself
    case WM_SHOWWINDOW:
      // Visibility is tracked, then default handling continues.
      FVisible = WParam != FALSE;
      break;
    case WM_CLOSE:
      // The window is hidden when the form agrees and never destroyed here; returning 0 keeps
      // DefWindowProcW from destroying it.
      if (FForm.CloseRequested())
        ShowWindow(FHandle, SW_HIDE);
      return 0;
    case WM_WINDOWPOSCHANGING:
      PlaceChanging(*reinterpret_cast<::WINDOWPOS*>(LParam));
      break;  // then the system's own handling lets it take effect
    case WM_COMMAND:
      // LParam holds the sending control's window; menu and accelerator commands carry 0, for
      // which Sender gives null.
      if (TWin32Control* control = TWin32Control::Sender(LParam);
          control != nullptr && control->OnCommand != nullptr) {
        control->OnCommand(HIWORD(WParam));
        return 0;
      }
      break;
    case WM_HSCROLL:
      if (TWin32Control* control = TWin32Control::Sender(LParam);
          control != nullptr && control->OnScroll != nullptr) {
        // The low word is the scroll request code.
        control->OnScroll(LOWORD(WParam));
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
    // Static and button controls draw on the form's colour; the brush returned stays the form's,
    // deleted only with the form.
    case WM_CTLCOLORBTN: {
      LOGBRUSH brush{};
      GetObjectW(FBackground, sizeof(brush), &brush);
      SetBkColor(reinterpret_cast<::HDC>(WParam), brush.lbColor);
      return reinterpret_cast<LRESULT>(FBackground);
    }
    case WM_DPICHANGED:
      // The high word is the new resolution; LParam points at the suggested window rectangle.
      DpiChanged(HIWORD(WParam), *reinterpret_cast<const RECT*>(LParam));
      return 0;
    default:
      break;
  }
  return DefWindowProcW(FHandle, Message, WParam, LParam);
}

TWin32Control::TWin32Control(TWin32Form& Form, const wchar_t* ClassName, ::DWORD Style,
                             const std::string& Caption)
    : FForm(Form) {
  // Created with no size; SetBounds places it later.
  FHandle = CreateWindowExW(0, ClassName, WideText(Caption).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Style, 0, 0, 0, 0,
                            FForm.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  if (FHandle == nullptr)
    return;
  // The user data points at the control, so FromHandle and Sender find it from its window.
  SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Creation order is stacking order: where controls overlap, the later one lies on top.
  SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FForm.Font()), FALSE);
  FForm.AddControl(this);
}

TWin32Control::~TWin32Control() {
  FForm.RemoveControl(this);
  if (FHandle != nullptr)
    DestroyWindow(FHandle);
}

TWin32Control* TWin32Control::Sender(LPARAM LParam) {
  return LParam != 0 ? FromHandle(reinterpret_cast<HWND>(LParam)) : nullptr;
}

TWin32Control* TWin32Control::FromHandle(HWND Window) {
  // Only child windows are read, so a form's user data is never taken for a control.
  if (GetParent(Window) == nullptr)
    return nullptr;
  return reinterpret_cast<TWin32Control*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

void TWin32Control::SetBounds(int Left, int Top, int Width, int Height) {
  FBounds = RECT{Left, Top, Left + Width, Top + Height};
  Relayout();
}

int TWin32Control::CaptionWidth() const {
  const int length = GetWindowTextLengthW(FHandle);
  // One extra character for the terminator GetWindowTextW writes.
  std::wstring caption(size_t(length) + 1, L'\0');
  GetWindowTextW(FHandle, caption.data(), length + 1);
  ::HDC dc = GetDC(FHandle);
  HGDIOBJ old = SelectObject(dc, FForm.Font());
  SIZE extent{};
  GetTextExtentPoint32W(dc, caption.c_str(), length, &extent);
  SelectObject(dc, old);
  ReleaseDC(FHandle, dc);
  // The box, the gap the system leaves after it, the text.
  return GetSystemMetricsForDpi(SM_CXMENUCHECK, ::UINT(FForm.Dpi())) + FForm.Scaled(4) + extent.cx;
}

void TWin32Control::Relayout() {
  if (FHandle == nullptr)
    return;
  const int left = FForm.Scaled(FBounds.left), top = FForm.Scaled(FBounds.top);
  // Scaled edges give the width, as in PutBlock, so neighbouring controls meet without gaps.
  int width = FForm.Scaled(FBounds.right) - left;
  SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FForm.Font()), FALSE);
  // A check box is widened only, never narrowed below its layout width.
  if (FitsCaption)
    width = std::max(width, CaptionWidth());
  SetWindowPos(FHandle, nullptr, left, top, width, FForm.Scaled(FBounds.bottom) - top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(FHandle, nullptr, TRUE);
}

void TWin32Form::ShowTabOrder(const std::vector<TNativeControl*>& Chain) {
  // The chain is the form's own: the controls' stacking follows their creation, not the tabs.
  FTabChain.clear();
  for (TNativeControl* control : Chain) {
    const HWND window = WindowOf(*control);
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_TABSTOP);
    FTabChain.push_back(window);
  }
}

void TWin32Form::Close() {
  // Posted, so the close runs through WM_CLOSE and CloseRequested as the title bar's close button
  // does, after the current message.
  PostMessageW(FHandle, WM_CLOSE, 0, 0);
}

HWND WindowOf(const TNativeControl& Control) {
  // A control that is not a TWin32Control makes this reference cast throw std::bad_cast.
  return dynamic_cast<const TWin32Control&>(Control).Handle();
}

}  // namespace cube
