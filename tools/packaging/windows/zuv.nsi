; ZUV's Windows installer (64-bit), made on Linux with Debian's makensis:
;   makensis -DVERSION=1.2.1 -DVST3_DIR=... [-DSTANDALONE_EXE=...] -DICON=... -DOUT_FILE=... zuv.nsi
; Installs the VST3 bundle into the common VST3 folder and, as an optional
; component, the Standalone app with a Start-menu entry. Registers an
; uninstaller that removes exactly what was installed: never the user's
; presets, settings or logs under %APPDATA%\zorvane.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!define PRODUCT "ZUV"
!define PUBLISHER "zorvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZUV"
!define PRODUCT_KEY "Software\zorvane\ZUV"
!define UNINSTALLER "Uninstall ZUV.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\zorvane\ZUV"
BrandingText "${PUBLISHER}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "ZUV needs 64-bit Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    ; The Start-menu entry is for every user of the machine, as the plug-in is.
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "VST3 plug-in" SecVst3
    SectionIn RO
    ; An older version's bundle goes first: installing over it replaces it in place.
    RMDir /r "$COMMONFILES64\VST3\ZUV.vst3"
    SetOutPath "$COMMONFILES64\VST3\ZUV.vst3"
    File /r "${VST3_DIR}\*.*"
    WriteRegDWORD HKLM "${PRODUCT_KEY}" "Vst3" 1
SectionEnd

!ifdef STANDALONE_EXE
Section "Standalone application" SecStandalone
    SetOutPath "$INSTDIR"
    File "/oname=ZUV.exe" "${STANDALONE_EXE}"
    CreateShortCut "$SMPROGRAMS\ZUV.lnk" "$INSTDIR\ZUV.exe"
    WriteRegDWORD HKLM "${PRODUCT_KEY}" "Standalone" 1
SectionEnd
!endif

Section "-Uninstaller"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    WriteRegStr HKLM "${PRODUCT_KEY}" "Version" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://zorvane.com/zuv"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${UNINSTALLER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; What the system's list shows as the size, in KiB: the bundle and the app.
    StrCpy $0 0
    ${GetSize} "$COMMONFILES64\VST3\ZUV.vst3" "/S=0K" $1 $2 $3
    IntOp $0 $0 + $1
    ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
    IntOp $0 $0 + $1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    RMDir /r "$COMMONFILES64\VST3\ZUV.vst3"
    Delete "$INSTDIR\ZUV.exe"
    Delete "$SMPROGRAMS\ZUV.lnk"
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Only when empty: nothing of anyone else's goes with them.
    RMDir "$INSTDIR"
    RMDir "$PROGRAMFILES64\zorvane"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "${PRODUCT_KEY}"
    DeleteRegKey /ifempty HKLM "Software\zorvane"
SectionEnd
