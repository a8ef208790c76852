// The result box's total fitted to its room, by the core's rule: the page measures, the core
// chooses the form and size that are drawn. shown: the element that draws the fitted total over
// the box, its text in its one child.

const kPixelsPerPoint = 96 / 72;

// A text's width in the result box at a size in points, and the box's room, measured on the
// element that draws the fitted total: it lies over the box with the box's face, language and
// padding, so its own resolved font (at the size the browser uses, which a reader's minimum font
// size may raise) and room are the box's. In the form's own CSS px, whatever the form's scale on
// a phone.
function measureInBox(shown, text, pointSize) {
    const shownText = shown.firstElementChild;
    shownText.textContent = text;
    shown.style.fontSize = `${pointSize}pt`;
    shownText.style.transform = "";
    const scale = shown.getBoundingClientRect().width / shown.offsetWidth;
    const range = document.createRange();
    range.selectNodeContents(shownText);
    const width = range.getBoundingClientRect().width / scale;
    const style = getComputedStyle(shown);
    const room = shown.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    return { width, room };
}

// Gives [fittedTotal, forget]: fittedTotal(text), the core's FitTotal for the box's text,
// measured once for each text and face (the box is drawn anew at every selection change while it
// has the focus), and forget(), for a face that changed.
export function totalFitter(core, result, shown) {
    // Whether a text fits the result box at a size in points; rounded as the desktop's TextFits
    // rounds.
    function fitsAt(text, pointSize) {
        const { width, room } = measureInBox(shown, text, pointSize);
        return Math.round(width) <= room;
    }
    let fitted = { key: null };
    function fittedTotal(text) {
        const ownPointSize = parseFloat(getComputedStyle(result).fontSize) / kPixelsPerPoint;
        const key = `${text}\n${ownPointSize}`;
        if (fitted.key === key) return fitted;
        const wasHidden = shown.hidden;
        shown.hidden = false;
        const fit = core.fitTotal(text, ownPointSize, fitsAt);
        // A form wider than the room, even the shortest, is narrowed to it, never cut.
        const { width, room } = fit.wider ? measureInBox(shown, fit.text, fit.pointSize) : {};
        const squeeze = fit.wider ? Math.min(1, room / width) : 1;
        shown.hidden = wasHidden;
        fitted = { key, ...fit, squeeze };
        return fitted;
    }
    const forget = () => {
        fitted = { key: null };
    };
    return [fittedTotal, forget];
}
