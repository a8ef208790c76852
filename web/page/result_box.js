// The result box: the whole total is its value; a total too wide is drawn shorter over it, by the
// element shown.
import { totalFitter } from "./result_fit.js";
import { watchPressesOnResult } from "./result_press.js";

// Gives [drawResult, forgetFit]: drawResult() draws the box anew, forgetFit() is for a face that
// changed. reasons: each box's reason; showCut and markBox are showCutSigns' and boxMarks'.
export function showResultBox(core, result, shown, reasons, showCut, markBox) {
    const shownText = shown.firstElementChild;
    const [fittedTotal, forgetFit] = totalFitter(core, result, shown);
    const pressBringingFocus = watchPressesOnResult(core, result, drawResult);

    // As the desktop's result box: the fitted total unless it is being edited; the box's own text
    // and its tooltip keep the whole total.
    function drawResult() {
        const text = result.value;
        const fit = fittedTotal(text);
        const focused = document.activeElement === result;
        const hasSelection = focused && result.selectionStart !== result.selectionEnd;
        const selectedWhole = core.wholeTextSelected(
            text.length,
            result.selectionStart,
            result.selectionEnd,
        );
        // A press that brings the focus selects the whole total when it ends; it is drawn so
        // from the press on.
        const held = pressBringingFocus() && !hasSelection;
        const drawn = core.drawsFittedTotal({
            focused,
            hasSelection,
            selectedWhole: (focused && selectedWhole) || held,
            fitsWhole: fit.whole,
        });
        shown.hidden = !drawn;
        if (drawn) {
            shownText.textContent = fit.text;
            shown.style.fontSize = `${fit.pointSize}pt`;
            shownText.style.transform = fit.squeeze < 1 ? `scaleX(${fit.squeeze})` : "";
            shown.classList.toggle("selected", focused && (selectedWhole || held));
        }
        markBox(result, core.resultToolTip(reasons[result.id], text, fit.whole));
        showCut(result);
    }
    return [drawResult, forgetFit];
}

// The box drawn anew as the focus and the selection in it move.
export function followSelection(result, drawResult) {
    for (const type of ["focus", "blur", "select", "keyup", "pointerup"])
        result.addEventListener(type, drawResult);
    document.addEventListener("selectionchange", () => {
        if (document.activeElement === result) drawResult();
    });
}
