/*
 * Shows a TLabel's caption in a static text window and measures that caption at 96 dpi, so the
 * layout can size the label in its own pixels whatever the screen's resolution.
 */
#include "window/Label.h"

#include "os/win32/WideText.h"
#include "window/win32/NativeControls.h"

namespace cube {

TWin32Label::TWin32Label(TLabel& Owner, TWin32Form& Form)
    : TWin32Control(Form, L"STATIC", SS_LEFT | SS_NOPREFIX, Owner.Caption()) {}

std::pair<int, int> TWin32Label::CaptionExtent() const {
  // The caption's extent in the form's font at 96 dpi: the layout's pixels.
  const int length = GetWindowTextLengthW(Handle());
  // One extra character for the terminating null GetWindowTextW writes, cut off again below.
  std::wstring caption(size_t(length) + 1, L'\0');
  GetWindowTextW(Handle(), caption.data(), length + 1);
  caption.resize(size_t(length));
  ::HDC dc = GetDC(Handle());
  HFONT font = Form().FontAt(96);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &extent);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ::DeleteObject(font);
  ReleaseDC(Handle(), dc);
  // The overhang is added so text that leans past its advance, such as a synthesized italic, is
  // not clipped.
  return {extent.cx + metrics.tmOverhang, metrics.tmHeight};
}

}  // namespace cube
