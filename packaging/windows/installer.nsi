; The editor's Windows installer, made with NSIS by build-windows.sh from the
; folder the zip is packed from:
;   makensis -DPACKAGE_DIR=... -DVERSION=... -DICON=... -DOUTFILE=... installer.nsi
; It installs for the current user (no administrator needed) or for all
; users, adds a Start-menu entry, offers the editor in "Open with" for .pcx
; files without taking over their default program, and registers its
; uninstaller in Apps & Features. /S installs and uninstalls silently;
; /AllUsers or /CurrentUser choose the mode and /D=FOLDER (last, unquoted)
; the folder on the command line. An earlier install is upgraded in its own
; folder unless /D names another.

; A 64-bit installer for the 64-bit program.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Zarvo Avatar Editor"
!define PUBLISHER "The Zarvo Avatar Editor developers"
!define PROGRAM "zarvo-avatar-editor.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZarvoAvatarEditor"
!define PROG_ID "ZarvoAvatarEditor.pcx"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
; The installer and the uninstaller find the mode of an earlier install
; from its entry, and the installer its folder.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "UninstallString"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
; Each time the mode sets the folder, a folder named with /D stays.
!define MULTIUSER_INSTALLMODE_FUNCTION KeepFolderAsked
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; The line under the pages names the program, not the tool that made them.
BrandingText "${PRODUCT} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The program's files, installed and removed by name: the uninstaller takes
; nothing else from the folder.
!macro PROGRAM_FILES DO
  ${DO} "${PROGRAM}"
  ${DO} "zarvo-avatar-editor-console.exe"
  ${DO} "zarvo.dat"
  ${DO} "avatar_editor.txt"
  ${DO} "README.txt"
!macroend
!macro INSTALL_FILE NAME
  File "${PACKAGE_DIR}\${NAME}"
!macroend
!macro REMOVE_FILE NAME
  Delete "$INSTDIR\${NAME}"
!macroend
!define INSTALL_FILE "!insertmacro INSTALL_FILE"
!define REMOVE_FILE "!insertmacro REMOVE_FILE"

; SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, NULL, NULL).
!macro ASSOCIATIONS_CHANGED
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

; The folder /D named, which NSIS puts in $INSTDIR before .onInit; empty
; without one.
Var FolderAsked

Function KeepFolderAsked
  ${If} $FolderAsked != ""
    StrCpy $INSTDIR $FolderAsked
  ${EndIf}
FunctionEnd

Function .onInit
  StrCpy $FolderAsked $INSTDIR
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  !insertmacro PROGRAM_FILES "${INSTALL_FILE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

  ; "Open with" for .pcx: the editor is offered, the default stays.
  WriteRegStr SHCTX "Software\Classes\${PROG_ID}" "" "PCX picture"
  WriteRegStr SHCTX "Software\Classes\${PROG_ID}\DefaultIcon" "" '"$INSTDIR\${PROGRAM}",0'
  WriteRegStr SHCTX "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\${PROGRAM}" "%1"'
  WriteRegStr SHCTX "Software\Classes\.pcx\OpenWithProgids" "${PROG_ID}" ""
  WriteRegStr SHCTX "Software\Classes\Applications\${PROGRAM}" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr SHCTX "Software\Classes\Applications\${PROGRAM}\SupportedTypes" ".pcx" ""
  WriteRegStr SHCTX "Software\Classes\Applications\${PROGRAM}\shell\open\command" "" '"$INSTDIR\${PROGRAM}" "%1"'

  ; Apps & Features.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${PROGRAM}",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; Explorer shows the new "Open with" entry without a new session.
  !insertmacro ASSOCIATIONS_CHANGED
SectionEnd

; Removes what the installer put in place; the user's avatars, settings and
; undo history live elsewhere and stay.
Section "Uninstall"
  !insertmacro PROGRAM_FILES "${REMOVE_FILE}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: anything the user saved there stays.
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegValue SHCTX "Software\Classes\.pcx\OpenWithProgids" "${PROG_ID}"
  ; The keys the installer made go when nothing else is left in them: the
  ; list with no other program in it, .pcx with no default and no other
  ; entry, the applications' list with no other application.
  DeleteRegKey /ifnosubkeys /ifnovalues SHCTX "Software\Classes\.pcx\OpenWithProgids"
  DeleteRegKey /ifnosubkeys /ifnovalues SHCTX "Software\Classes\.pcx"
  DeleteRegKey SHCTX "Software\Classes\${PROG_ID}"
  DeleteRegKey SHCTX "Software\Classes\Applications\${PROGRAM}"
  DeleteRegKey /ifnosubkeys /ifnovalues SHCTX "Software\Classes\Applications"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  !insertmacro ASSOCIATIONS_CHANGED
SectionEnd
