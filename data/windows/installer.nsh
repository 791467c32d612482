; What the installer and the uninstaller of Software Cube add to the ones CPack writes
; (cmake/WindowsPackaging.cmake): they never replace or remove the program while it runs, since
; Windows keeps a running program's file and its window stays on top of their pages; the
; installer replaces an earlier install through its own uninstaller and fails when that fails;
; and Apps & features learns where the program is, its size and how to remove it silently.
;
; Defined by the including script: CUBE_UNINSTALL_KEY, the program's key under SHCTX.

!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"

; The class of the program's main window (src/window/win32/Form.cpp).
!define CUBE_WINDOW_CLASS "SoftCubeForm"

; Whether one of the programs in the folder on the stack is running: Windows lets no one open a
; running program's file for writing. Leaves 1 or 0 on the stack.
!macro CUBE_SET_IF_IN_USE file flag
  ${If} ${FileExists} "${file}"
    ClearErrors
    FileOpen $R1 "${file}" a
    ${If} ${Errors}
      StrCpy ${flag} 1
    ${Else}
      FileClose $R1
    ${EndIf}
  ${EndIf}
!macroend
!macro CUBE_IN_USE_FUNCTION un
Function ${un}CubeInUse
  Exch $R0
  Push $R1
  Push $R2
  StrCpy $R2 0
  !insertmacro CUBE_SET_IF_IN_USE "$R0\cube.exe" $R2
  !insertmacro CUBE_SET_IF_IN_USE "$R0\cube-render.exe" $R2
  StrCpy $R0 $R2
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd
!macroend

; Moves every shown window of the program into the band of topmost windows or out of it
; (HWND_TOPMOST -1, HWND_NOTOPMOST -2, on the stack): the program stays on top of every other
; window, which would hide the question about it. Asynchronous, so that a program that handles
; no messages cannot hold the installer up; nothing moves or sizes.
!macro CUBE_STACK_FUNCTION un
Function ${un}CubeStack
  Exch $R0
  Push $R1
  Push $R2
  StrCpy $R1 0
  ${Do}
    FindWindow $R1 "${CUBE_WINDOW_CLASS}" "" 0 $R1
    ${If} $R1 != 0
      System::Call "user32::IsWindowVisible(p R1) i .R2"
      ${If} $R2 != 0
        ; SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS
        System::Call "user32::SetWindowPos(p R1, p R0, i 0, i 0, i 0, i 0, i 0x4013)"
      ${EndIf}
    ${EndIf}
  ${LoopUntil} $R1 == 0
  Sleep 100
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend

; Has the programs in the folder on the stack closed before anything there is replaced or
; removed. When one runs, it asks whether to close it (a silent run closes it without asking),
; asks every window of the program to close as its close box would, and waits for the programs
; to end. Leaves 1 on the stack when none runs any more, 0 when one still does: the user said
; no, or it did not end in time.
!macro CUBE_CLOSE_FUNCTION un going_on
Function ${un}CubeClose
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  check:
  Push $R0
  Call ${un}CubeInUse
  Pop $R1
  ${If} $R1 == 0
    StrCpy $R0 1
    Goto done
  ${EndIf}
  ${IfNot} ${Silent}
    Push -2
    Call ${un}CubeStack
  ${EndIf}
  MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION|MB_TOPMOST|MB_SETFOREGROUND \
    "Software Cube is running.$\n$\nSelect OK to close it and go on with ${going_on}, or Cancel \
to leave it running and stop." /SD IDOK IDOK close
  Push -1
  Call ${un}CubeStack
  StrCpy $R0 0
  Goto done
  close:
  ; Every window of the program is asked again each second, for a program still starting up.
  ${For} $R2 0 49
    IntOp $R3 $R2 % 5
    ${If} $R3 == 0
      StrCpy $R1 0
      ${Do}
        FindWindow $R1 "${CUBE_WINDOW_CLASS}" "" 0 $R1
        ${If} $R1 != 0
          SendMessage $R1 ${WM_CLOSE} 0 0 /TIMEOUT=100
        ${EndIf}
      ${LoopUntil} $R1 == 0
    ${EndIf}
    ; A closed window ends its program at once; ten seconds are plenty.
    Sleep 200
    Push $R0
    Call ${un}CubeInUse
    Pop $R1
    ${IfThen} $R1 == 0 ${|} Goto check ${|}
  ${Next}
  MessageBox MB_RETRYCANCEL|MB_ICONSTOP|MB_TOPMOST|MB_SETFOREGROUND \
    "Software Cube is still running and could not be closed.$\n$\nClose it, then select Retry; \
or select Cancel to stop." /SD IDCANCEL IDRETRY check
  StrCpy $R0 0
  done:
  Pop $R3
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd
!macroend

