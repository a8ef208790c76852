; The uninstaller's pages and work, an NSIS program of the installer kind, made by
; packaging/windows/CMakeLists.txt with makensis, which defines VERSION, PUBLISHER, ICON,
; FINISH_PICTURE (a BMP file) and OUTFILE. It goes into uninstall.exe (uninstall_launcher.cpp),
; which moves itself out of the program's folder, runs this program on that folder (/D=) and
; waits for it: an NSIS program cannot move or remove its own file while it runs.
;
; It is not one that WriteUninstaller makes: those copy themselves to the temporary folder, start
; the copy and end at once, so that "uninstall.exe /S" returned before anything was removed. This
; one ends when all is done; /S removes the program without a window. Its status is 0 when every
; file of Quillomet is gone and 2 when one could not be removed (the uninstall entry then stays).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "nsDialogs.nsh"
!include "${__FILEDIR__}/running_program.nsh"
!include "${__FILEDIR__}/window_title.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillomet"

Name "Quillomet"
Caption "$(^UninstallCaption)"
OutFile "${OUTFILE}"
BrandingText "Quillomet ${VERSION}"
InstallButtonText "$(^UninstallBtn)"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Quillomet"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Quillomet ${VERSION} Uninstall"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${FINISH_PICTURE}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "$(UninstallCancel)"

!insertmacro QUILLOMET_WINDOW_TITLE_FUNCTION "$(^UninstallCaption)"

; The pages of NSIS's own uninstallers: which folder goes, the removal, the end.
Page custom ConfirmPage
!define MUI_PAGE_CUSTOMFUNCTION_SHOW QuillometWindowTitle
!define MUI_PAGE_HEADER_TEXT "$(UninstallingTitle)"
!define MUI_PAGE_HEADER_SUBTEXT "$(UninstallingSubtitle)"
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "$(UninstalledTitle)"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$(UninstalledSubtitle)"
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "$(NotUninstalledTitle)"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$(NotUninstalledSubtitle)"
!insertmacro MUI_PAGE_INSTFILES
; A finish page, as the installer has: it also keeps the window's title the caption alone, which
; the end of the removal would otherwise give NSIS's subtitle " ".
!define MUI_PAGE_CUSTOMFUNCTION_SHOW QuillometWindowTitle
!define MUI_FINISHPAGE_TITLE "$(UninstallFinishTitle)"
!define MUI_FINISHPAGE_TEXT "$(UninstallFinishText)"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

; The texts of the Modern UI's uninstaller pages, in its own words.
LangString ConfirmTitle ${LANG_ENGLISH} "Uninstall $(^NameDA)"
LangString ConfirmTitle ${LANG_SIMPCHINESE} "卸载 $(^NameDA)"
LangString ConfirmSubtitle ${LANG_ENGLISH} "Remove $(^NameDA) from your computer."
LangString ConfirmSubtitle ${LANG_SIMPCHINESE} "从你的电脑卸载 $(^NameDA) 。"
; NSIS's own ^UninstallingText ends in the click line of the program's kind, which for this
; program (an NSIS program of the installer kind) names Install.
LangString ConfirmText ${LANG_ENGLISH} \
    "$(^NameDA) will be uninstalled from the following folder. Click Uninstall to start the uninstallation."
LangString ConfirmText ${LANG_SIMPCHINESE} "此向导将从本机卸载 $(^NameDA) 。点击 [卸载(U)] 开始卸载。"
LangString ConfirmFolder ${LANG_ENGLISH} "Uninstalling from:"
LangString ConfirmFolder ${LANG_SIMPCHINESE} "卸载目录:"
LangString UninstallingTitle ${LANG_ENGLISH} "Uninstalling"
LangString UninstallingTitle ${LANG_SIMPCHINESE} "正在卸载"
LangString UninstallingSubtitle ${LANG_ENGLISH} \
    "Please wait while $(^NameDA) is being uninstalled."
