; The KORVANE installer (makensis, called by windows/windows.cmake with VERSION,
; VERSION_QUAD, STAGE (the portable copy's folder), ICON, OUTFILE and MARKER).
; It installs the portable copy's files plus the marker that tells the game it is
; installed, so it keeps the player's files in %APPDATA%\KORVANE. The uninstaller
; removes what was installed; the player's files stay unless the player asks.
;
; For me only: %LOCALAPPDATA%\Programs\KORVANE, the user's own Start menu and
; registry, no administrator rights. For everyone: Program Files, the common Start
; menu, HKLM; the installer asks for administrator rights (a second copy of itself,
; elevated) only when that is chosen. Silently (/S) it installs for everyone when
; /AllUsers is given, for the current user when /CurrentUser is; with neither, the
; way an earlier install was made, else for everyone when it runs with administrator
; rights and for the current user otherwise.
; A 64-bit installer, like the game: it also runs where wine has no 32-bit side.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"

!define APP "KORVANE"
!define PUBLISHER "The KORVANE developers"
!define COPYRIGHT "Copyright (C) 2026 The KORVANE developers"
!define APP_KEY "Software\${APP}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "${APP}"
BrandingText "${APP} ${VERSION}"
SpaceTexts none
OutFile "${OUTFILE}"
RequestExecutionLevel user
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "FileDescription" "${APP} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

Var ForEveryone   ; 1: for everyone, 0: for me only
Var ModeGiven     ; 1: /AllUsers or /CurrentUser on the command line
Var IsAdmin       ; 1: running with administrator rights
Var PlayerFolder  ; the player's files: %APPDATA%\KORVANE of the user running this
Var DefaultDir    ; the folder the mode chose, which the next choice may change
Var RadioMe
Var RadioEveryone

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\korvane.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunGame)"
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "$(SavesStay)"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString RunGame ${LANG_ENGLISH} "Run ${APP}"
LangString RunGame ${LANG_JAPANESE} "${APP} を起動する"
LangString ModeTitle ${LANG_ENGLISH} "Choose users"
LangString ModeTitle ${LANG_JAPANESE} "インストールの種類"
LangString ModeText ${LANG_ENGLISH} "Install ${APP} for whom?"
LangString ModeText ${LANG_JAPANESE} "${APP} をどのユーザー用にインストールしますか？"
LangString ModeMe ${LANG_ENGLISH} "For me only (no administrator rights; in %LOCALAPPDATA%\Programs)"
LangString ModeMe ${LANG_JAPANESE} "自分だけ（管理者の権限は不要。%LOCALAPPDATA%\Programs に入ります）"
LangString ModeEveryone ${LANG_ENGLISH} "For everyone on this computer (needs administrator rights; in Program Files)"
LangString ModeEveryone ${LANG_JAPANESE} "このコンピューターのすべてのユーザー（管理者の権限が必要。Program Files に入ります）"
LangString SavesStay ${LANG_ENGLISH} "Your saves, screenshots and settings stay in %APPDATA%\KORVANE ($PlayerFolder). Tick the box below to remove them too."
LangString SavesStay ${LANG_JAPANESE} "セーブ、スクリーンショット、設定は %APPDATA%\KORVANE（$PlayerFolder）に残ります。それも消すときは下のチェックを入れてください。"
LangString GameSection ${LANG_ENGLISH} "${APP} (the game)"
LangString GameSection ${LANG_JAPANESE} "${APP}（ゲーム本体）"
LangString SavesSection ${LANG_ENGLISH} "My saves, screenshots and settings"
LangString SavesSection ${LANG_JAPANESE} "自分のセーブ・スクリーンショット・設定"

; The files of the portable copy; the uninstaller removes these names only.
!macro GAME_FILES DO
  !insertmacro ${DO} "korvane.exe"
  !insertmacro ${DO} "korvane-sim.exe"
  !insertmacro ${DO} "korvane-pet.exe"
  !insertmacro ${DO} "data.pet"
  !insertmacro ${DO} "ipag.ttf"
  !insertmacro ${DO} "README.txt"
!macroend
!macro PUT NAME
  File "${STAGE}\${NAME}"
!macroend
!macro TAKE NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; Reads /AllUsers and /CurrentUser into ForEveryone and ModeGiven; ModeGiven stays
; 0 without them.
!macro READ_MODE_OPTIONS UN
  ${${UN}GetParameters} $R0
  ClearErrors
  ${${UN}GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    StrCpy $ForEveryone 1
    StrCpy $ModeGiven 1
  ${EndIf}
  ClearErrors
  ${${UN}GetOptions} $R0 "/CurrentUser" $R1
  ${IfNot} ${Errors}
    StrCpy $ForEveryone 0
    StrCpy $ModeGiven 1
  ${EndIf}
!macroend

!macro FIND_RIGHTS
  UserInfo::GetAccountType
  Pop $R0
  StrCpy $IsAdmin 0
  ${If} $R0 == "Admin"
    StrCpy $IsAdmin 1
  ${EndIf}
!macroend

; For everyone without administrator rights: the same program again, elevated,
; with the same command line and the choice made; this copy ends.
!macro ELEVATE_OR_GO_ON
  ${If} $ForEveryone == 1
  ${AndIf} $IsAdmin == 0
    ${GetParameters} $R0
    ExecShellWait "runas" "$EXEPATH" "$R0 /AllUsers"
    Quit
  ${EndIf}
!macroend

Function UseMode
  ${If} $ForEveryone == 1
    SetShellVarContext all
    StrCpy $R2 "$PROGRAMFILES64\${APP}"
  ${Else}
    SetShellVarContext current
    StrCpy $R2 "$LOCALAPPDATA\Programs\${APP}"
  ${EndIf}
  ; A folder given with /D= or on the directory page is the player's.
  ${If} $INSTDIR == ""
  ${OrIf} $INSTDIR == $DefaultDir
    StrCpy $INSTDIR $R2
    StrCpy $DefaultDir $R2
  ${EndIf}
FunctionEnd

Function .onInit
  SetRegView 64
  !insertmacro FIND_RIGHTS
  StrCpy $ModeGiven 0
  ; An earlier install: the same way again.
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "UninstallString"
  ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "UninstallString"
  ${If} $R0 != ""
    StrCpy $ForEveryone 1
  ${ElseIf} $R1 != ""
    StrCpy $ForEveryone 0
  ${Else}
    StrCpy $ForEveryone $IsAdmin
  ${EndIf}
  !insertmacro READ_MODE_OPTIONS ""
  Call UseMode
  ${If} ${Silent}
    !insertmacro ELEVATE_OR_GO_ON
  ${EndIf}
FunctionEnd

Function ModePage
  ; Chosen on the command line (or by the copy that elevated this one): asked no more.
  ${If} $ModeGiven == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(ModeTitle)" "$(ModeText)"
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateRadioButton} 0 20u 100% 14u "$(ModeMe)"
  Pop $RadioMe
  ${NSD_CreateRadioButton} 0 44u 100% 14u "$(ModeEveryone)"
  Pop $RadioEveryone
  ${If} $ForEveryone == 1
    ${NSD_Check} $RadioEveryone
  ${Else}
    ${NSD_Check} $RadioMe
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $RadioEveryone $R0
  StrCpy $ForEveryone 0
  ${If} $R0 == ${BST_CHECKED}
    StrCpy $ForEveryone 1
  ${EndIf}
  Call UseMode
  !insertmacro ELEVATE_OR_GO_ON
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  !insertmacro GAME_FILES PUT
  FileOpen $0 "$INSTDIR\${MARKER}" w
  FileWrite $0 "Installed by the KORVANE setup; the player's files live in %APPDATA%\KORVANE.$\r$\n"
  FileClose $0
  SetOutPath "$INSTDIR\licences"
  File "${STAGE}\licences\*.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; SHCTX: HKLM for everyone, HKCU for me only (SetShellVarContext in UseMode).
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\korvane.exe" "" "$INSTDIR\korvane.exe" 0
  StrCpy $R0 "/CurrentUser"
  ${If} $ForEveryone == 1
    StrCpy $R0 "/AllUsers"
  ${EndIf}
  WriteRegStr SHCTX "${APP_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvane.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" $R0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" $R0 /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; Apps and features shows the size from this, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  SetRegView 64
  ; The player's folder is the user's own, whoever the files were installed for.
  SetShellVarContext current
  StrCpy $PlayerFolder "$APPDATA\${APP}"
  !insertmacro FIND_RIGHTS
  ; Made for everyone when HKLM names this folder (the uninstall entry says /AllUsers too).
  StrCpy $ForEveryone 0
  StrCpy $ModeGiven 0
  ReadRegStr $R0 HKLM "${APP_KEY}" "InstallDir"
  ${If} $R0 == $INSTDIR
    StrCpy $ForEveryone 1
  ${EndIf}
  !insertmacro READ_MODE_OPTIONS "un."
  ${If} $ForEveryone == 1
    ${If} $IsAdmin == 0
      ExecShellWait "runas" "$INSTDIR\uninstall.exe" "/AllUsers"
      Quit
    ${EndIf}
    SetShellVarContext all
  ${EndIf}
FunctionEnd

Section "un.$(GameSection)" UninstallGame
  SectionIn RO
  !insertmacro GAME_FILES TAKE
  Delete "$INSTDIR\${MARKER}"
  Delete "$INSTDIR\licences\*.txt"
  RMDir "$INSTDIR\licences"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${APP_KEY}"
SectionEnd

; Not ticked unless the player ticks it, and never in a silent uninstall.
Section /o "un.$(SavesSection)" UninstallSaves
  RMDir /r "$PlayerFolder"
SectionEnd
