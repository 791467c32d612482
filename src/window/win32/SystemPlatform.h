// The window layer's platform over the Windows API and its common controls (version 6). Its
// operations are defined in the files of the things they make or show (NativeForm.cpp,
// TrackBar.cpp, Timer.cpp, OpenPictureDialog.cpp, ...).
#pragma once

#include <string>

#include "window/Platform.h"

namespace cube {

class TWin32Platform final : public TPlatform {
 public:
  bool Start(const TPlatformStart& Start) override;
  void Run() override;
  void Quit() override;
  void Stop() override {}

  std::unique_ptr<TNativeForm> MakeForm(TForm& Form) override;
  std::unique_ptr<TNativeTrackBar> MakeTrackBar(TTrackBar& TrackBar, TNativeForm& On) override;
  std::unique_ptr<TNativeCheckBox> MakeCheckBox(TCheckBox& Box, TNativeForm& On) override;
  std::unique_ptr<TNativeButton> MakeButton(TButton& Button, TNativeForm& On) override;
  std::unique_ptr<TNativeLabel> MakeLabel(TLabel& Label, TNativeForm& On) override;
  std::unique_ptr<TNativeTimer> MakeTimer(TTimer& Timer) override;
  std::unique_ptr<TNativeBusyCursor> ShowBusyCursor(TNativeForm& Over) override;

  TOpenDialogAnswer ShowOpenDialog(const TOpenDialogRequest& Request) override;
  void ShowErrorBox(const std::string& Title, const std::string& Message,
                    TNativeForm* Owner) override;

  bool ReadWorkArea(TRect& Area) override;
  std::string DecimalSeparator() override;
};

}  // namespace cube
