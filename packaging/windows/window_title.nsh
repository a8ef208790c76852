; The window title of every page is the program's caption alone. The Modern UI gives each page the
; subtitle " ", which NSIS adds to the caption ("Quillomet Setup "); each page's show function
; sets the title again, after NSIS.
;
;   !insertmacro QUILLOMET_WINDOW_TITLE_FUNCTION "$(^SetupCaption)"
;   !define MUI_PAGE_CUSTOMFUNCTION_SHOW QuillometWindowTitle   (before each page)
!macro QUILLOMET_WINDOW_TITLE_FUNCTION CAPTION
    Function QuillometWindowTitle
        SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:${CAPTION}"
    FunctionEnd
!macroend