!insertmacro CUBE_IN_USE_FUNCTION ""
!insertmacro CUBE_IN_USE_FUNCTION "un."
!insertmacro CUBE_STACK_FUNCTION ""
!insertmacro CUBE_STACK_FUNCTION "un."
!insertmacro CUBE_CLOSE_FUNCTION "" "the installation"
!insertmacro CUBE_CLOSE_FUNCTION "un." "the uninstall"

; The folder of an earlier install, from its Apps & features entry; empty when there is none.
; Entries of installers before InstallLocation have the uninstaller's quoted path alone.
Function CubeInstalledFolder
  Push $R0
  ReadRegStr $R0 SHCTX "${CUBE_UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == ""
    ReadRegStr $R0 SHCTX "${CUBE_UNINSTALL_KEY}" "UninstallString"
    ${If} $R0 != ""
      StrCpy $R0 $R0 "" 1                    ; the opening quote
      StrCpy $R0 $R0 -15                     ; \Uninstall.exe and the closing quote
    ${EndIf}
  ${EndIf}
  Exch $R0
FunctionEnd

; Before the installer's pages: a running program would cover them.
Function CubeGuiInit
  Call CubeInstalledFolder
  Pop $0
  ${If} $0 == ""
    StrCpy $0 $INSTDIR
  ${EndIf}
  Push $0
  Call CubeClose
  Pop $0
  ${If} $0 != 1
    SetErrorLevel 1  ; the user's choice
    Quit
  ${EndIf}
FunctionEnd

Function un.CubeGuiInit
  Push $INSTDIR
  Call un.CubeClose
  Pop $0
  ${If} $0 != 1
    SetErrorLevel 1
    Quit
  ${EndIf}
FunctionEnd
!define MUI_CUSTOMFUNCTION_GUIINIT CubeGuiInit
!define MUI_CUSTOMFUNCTION_UNGUIINIT un.CubeGuiInit

; First in the installer's work, before any file is written: the programs, where an earlier
; install has them and where this one puts them, are closed, and the earlier install is removed
; by its own uninstaller. Anything that fails stops the installer with nothing changed.
Function CubeReplaceInstalled
  Call CubeInstalledFolder
  Pop $R0
  ${If} $R0 != ""
    Push $R0
    Call CubeClose
    Pop $R1
    ${If} $R1 != 1
      SetErrorLevel 2
      Abort "Software Cube is running: nothing was installed."
    ${EndIf}
  ${EndIf}
  Push $INSTDIR
  Call CubeClose
  Pop $R1
  ${If} $R1 != 1
    SetErrorLevel 2
    Abort "Software Cube is running: nothing was installed."
  ${EndIf}
  ${If} $R0 != ""
  ${AndIf} ${FileExists} "$R0\Uninstall.exe"
    DetailPrint "Removing the installed Software Cube from $R0"
    ; In place (_?=), so that the uninstaller's end is the end of its work.
    ExecWait '"$R0\Uninstall.exe" /S _?=$R0' $R1
    ${If} $R1 != 0
      SetErrorLevel 2
      Abort "The installed Software Cube could not be removed (its uninstaller ended with $R1)."
    ${EndIf}
    Delete "$R0\Uninstall.exe"
    RMDir "$R0"
    SetOutPath "$INSTDIR"  ; made again, should it have been the folder just emptied
  ${EndIf}
FunctionEnd

; Last in the installer's work: what Apps & features shows and uses besides CPack's entries.
Function CubeRegisterInstall
  WriteRegStr SHCTX "${CUBE_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${CUBE_UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  ; In kilobytes.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${CUBE_UNINSTALL_KEY}" "EstimatedSize" $0
FunctionEnd

; First in the uninstaller's work, before anything is removed: never an uninstall that reports
; success with the program left behind, nor one that removes the Apps & features entry that
; would remove the rest.
Function un.CubeBeforeRemoving
  Push $INSTDIR
  Call un.CubeClose
  Pop $0
  ${If} $0 != 1
    SetErrorLevel 2
    Abort "Software Cube is running: nothing was removed."
  ${EndIf}
FunctionEnd
