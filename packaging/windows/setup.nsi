; SPDX-License-Identifier: Apache-2.0
; SPDX-FileCopyrightText: 2026 Stand console team
; The Windows setup program. scripts/package-windows.sh defines VERSION, STAGE (the installed
; tree), LISTS (the folder of its install-files.nsh and uninstall-files.nsh), SIZE_KB, ICON and
; OUTFILE, and SIGN when STAND_SIGN names a signing command. Silent: setup.exe /S /D=C:\folder
; (last, unquoted); uninstall.exe /S.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin ; Program Files and HKLM

!define PRODUCT "Stand console"
!define PUBLISHER "Stand console team"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\StandConsole"
!define MENU "$SMPROGRAMS\${PRODUCT}"

!ifdef SIGN
; The uninstaller is written during the build and packed into the setup: signed before that.
!uninstfinalize '"${SIGN}" "%1"' = 0
!finalize '"${SIGN}" "%1"' = 0
!endif

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An update goes where the installation it replaces is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}. Apache License 2.0."

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; An earlier installation goes first, through its own uninstaller and so its own file list: files
; it had that this version does not would otherwise stay behind for good.
Function RemoveEarlier
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $0 "" done
  IfFileExists "$0\uninstall.exe" 0 done
  ExecWait '"$0\uninstall.exe" /S _?=$0' ; _?= runs it in place, so that it can be waited for
  Delete "$0\uninstall.exe"
  RMDir "$0"
done:
FunctionEnd

Section
  SetRegView 64
  SetShellVarContext all
  Call RemoveEarlier
  !include "${LISTS}\install-files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetOutPath "$INSTDIR" ; the shortcuts' working folder
  CreateDirectory "${MENU}"
  CreateShortCut "${MENU}\Brenvik.lnk" "$INSTDIR\brenvik.exe" "" "$INSTDIR\brenvik.exe" 0
  CreateShortCut "${MENU}\Tolmari.lnk" "$INSTDIR\tolmari.exe" "" "$INSTDIR\tolmari.exe" 0
  CreateShortCut "${MENU}\Quessa.lnk" "$INSTDIR\quessa.exe" "" "$INSTDIR\quessa.exe" 0
  CreateShortCut "${MENU}\Lunderel.lnk" "$INSTDIR\lunderel.exe" "" "$INSTDIR\lunderel.exe" 0
  ; standctl is a console program: its entry opens a command prompt in the folder.
  CreateShortCut "${MENU}\standctl command prompt.lnk" "$SYSDIR\cmd.exe" "/k standctl --help"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quessa.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the setup put there goes: a file a user saved in the folder stays, and so does the
; folder then.
Section Uninstall
  SetRegView 64
  SetShellVarContext all
  Delete "${MENU}\Brenvik.lnk"
  Delete "${MENU}\Tolmari.lnk"
  Delete "${MENU}\Quessa.lnk"
  Delete "${MENU}\Lunderel.lnk"
  Delete "${MENU}\standctl command prompt.lnk"
  RMDir "${MENU}"
  !include "${LISTS}\uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
