/*
 * Builds the Windows label as a left-aligned STATIC child that shows & literally. Caption reads
 * the window text back as UTF-8. With AutoSize, SetBounds measures the caption in the form's font,
 * rescaled to 96 dpi, before passing the bounds to TControl.
 */
#include "platform/window/Label.h"

#include "platform/win32/FormPeer.h"
#include "platform/win32/WideText.h"
#include "platform/window/Form.h"

TLabel::TLabel(TForm* AOwner, const std::string& Caption)
    : TControl(AOwner, std::make_unique<cube::TControlPeer>(*AOwner, L"STATIC",
                                                            SS_LEFT | SS_NOPREFIX, Caption)) {}

std::string TLabel::Caption() const {
  wchar_t text[256] = {};
  // At most 255 characters plus the null are read back.
  GetWindowTextW(Peer().Handle(), text, 256);
  return cube::Utf8Text(text);
}

void TLabel::SetBounds(int Left, int Top, int Width, int Height) {
  if (AutoSize) {
    // The caption's extent in the form's font at 96 dpi, so that no letter is cut.
    cube::TFormPeer& form = Peer().Form();
    const std::wstring caption = cube::WideText(Caption());
    ::HDC dc = GetDC(Peer().Handle());
    // An 11-pixel sans-serif font, kept only when the form's font cannot be read.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, nullptr);
    LOGFONTW formFont{};
    if (GetObjectW(form.Font(), sizeof(formFont), &formFont) != 0) {
      ::DeleteObject(font);
      // The form's height is for its own dpi; MulDiv scales it back, e.g. -22 at 192 dpi becomes
      // -11.
      formFont.lfHeight = MulDiv(formFont.lfHeight, 96, form.Dpi());
      font = CreateFontIndirectW(&formFont);
    }
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The old font goes back in first, as a font still selected into a DC must not be deleted.
    SelectObject(dc, old);
    ::DeleteObject(font);
    ReleaseDC(Peer().Handle(), dc);
    // tmOverhang adds what some synthesized fonts draw past the extent.
    Width = extent.cx + metrics.tmOverhang;
    Height = metrics.tmHeight;
  }
  TControl::SetBounds(Left, Top, Width, Height);
}