LangString UninstallingSubtitle ${LANG_SIMPCHINESE} "$(^NameDA) 正在卸载，请稍候。"
LangString UninstalledTitle ${LANG_ENGLISH} "Uninstallation Complete"
LangString UninstalledTitle ${LANG_SIMPCHINESE} "卸载完成"
LangString UninstalledSubtitle ${LANG_ENGLISH} "Uninstall was completed successfully."
LangString UninstalledSubtitle ${LANG_SIMPCHINESE} "卸载程序成功完成卸载。"
LangString NotUninstalledTitle ${LANG_ENGLISH} "Uninstallation Aborted"
LangString NotUninstalledTitle ${LANG_SIMPCHINESE} "卸载中止"
LangString NotUninstalledSubtitle ${LANG_ENGLISH} "Uninstall was not completed successfully."
LangString NotUninstalledSubtitle ${LANG_SIMPCHINESE} "卸载程序未能完成卸载。"
LangString UninstallFinishTitle ${LANG_ENGLISH} "Completing $(^NameDA) Uninstall"
LangString UninstallFinishTitle ${LANG_SIMPCHINESE} "$(^NameDA) 卸载程序结束"
LangString UninstallFinishText ${LANG_ENGLISH} \
    "$(^NameDA) has been uninstalled from your computer.$\r$\n$\r$\nClick Finish to close the uninstaller."
LangString UninstallFinishText ${LANG_SIMPCHINESE} \
    "$(^NameDA) 已经成功从本机卸载。$\r$\n$\r$\n点击 [完成(F)] 关闭卸载程序。"
LangString UninstallCancel ${LANG_ENGLISH} "Are you sure you want to quit $(^Name) Uninstall?"
LangString UninstallCancel ${LANG_SIMPCHINESE} "你确定要退出 $(^Name) 卸载程序？"
LangString CloseQuillomet ${LANG_ENGLISH} \
    "Quillomet is open. Close it, then click Retry to go on uninstalling."
LangString CloseQuillomet ${LANG_SIMPCHINESE} \
    "Quillomet 正在运行。请关闭它，然后点击 [重试(R)] 继续卸载。"
LangString StillOpen ${LANG_ENGLISH} "Quillomet is still open: nothing has been uninstalled."
LangString StillOpen ${LANG_SIMPCHINESE} "Quillomet 仍在运行：没有卸载任何文件。"
LangString NotRemoved ${LANG_ENGLISH} \
    "$1 could not be removed. Quillomet stays in the list of installed apps; close what uses \
    the file and uninstall again."
LangString NotRemoved ${LANG_SIMPCHINESE} \
    "无法删除 $1。Quillomet 仍留在已安装的应用列表中；请关闭正在使用该文件的程序，然后重新卸载。"

Var ConfirmDialog

Function .onInit
    ; The folder comes with /D=; started on its own, this program removes the folder it is in.
    ${If} $INSTDIR == ""
        StrCpy $INSTDIR $EXEDIR
    ${EndIf}
FunctionEnd

Function ConfirmPage
    !insertmacro MUI_HEADER_TEXT "$(ConfirmTitle)" "$(ConfirmSubtitle)"
    nsDialogs::Create 1018
    Pop $ConfirmDialog
    ${NSD_CreateLabel} 0 0 100% 24u "$(ConfirmText)"
    Pop $0
    ${NSD_CreateLabel} 0 45u 25% 12u "$(ConfirmFolder)"
    Pop $0
    ${NSD_CreateText} 25% 43u 75% 12u "$INSTDIR"
    Pop $0
    SendMessage $0 ${EM_SETREADONLY} 1 0
    ; NSIS sets the page's title once the page runs, so the title is set again just after.
    ${NSD_CreateTimer} ConfirmPageTitle 1
    nsDialogs::Show
FunctionEnd

Function ConfirmPageTitle
    ${NSD_KillTimer} ConfirmPageTitle
    Call QuillometWindowTitle
FunctionEnd

; Deletes one file of the program; stops the uninstallation, with status 2, where it stays.
!macro QUILLOMET_REMOVE FILE
    Delete "${FILE}"
    ${If} ${FileExists} "${FILE}"
        StrCpy $1 "${FILE}"
        MessageBox MB_OK|MB_ICONSTOP "$(NotRemoved)" /SD IDOK
        SetErrorLevel 2
        Abort "$(NotRemoved)"
    ${EndIf}
!macroend

Section
    ; Out of the folder, which no program may be in (as its working folder) when it goes.
    SetOutPath "$TEMP"
    !insertmacro QUILLOMET_WAIT_UNTIL_CLOSED
    !insertmacro QUILLOMET_REMOVE "$INSTDIR\quillomet.exe"
    !insertmacro QUILLOMET_REMOVE "$INSTDIR\LICENSE.txt"
    !insertmacro QUILLOMET_REMOVE "$INSTDIR\OFL.txt"
    !insertmacro QUILLOMET_REMOVE "$SMPROGRAMS\Quillomet.lnk"
    ; uninstall.exe has moved itself out already; where it could not, it is named here.
    !insertmacro QUILLOMET_REMOVE "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
