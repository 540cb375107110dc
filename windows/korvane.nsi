; The KORVANE installer (makensis, called by windows/windows.cmake with VERSION,
; VERSION_QUAD, STAGE (the portable copy's folder), ICON, OUTFILE and MARKER).
; It installs the portable copy's files under Program Files plus the marker that
; tells the game it is installed, so it keeps the player's files in %APPDATA%\KORVANE.
; The uninstaller removes what was installed and never the player's files.
; A 64-bit installer, like the game: it also runs where wine has no 32-bit side.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

!define APP "KORVANE"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP}"
InstallDirRegKey HKLM "Software\${APP}" "InstallDir"
RequestExecutionLevel admin
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "FileDescription" "${APP} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${APP}"
VIAddVersionKey "LegalCopyright" "The KORVANE developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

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

Function .onInit
  SetRegView 64
FunctionEnd

Section "Install"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !insertmacro GAME_FILES PUT
  FileOpen $0 "$INSTDIR\${MARKER}" w
  FileWrite $0 "Installed by the KORVANE setup; the player's files live in %APPDATA%\KORVANE.$\r$\n"
  FileClose $0
  SetOutPath "$INSTDIR\licences"
  File "${STAGE}\licences\*.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\korvane.exe" "" "$INSTDIR\korvane.exe" 0

  WriteRegStr HKLM "Software\${APP}" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The KORVANE developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvane.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; The player's save file, screenshots and settings are in %APPDATA%\KORVANE and stay.
Section "Uninstall"
  SetShellVarContext all
  !insertmacro GAME_FILES TAKE
  Delete "$INSTDIR\${MARKER}"
  Delete "$INSTDIR\licences\*.txt"
  RMDir "$INSTDIR\licences"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\${APP}"
SectionEnd
