// The press that brings the focus into the result box selects its whole text (the core's rule),
// on the click that ends it; until then the fitted total stays drawn. A drag that selects a part
// keeps that part. A right press (for the menu with Copy) is such a press too.

// Follows the presses on the box; gives the function that says whether such a press is under
// way. drawResult draws the box anew.
export function watchPressesOnResult(core, result, drawResult) {
    let pressBringingFocus = false;
    // The press's first event decides, before the focus moves: WebKit sends no pointerdown for
    // the press after a context menu, only its mousedown.
    for (const type of ["pointerdown", "mousedown"])
        result.addEventListener(type, () => {
            pressBringingFocus = core.pressSelectsWholeTotal(document.activeElement === result);
        });
    // The box still holds its selection of the visit before, and a press inside a selection
    // collapses it only after the click (it might have begun a drag): the press starts from a
    // caret instead.
    result.addEventListener("focus", () => {
        if (pressBringingFocus) result.setSelectionRange(0, 0);
    });
    result.addEventListener("click", () => {
        const brought = pressBringingFocus;
        pressBringingFocus = false;
        if (brought && result.selectionStart === result.selectionEnd) result.select();
        drawResult();
    });
    result.addEventListener("contextmenu", () => {
        if (!pressBringingFocus) return;
        pressBringingFocus = false;
        result.select();
        drawResult();
    });
    for (const type of ["pointercancel", "blur"])
        result.addEventListener(type, () => {
            pressBringingFocus = false;
        });
    return () => pressBringingFocus;
}
