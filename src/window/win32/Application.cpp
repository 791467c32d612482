#include "os/win32/WideText.h"
#include "window/win32/NativeForm.h"
#include "window/win32/SystemPlatform.h"

#include <commctrl.h>

#include <cstdio>

namespace cube {

namespace {

// Tab and Shift+Tab move the focus along the form's own chain; everything else goes to the
// window it was meant for.
bool TakenAsTab(const MSG& Message) {
  if (Message.message != WM_KEYDOWN || Message.wParam != VK_TAB || Message.hwnd == nullptr)
    return false;
  TWin32Form* form = TWin32Form::FromHandle(GetAncestor(Message.hwnd, GA_ROOT));
  return form != nullptr && form->TabKey(Message.hwnd, GetKeyState(VK_SHIFT) < 0);
}

}  // namespace

bool TWin32Platform::Start(const TPlatformStart& Start) {
  // The manifest asks for the same; where the system already made the program per-monitor
  // aware (Wine does at start), asking again fails, which changes nothing.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // Where the system has no window system to give (a service, a container), no window can be
  // made: said at once, as on a Linux machine with no display, rather than a loop waiting for
  // messages no window will ever get.
  const HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  if (probe == nullptr) {
    std::fprintf(stderr, "%s: no display could be opened: the system makes no windows here.\n",
                 Start.ProgramName.c_str());
    return false;
  }
  DestroyWindow(probe);
  return true;
}

void TWin32Platform::Run() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (TakenAsTab(message))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void TWin32Platform::Quit() {
  PostQuitMessage(0);
}

void TWin32Platform::ShowErrorBox(const std::string& Title, const std::string& Message,
                                  TNativeForm* Owner) {
  // The box belongs to the window the user is working in (a dialog the program has open, else
  // the active or the main form): owned, it stands above that window, also above one that
  // stays on top, and takes the input while it is open.
  HWND owner = GetActiveWindow();
  if (owner == nullptr && Owner != nullptr)
    owner = static_cast<TWin32Form*>(Owner)->Handle();
  MessageBoxW(owner, WideText(Message).c_str(), WideText(Title).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace cube
