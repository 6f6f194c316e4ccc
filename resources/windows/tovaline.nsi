; The Windows installer of kifu2sgf: the program, its licence and its
; guides in Program Files, its folder on the system's PATH, and an
; uninstaller that takes all of it away again.
; makensis -DVERSION=0.51 -DSTAGE=folder -DOUTFILE=setup.exe tovaline.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include LogicLib.nsh
!include StrFunc.nsh
!include WinMessages.nsh
${UnStrRep}

!define KEY_UNINSTALL "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovaline"
!define KEY_ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
; NSIS strings hold 1024 characters: a longer PATH is left alone rather
; than cut short.
!define PATH_ROOM 1000

Name "Tovaline ${VERSION} (kifu2sgf)"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tovaline"
LicenseData "${STAGE}/LICENSE.txt"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "kifu2sgf"
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "${STAGE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ClearErrors
  ReadRegStr $0 HKLM "${KEY_ENVIRONMENT}" "Path"
  StrLen $1 "$0;$INSTDIR"
  ${If} ${Errors}
  ${OrIf} $1 > ${PATH_ROOM}
    MessageBox MB_OK|MB_ICONEXCLAMATION "The system's PATH is too long to add $INSTDIR to it here: add it yourself to run kifu2sgf by its name." /SD IDOK
  ${Else}
    ${If} $0 == ""
      WriteRegExpandStr HKLM "${KEY_ENVIRONMENT}" "Path" "$INSTDIR"
    ${Else}
      WriteRegExpandStr HKLM "${KEY_ENVIRONMENT}" "Path" "$0;$INSTDIR"
    ${EndIf}
    WriteRegDWORD HKLM "${KEY_UNINSTALL}" "AddedToPath" 1
    SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}

  WriteRegStr HKLM "${KEY_UNINSTALL}" "DisplayName" "Tovaline (kifu2sgf)"
  WriteRegStr HKLM "${KEY_UNINSTALL}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${KEY_UNINSTALL}" "Publisher" "the Tovaline developers"
  WriteRegStr HKLM "${KEY_UNINSTALL}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${KEY_UNINSTALL}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${KEY_UNINSTALL}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${KEY_UNINSTALL}" "NoModify" 1
  WriteRegDWORD HKLM "${KEY_UNINSTALL}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetRegView 64
  ReadRegDWORD $2 HKLM "${KEY_UNINSTALL}" "AddedToPath"
  ${If} $2 == 1
    ClearErrors
    ReadRegStr $0 HKLM "${KEY_ENVIRONMENT}" "Path"
    ${IfNot} ${Errors}
      ${If} $0 == "$INSTDIR"
        StrCpy $1 ""
      ${Else}
        ${UnStrRep} $1 "$0" ";$INSTDIR" ""
      ${EndIf}
      WriteRegExpandStr HKLM "${KEY_ENVIRONMENT}" "Path" "$1"
      SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
  ${EndIf}
  Delete "$INSTDIR\kifu2sgf.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\kifu-format.txt"
  Delete "$INSTDIR\windows.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${KEY_UNINSTALL}"
SectionEnd
