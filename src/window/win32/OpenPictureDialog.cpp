// The system's classic open dialog, with a preview box of our own beside its controls: a child
// dialog from a template built in memory (no resource script) whose hook hands each selection to
// the window layer's preview and draws what it read.
//
// A file name typed into the dialog and confirmed is taken by the system's code into buffers of
// MAX_PATH characters (Wine's overruns them and ends the program with a page fault): a name that
// would not fit is taken here before the system sees it, and handed to the loader, which opens
// long paths.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "os/win32/WideText.h"
#include "window/PicturePreview.h"
#include "window/win32/NativeForm.h"
#include "window/win32/SystemPlatform.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

namespace cube {

namespace {

// Long enough for any path the long-path-aware calls take.
constexpr size_t kPathCapacity = 32768;

// The preview box's place in the child dialog, in dialog units, right of the system's controls.
constexpr short kBoxLeft = 4, kBoxTop = 14, kBoxWidth = 112, kBoxHeight = 104;
constexpr WORD kBoxId = 1000;
constexpr UINT kPreviewReady = WM_APP + 1;
constexpr UINT_PTR kReadingTimer = 1;
constexpr UINT_PTR kOpenSubclass = 1;

// The system's filter: description and patterns, each ended by a null, the list by another.
std::wstring SystemFilter(const std::vector<std::pair<std::string, std::string>>& Filter) {
  std::wstring filter;
  for (const auto& [description, patterns] : Filter) {
    filter += WideText(description);
    filter += L'\0';
    filter += WideText(patterns);
    filter += L'\0';
  }
  filter += L'\0';
  return filter;
}

// A dialog template in memory: the child dialog with the marker of where the system's controls
// go (stc32) and the owner-drawn preview box right of it. Words, items aligned to double words.
class TChildTemplate {
 public:
  TChildTemplate() {
    Dword(WS_CHILD | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL | DS_SETFONT);
    Dword(0);
    Word(2);  // items
    Rect(0, 0, kBoxLeft + kBoxWidth + 4, kBoxTop + kBoxHeight + 4);
    Word(0);  // no menu
    Word(0);  // the standard class
    Word(0);  // no title
    Word(8);
    Text(L"MS Shell Dlg");
    // Where the system's controls are laid out: a rectangle of no width down the whole left
    // side, so that the box, right of it and not below it, moves right of them and no lower.
    Item(WS_CHILD, 0, 0, 0, kBoxTop + kBoxHeight + 4, stc32);
    Item(WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight, kBoxId);
  }
  // A block of fixed memory, as the dialog takes a template by its handle.
  HGLOBAL Handle() {
    if (FHandle == nullptr) {
      FHandle = GlobalAlloc(GMEM_FIXED, FWords.size() * sizeof(WORD));
      if (FHandle != nullptr)
        std::copy(FWords.begin(), FWords.end(), static_cast<WORD*>(FHandle));
    }
    return FHandle;
  }
  ~TChildTemplate() {
    if (FHandle != nullptr)
      GlobalFree(FHandle);
  }

 private:
  void Word(WORD W) { FWords.push_back(W); }
  void Dword(DWORD D) {
    Word(WORD(D & 0xFFFF));
    Word(WORD(D >> 16));
  }
  void Rect(short X, short Y, short Cx, short Cy) {
    for (short v : {X, Y, Cx, Cy})
      Word(WORD(v));
  }
  void Text(const wchar_t* T) {
    for (; *T != 0; ++T)
      Word(WORD(*T));
    Word(0);
  }
  void Item(DWORD Style, short X, short Y, short Cx, short Cy, WORD Id) {
    if (FWords.size() % 2 != 0)
      Word(0);
    Dword(Style);
    Dword(0);
    Rect(X, Y, Cx, Cy);
    Word(Id);
    Word(0xFFFF);  // a predefined class: static
    Word(0x0082);
    Word(0);  // no text
    Word(0);  // no creation data
  }

