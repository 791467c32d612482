#include "window/Application.h"

#include "os/win32/WideText.h"
#include "window/Form.h"
#include "window/win32/FormPeer.h"

#include <commctrl.h>

namespace cube {

class TApplicationPeer {};

}  // namespace cube

namespace {

// Tab and Shift+Tab move the focus along the form's own chain; everything else goes to the
// window it was meant for.
bool TakenAsTab(const MSG& Message) {
  if (Message.message != WM_KEYDOWN || Message.wParam != VK_TAB || Message.hwnd == nullptr)
    return false;
  cube::TFormPeer* form = cube::TFormPeer::FromHandle(GetAncestor(Message.hwnd, GA_ROOT));
  return form != nullptr && form->TabKey(Message.hwnd, GetKeyState(VK_SHIFT) < 0);
}

}  // namespace

bool TApplication::Initialize(int argc, char** argv) {
  if (FPeer)
    return true;
  TakeProgramName(argc, argv);
  // The manifest asks for the same; where the system already made the program per-monitor
  // aware (Wine does at start), asking again fails, which changes nothing.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  FPeer = new cube::TApplicationPeer;
  return true;
}

int TApplication::Run() {
  if (!FPeer || !FMainForm)
    return 1;
  FMainForm->Show();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (TakenAsTab(message))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DestroyComponents();
  delete FPeer;
  FPeer = nullptr;
  return 0;
}

void TApplication::ShowException(const std::string& Message) {
  // The box belongs to the window the user is working in (a dialog the program has open, else
  // the active or the main form): owned, it stands above that window, also above one that
  // stays on top, and takes the input while it is open.
  HWND owner = GetActiveWindow();
  if (owner == nullptr && FMainForm != nullptr && FMainForm->Visible())
    owner = FMainForm->Peer().Handle();
  MessageBoxW(owner, cube::WideText(Message).c_str(), cube::WideText(Title).c_str(),
              MB_OK | MB_ICONERROR);
}
