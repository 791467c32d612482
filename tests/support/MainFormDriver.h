// Drives the program's main window from inside, where no outside tool can (Wayland): the event
// loop run until a condition holds, the form made and shown, a texture opened through the real
// handler. For the programs that spin the window on any display.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>

#include "app/Unit1.h"
#include "window/Application.h"
#include "window/qt/Widgets.h"

namespace cube {

// Runs the event loop, asleep between events as the program's own is, until Done() holds
// (asked every PollMs) or Seconds have passed; says whether it holds.
inline bool RunEventsUntil(const std::function<bool()>& Done, double Seconds, int PollMs = 20) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (Done())
      loop.quit();
  });
  poll.start(PollMs);
  QTimer::singleShot(int(Seconds * 1000), &loop, &QEventLoop::quit);
  if (!Done())
    loop.exec();
  return Done();
}

// Makes Form1 and shows it; false when it could not be made or was not on screen within 10 s.
inline bool ShowMainForm() {
  Application->CreateForm(Form1);
  if (Form1 == nullptr)
    return false;
  Form1->Show();
  return RunEventsUntil(
      [] {
        const QWindow* window = WidgetOf(*Form1)->windowHandle();
        return window != nullptr && window->isExposed();
      },
      10);
}

// Opens Texture through "Open image" as if the user had chosen it, then checks "Textured".
inline void OpenTexture(const std::string& Texture) {
  TOpenPictureDialog::ExecuteHook = [&](TOpenPictureDialog&) -> std::optional<std::string> {
    return Texture;
  };
  Form1->Open1->Click();
  TOpenPictureDialog::ExecuteHook = nullptr;
  Form1->TexEn->Click();
}

}  // namespace cube
