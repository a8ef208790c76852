; The Windows installer, made by packaging/windows/CMakeLists.txt with makensis, which defines
; VERSION (1.2.3), PUBLISHER, STAGING (the folder with quillomet.exe, uninstall.exe, LICENSE.txt
; and OFL.txt), ICON, FINISH_PICTURE (a BMP file) and OUTFILE.
;
; It installs for the user who runs it, with no administrator rights, into the user's own
; Programs folder; /S installs without a window. The uninstaller is a program of its own
; (uninstall.nsi).

Unicode true
; A 64-bit installer, like the program (makensis makes a 32-bit one unless told).
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "${__FILEDIR__}/running_program.nsh"
!include "${__FILEDIR__}/window_title.nsh"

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
!define MUI_ABORTWARNING
!define MUI_WELCOMEFINISHPAGE_BITMAP "${FINISH_PICTURE}"
; A file that cannot be written stops the installation: no old file stays behind unnoticed.
AllowSkipFiles off

!insertmacro QUILLOMET_WINDOW_TITLE_FUNCTION "$(^SetupCaption)"

; Two licence pages: the program's (MIT), then the font's (SIL Open Font License).
!define MUI_PAGE_CUSTOMFUNCTION_SHOW QuillometWindowTitle
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenseBottom)"
!insertmacro MUI_PAGE_LICENSE "${STAGING}/LICENSE.txt"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW QuillometWindowTitle
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenseBottom)"
!define MUI_PAGE_HEADER_TEXT "$(FontLicenseTitle)"
!define MUI_PAGE_HEADER_SUBTEXT "$(FontLicenseSubtitle)"
!insertmacro MUI_PAGE_LICENSE "${STAGING}/OFL.txt"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW QuillometWindowTitle
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_SHOW QuillometWindowTitle
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW QuillometWindowTitle
!define MUI_FINISHPAGE_RUN "$INSTDIR\quillomet.exe"
!insertmacro MUI_PAGE_FINISH

; The pages speak the system's language where it is Simplified Chinese, English elsewhere: NSIS
; picks the language of the user's Windows among these, the first one when none matches.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

; The pages say "License" throughout, as NSIS's own English pages do; the Chinese bottom line
; names the button as it reads (NSIS's own text says 我同意, its button 我接受).
LangString FontLicenseTitle ${LANG_ENGLISH} "Font License"
LangString FontLicenseTitle ${LANG_SIMPCHINESE} "字体许可协议"
LangString FontLicenseSubtitle ${LANG_ENGLISH} \
    "The font of the window's captions comes under the SIL Open Font License."
LangString FontLicenseSubtitle ${LANG_SIMPCHINESE} "窗口文字的字体依据 SIL 开放字体许可协议发布。"
LangString LicenseBottom ${LANG_ENGLISH} "If you accept the terms of the agreement, click I Agree \
    to continue. You must accept the agreement to install $(^NameDA)."
LangString LicenseBottom ${LANG_SIMPCHINESE} \
    "如果你接受许可证的条款，请点击 [我接受(I)] 继续安装。你必须在接受后才能安装 $(^NameDA)。"
LangString CloseQuillomet ${LANG_ENGLISH} \
    "Quillomet is open. Close it, then click Retry to go on installing."
LangString CloseQuillomet ${LANG_SIMPCHINESE} \
    "Quillomet 正在运行。请关闭它，然后点击 [重试(R)] 继续安装。"
LangString StillOpen ${LANG_ENGLISH} "Quillomet is still open: nothing has been installed."
LangString StillOpen ${LANG_SIMPCHINESE} "Quillomet 仍在运行：没有安装任何文件。"

Section
    !insertmacro QUILLOMET_WAIT_UNTIL_CLOSED
    SetOutPath "$INSTDIR"
    File "${STAGING}/quillomet.exe"
    File "${STAGING}/LICENSE.txt"
    File "${STAGING}/OFL.txt"
    File "${STAGING}/uninstall.exe"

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
