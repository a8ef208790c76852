; The Windows installer, made by packaging/windows/CMakeLists.txt with makensis, which defines
; VERSION (1.2.3), PUBLISHER, STAGING (the folder with quillomet.exe, LICENSE.txt and OFL.txt),
; ICON and OUTFILE.
;
; It installs for the user who runs it, with no administrator rights, into the user's own
; Programs folder; /S installs (and uninstalls) without a window.

Unicode true
; A 64-bit installer, like the program (makensis makes a 32-bit one unless told).
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillomet"

Name "Quillomet"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quillomet"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Quillomet ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Quillomet"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Quillomet ${VERSION} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

; Two licence pages: the program's (MIT), then the font's (SIL Open Font License).
!insertmacro MUI_PAGE_LICENSE "${STAGING}/LICENSE.txt"
!define MUI_PAGE_HEADER_TEXT "$(FontLicenceTitle)"
!define MUI_PAGE_HEADER_SUBTEXT "$(FontLicenceSubtitle)"
!insertmacro MUI_PAGE_LICENSE "${STAGING}/OFL.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\quillomet.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The pages speak the system's language where it is Simplified Chinese, English elsewhere: NSIS
; picks the language of the user's Windows among these, the first one when none matches.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString FontLicenceTitle ${LANG_ENGLISH} "Font Licence"
LangString FontLicenceTitle ${LANG_SIMPCHINESE} "字体许可协议"
LangString FontLicenceSubtitle ${LANG_ENGLISH} \
    "The font of the window's captions comes under the SIL Open Font License."
LangString FontLicenceSubtitle ${LANG_SIMPCHINESE} "窗口文字的字体依据 SIL 开放字体许可协议发布。"

Section
    SetOutPath "$INSTDIR"
    File "${STAGING}/quillomet.exe"
    File "${STAGING}/LICENSE.txt"
    File "${STAGING}/OFL.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\Quillomet.lnk" "$INSTDIR\quillomet.exe" "" \
        "$INSTDIR\quillomet.exe" 0

    ; Where Windows lists the installed apps (Settings, Programs and Features), for this user.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quillomet"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillomet.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Delete "$INSTDIR\quillomet.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\OFL.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Quillomet.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
