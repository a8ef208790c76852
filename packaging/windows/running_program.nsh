; Waits until no Quillomet runs from $INSTDIR, for the installer and the uninstaller: Windows lets
; no one write to the file of a program that runs, so while quillomet.exe cannot be opened for
; writing, a Quillomet is open. The user is asked to close it and to click Retry; Cancel, or a
; silent run (/S) that finds it open, abandons the installation or uninstallation there, before
; anything has changed, and the program ends with status 2.
;
; Needs LogicLib.nsh, and the language strings CloseQuillomet (the question) and StillOpen (the
; status that the pages show after Cancel, where no Retry button is left to click).
!macro QUILLOMET_WAIT_UNTIL_CLOSED
    ${Do}
        ${IfNot} ${FileExists} "$INSTDIR\quillomet.exe"
            ${Break}
        ${EndIf}
        ClearErrors
        FileOpen $0 "$INSTDIR\quillomet.exe" a
        ${IfNot} ${Errors}
            FileClose $0
            ${Break}
        ${EndIf}
        ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(CloseQuillomet)" /SD IDCANCEL IDRETRY`
            SetErrorLevel 2
            Abort "$(StillOpen)"
        ${EndIf}
    ${Loop}
!macroend