  std::vector<WORD> FWords;
  HGLOBAL FHandle = nullptr;
};

// What one showing of the dialog keeps: the preview, what its box shows, and a name typed too
// long for the system's code.
struct TDialogState {
  std::unique_ptr<TPicturePreview> Preview;
  std::optional<TBmpPreview> Picture;  // nothing: Text is shown
  const char* Text = kNoPicture;
  std::optional<std::wstring> LongName;
};

HWND Box(HWND Child) {
  return GetDlgItem(Child, kBoxId);
}

// The box's inside, within its sunken edge, in screen pixels.
RECT Inside(HWND Child) {
  RECT r{};
  GetClientRect(Box(Child), &r);
  InflateRect(&r, -2, -2);
  return r;
}

void Redraw(HWND Child) {
  InvalidateRect(Box(Child), nullptr, TRUE);
}

void Show(HWND Child, TDialogState& State, TBmpPreview Picture) {
  if (Picture.Width > 0) {
    State.Picture = std::move(Picture);
  } else {
    State.Picture.reset();
    State.Text = kNoPicture;
  }
  Redraw(Child);
}

void Draw(const DRAWITEMSTRUCT& Item, const TDialogState& State) {
  RECT r = Item.rcItem;
  FillRect(Item.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(Item.hDC, &r, EDGE_SUNKEN, BF_RECT);
  InflateRect(&r, -2, -2);
  if (State.Picture) {
    // Pixel for pixel: the picture was read for this box's screen pixels.
    const TBmpPreview& p = *State.Picture;
    ::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = p.Width;
    info.bmiHeader.biHeight = -p.Height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = ::DWORD(BI_RGB);
    const int x = r.left + (r.right - r.left - p.Width) / 2;
    const int y = r.top + (r.bottom - r.top - p.Height) / 2;
    ::SetDIBitsToDevice(Item.hDC, x, y, ::DWORD(p.Width), ::DWORD(p.Height), 0, 0, 0,
                        ::UINT(p.Height), p.Pixels.data(), &info, DIB_RGB_COLORS);
    return;
  }
  const std::wstring text = WideText(State.Text);
  SetBkMode(Item.hDC, TRANSPARENT);
  SetTextColor(Item.hDC, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(
      Item.hDC, reinterpret_cast<HFONT>(SendMessageW(GetParent(Item.hwndItem), WM_GETFONT, 0, 0)));
  DrawTextW(Item.hDC, text.c_str(), int(text.size()), &r,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(Item.hDC, old);
}

std::wstring WindowText(HWND Window) {
  std::wstring text(size_t(std::max(GetWindowTextLengthW(Window), 0)) + 1, L'\0');
  text.resize(size_t(std::max(GetWindowTextW(Window, text.data(), int(text.size())), 0)));
  return text;
}

bool IsAbsolute(const std::wstring& Name) {
  return (Name.size() >= 3 && Name[1] == L':' && (Name[2] == L'\\' || Name[2] == L'/')) ||
         Name.rfind(L"\\\\", 0) == 0;
}

// The name in the file-name box, with the dialog's folder before it when it is relative, when
// together they are longer than the system's dialog code takes; nothing otherwise.
std::optional<std::wstring> TooLongForTheSystem(HWND Dialog) {
  HWND nameBox = GetDlgItem(Dialog, cmb13);
  if (nameBox == nullptr)
    nameBox = GetDlgItem(Dialog, edt1);
  if (nameBox == nullptr)
    return std::nullopt;
  std::wstring name = WindowText(nameBox);
  // A name in quotes is one name, as the system reads it.
  if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"')
    name = name.substr(1, name.size() - 2);
  if (name.empty())
    return std::nullopt;
  if (!IsAbsolute(name)) {
    std::vector<wchar_t> folder(kPathCapacity, L'\0');
    if (SendMessageW(Dialog, CDM_GETFOLDERPATH, WPARAM(folder.size()), LPARAM(folder.data())) <= 0)
      return std::nullopt;
    std::wstring full(folder.data());
    if (!full.empty() && full.back() != L'\\')
      full += L'\\';
    name = full + name;
  }
  // The system's buffers hold MAX_PATH characters with the ending null.
  if (name.size() < MAX_PATH)
    return std::nullopt;
  return name;
}

// Sees "Open" (the button, or Enter in the name box) before the system's dialog does.
LRESULT CALLBACK OpenCommand(HWND Dialog, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR,
                             DWORD_PTR Data) {
  if (Message == WM_COMMAND && LOWORD(WParam) == IDOK) {
    if (std::optional<std::wstring> name = TooLongForTheSystem(Dialog)) {
      reinterpret_cast<TDialogState*>(Data)->LongName = std::move(name);
      // Closed as a cancel, which the system's code does without reading the name.
      PostMessageW(Dialog, WM_COMMAND, IDCANCEL, 0);
      return 0;
    }
  }
  return DefSubclassProc(Dialog, Message, WParam, LParam);
}

void Selected(HWND Child, TDialogState& State) {
  std::vector<wchar_t> path(kPathCapacity, L'\0');
  const LRESULT length =
      SendMessageW(GetParent(Child), CDM_GETFILEPATH, WPARAM(path.size()), LPARAM(path.data()));
  const RECT inside = Inside(Child);
  State.Preview->Select(length > 0 ? Utf8Text(std::wstring(path.data())) : std::string(),
                        inside.right - inside.left, inside.bottom - inside.top);
  if (std::optional<TBmpPreview> picture = State.Preview->TakeResult()) {
    Show(Child, State, std::move(*picture));
    return;
  }
  // The last picture stays a moment: most files are read before anyone could see a notice.
  SetTimer(Child, kReadingTimer, kReadingNoticeMs, nullptr);
}

// The dialog, made wider by the box, kept inside the work area of its screen: the system places
// it for its own controls alone.
void KeepOnScreen(HWND Dialog) {
  RECT r{};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetWindowRect(Dialog, &r) ||
      !GetMonitorInfoW(MonitorFromWindow(Dialog, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return;
  }
  const RECT& work = monitor.rcWork;
  const int dx = std::max(std::min(work.right - r.right, 0L), work.left - r.left);
  const int dy = std::max(std::min(work.bottom - r.bottom, 0L), work.top - r.top);
  if (dx != 0 || dy != 0)
    SetWindowPos(Dialog, nullptr, r.left + dx, r.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT_PTR CALLBACK ChildHook(HWND Child, UINT Message, WPARAM WParam, LPARAM LParam) {
  auto* state = reinterpret_cast<TDialogState*>(GetWindowLongPtrW(Child, DWLP_USER));
  switch (Message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<TDialogState*>(reinterpret_cast<OPENFILENAMEW*>(LParam)->lCustData);
      SetWindowLongPtrW(Child, DWLP_USER, LONG_PTR(state));
      state->Preview =
          std::make_unique<TPicturePreview>([Child] { PostMessageW(Child, kPreviewReady, 0, 0); });
      SetWindowSubclass(GetParent(Child), OpenCommand, kOpenSubclass, DWORD_PTR(state));
      return TRUE;
    }
    case WM_NOTIFY:
      if (state == nullptr)
        return 0;
      if (reinterpret_cast<NMHDR*>(LParam)->code == CDN_INITDONE)
        KeepOnScreen(GetParent(Child));
      else if (reinterpret_cast<NMHDR*>(LParam)->code == CDN_SELCHANGE)
        Selected(Child, *state);
      return 0;
    case kPreviewReady:
      if (state != nullptr && state->Preview)
        if (std::optional<TBmpPreview> picture = state->Preview->TakeResult())
          Show(Child, *state, std::move(*picture));
      return TRUE;
    case WM_TIMER:
      if (WParam == kReadingTimer && state != nullptr) {
        KillTimer(Child, kReadingTimer);
        if (state->Preview && state->Preview->Reading()) {
          state->Picture.reset();
          state->Text = kReadingPicture;
          Redraw(Child);
        }
      }
      return TRUE;
    case WM_DRAWITEM:
      if (state != nullptr && WParam == kBoxId) {
        Draw(*reinterpret_cast<DRAWITEMSTRUCT*>(LParam), *state);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      if (state != nullptr) {
        // Before the window goes: no notice is posted to it after this.
        state->Preview.reset();
        RemoveWindowSubclass(GetParent(Child), OpenCommand, kOpenSubclass);
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

TOpenDialogAnswer TWin32Platform::ShowOpenDialog(const TOpenDialogRequest& Request) {
  const std::wstring filter = SystemFilter(Request.Filter);
  std::vector<wchar_t> file(kPathCapacity, L'\0');
  std::wstring selected = WideText(Request.Selected);
  std::wstring start = WideText(Request.StartFolder);
  // The system's dialog code takes only paths of fewer than MAX_PATH characters (a longer one
  // ends the program under Wine): after a long path it starts in the nearest folder above that
  // fits, with nothing selected.
  if (start.size() + 1 + selected.size() >= MAX_PATH)
    selected.clear();
  while (start.size() >= MAX_PATH) {
    const size_t separator = start.find_last_of(L"\\/");
    start = separator == std::wstring::npos ? std::wstring() : start.substr(0, separator);
  }
  if (selected.size() < file.size())
    std::copy(selected.begin(), selected.end(), file.begin());
  TChildTemplate child;
  TDialogState state;

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  if (Request.Owner != nullptr)
    dialog.hwndOwner = static_cast<TWin32Form*>(Request.Owner)->Handle();
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = DWORD(file.size());
  dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 OFN_NOCHANGEDIR | OFN_ENABLESIZING | OFN_LONGNAMES;
  dialog.lCustData = LPARAM(&state);
  dialog.lpfnHook = ChildHook;
  if (HGLOBAL handle = child.Handle()) {
    dialog.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE;
    dialog.hInstance = static_cast<HINSTANCE>(handle);
  }
  TOpenDialogAnswer answer;
  if (GetOpenFileNameW(&dialog) != FALSE)
    answer.Chosen = Utf8Text(std::wstring(file.data()));
  else if (state.LongName)
    answer.Chosen = Utf8Text(*state.LongName);
  return answer;
}

}  // namespace cube
