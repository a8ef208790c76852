// The boxes: the page's side of the window's operations (a box's text, its text replaced, its
// start shown, its reason shown), their events, and the mark of a box whose text the core finds
// wrong: its reason as tooltip, accessible description and visible line, and aria-invalid.
// boxes: each box by its name; reasons: each box's reason, "" for none; result: the result box.

// Gives [page, load]: the `page` the core's Calculator works on, and load(calculator), which runs
// the window's Load and gives the start texts it set. drawResult draws the result box anew;
// markBox is boxMarks'; announce says a press's words.
export function pageTexts(boxes, reasons, result, { drawResult, markBox, announce }) {
    // While Load runs, the boxes read as empty, as the window's are when it is created, whatever
    // the page was written with or the user typed; the start texts Load sets are kept here.
    let loading = false;
    const loaded = {};
    const page = {
        text: (box) => (loading ? (loaded[box] ?? "") : boxes[box].value),
        setText(box, text) {
            if (loading) loaded[box] = text;
            else boxes[box].value = text;
        },
        showStart(box) {
            if (loading) return;
            const input = boxes[box];
            // A box without the focus keeps its selection as it is: a phone's browser may focus a
            // box whose selection is set.
            if (document.activeElement === input) input.setSelectionRange(0, 0);
            input.scrollLeft = 0;
            if (input === result) drawResult();
        },
        showReason(box, reason) {
            const input = boxes[box];
            if (reasons[box] === reason) return; // keystrokes in a box that stays valid cost nothing
            reasons[box] = reason;
            if (reason === "") input.removeAttribute("aria-invalid");
            else input.setAttribute("aria-invalid", "true");
            if (input === result) drawResult();
            else markBox(input, reason);
        },
        announce,
    };
    function load(calculator) {
        loading = true;
        calculator.load();
        loading = false;
        return loaded;
    }
    return [page, load];
}

// Gives [markBox, showReasonLine]: markBox(box, toolTip) shows a box's reason and tooltip and the
// visible reason anew, showReasonLine() shows that anew as the focus moves.
export function boxMarks(boxes, reasons, result) {
    const reasonLine = document.getElementById("reason");
    function markBox(box, toolTip) {
        // The box stays described by its reason, also when that is empty: a box described by
        // nothing is described by its title, which for a wide total is its value again.
        const described = document.getElementById(`${box.id}-reason`);
        const reason = reasons[box.id];
        if (described.textContent !== reason) described.textContent = reason;
        if (!box.hasAttribute("aria-describedby"))
            box.setAttribute("aria-describedby", described.id);
        if (box.title !== toolTip) {
            if (toolTip === "") box.removeAttribute("title");
            else box.title = toolTip;
        }
        showReasonLine();
    }
    // The visible reason, by the form on every device (a touch screen shows no tooltip): the
    // focused box's, else the result box's after a press that gave no total. Its box's lower edge
    // in the form, for a phone on its side, which shows the reason level with the box.
    function showReasonLine() {
        const focused = boxes[document.activeElement?.id];
        const box = focused && reasons[focused.id] ? focused : result;
        const reason = reasons[box.id];
        if (reasonLine.textContent !== reason) reasonLine.textContent = reason;
        reasonLine.style.setProperty("--box-bottom", box.offsetTop + box.offsetHeight);
    }
    return [markBox, showReasonLine];
}

// Every edit of a box outside an input method's composition runs its Change; the result box is
// drawn anew as it is edited.
export function forwardBoxEvents(calculator, boxes, result, drawResult, showReasonLine) {
    for (const input of Object.values(boxes)) {
        const box = input.id;
        input.addEventListener("input", (event) => {
            if (!event.isComposing) calculator.change(box);
            if (input === result) drawResult();
        });
        // The committed text of an input method; its input event may come while still composing.
        input.addEventListener("compositionend", () => calculator.change(box));
        // A double-click selects the whole number, not the word between a point and an "e".
        input.addEventListener("dblclick", () => {
            input.select();
            if (input === result) drawResult();
        });
        input.addEventListener("focus", showReasonLine);
        input.addEventListener("blur", showReasonLine);
    }
}
