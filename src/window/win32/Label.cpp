#include "window/Label.h"

#include "os/win32/WideText.h"
#include "window/Form.h"
#include "window/win32/FormPeer.h"

TLabel::TLabel(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner, std::make_unique<cube::TControlPeer>(*AOwner, L"STATIC",
                                                            SS_LEFT | SS_NOPREFIX, Caption)) {}

std::string TLabel::Caption() const {
  wchar_t text[256] = {};
  GetWindowTextW(Peer().Handle(), text, 256);
  return cube::Utf8Text(text);
}

void TLabel::SetBounds(int Left, int Top, int Width, int Height) {
  if (AutoSize) {
    // The caption's extent in the form's font at 96 dpi, so that no letter is cut.
    const std::wstring caption = cube::WideText(Caption());
    ::HDC dc = GetDC(Peer().Handle());
    HFONT font = Peer().Form().FontAt(96);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ::DeleteObject(font);
    ReleaseDC(Peer().Handle(), dc);
    Width = extent.cx + metrics.tmOverhang;
    Height = metrics.tmHeight;
  }
  TControl::SetBounds(Left, Top, Width, Height);
}
