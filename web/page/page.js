// The page's side of the calculator: the browser's own <input> boxes and <button>, laid out by
// make_page.mjs from the control table, with the desktop window's model and event procedures
// running in the WebAssembly core. This file is the whole of the page's logic; the served app.js
// and the single quillomet.html put it after the core's loader and call start().
//
// What the window does, the page does in the same order: Load fills the boxes; every edit of a
// box outside an input-method composition runs its Change (the stored value and the cue); the
// button runs Click. The core calls back through the three operations of `page` below. What the
// result box draws and says is the core's rule too (events/result_box_rules.h); the page only
// measures and draws.
//
// The boxes are usable before the core is: the page is written with the start texts in them, and
// what the user types or presses meanwhile is taken up when the core starts (takeUpEarlyInput).

const kPixelsPerPoint = 96 / 72;

// options.core: what createCore takes (the single file hands it the .wasm's bytes);
// options.serviceWorker: the worker's script, which only the site has.
export async function start(createCore, { core: coreOptions = {}, serviceWorker } = {}) {
    const form = document.getElementById("form");
    const boxes = Object.fromEntries(
        [...form.querySelectorAll("input")].map((input) => [input.id, input]),
    );
    const cues = Object.fromEntries(Object.keys(boxes).map((name) => [name, ""]));
    const button = form.querySelector("button");
    const announcer = document.getElementById("announce");
    const reasonLine = document.getElementById("reason");
    // The result box is the one box whose total the page draws for it.
    const shown = form.querySelector(".shown");
    const result = boxes[shown.id.replace(/-shown$/, "")];
    const shownText = shown.firstElementChild;

    // --- before the core: the boxes take typing, a press waits for the core ---

    // The window's start: the focus in the first box with its start text selected, so that typing
    // replaces it; unless the user has already gone into the page.
    const first = form.querySelector("input");
    if (document.activeElement === null || document.activeElement === document.body) {
        first.focus();
        first.select();
    }
    const composing = new Set();
    for (const input of Object.values(boxes)) {
        input.addEventListener("compositionstart", () => composing.add(input));
        input.addEventListener("compositionend", () => composing.delete(input));
    }
    // A press before the core is ready is carried out once it is, after what was typed: the
    // button keeps its place in the tab order and takes Space and Enter, and the total then
    // matches the boxes as they stand. The page as written has it disabled, a press shown refused
    // until this script is there to take it (and for good without JavaScript). Pressed early, the
    // button stays drawn held down until then, so that the press does not look lost.
    let pressedEarly = false;
    const pressEarly = () => {
        pressedEarly = true;
        button.classList.add("held");
    };
    button.addEventListener("click", pressEarly);
    button.disabled = false;

    const core = await createCore(coreOptions);

    // --- the result box: the whole total is its value; a total too wide is drawn shorter ---

    // Whether a text fits the result box at a size in points, measured on the element that draws
    // the fitted total: it lies over the box with the box's face, language and padding, so its
    // own resolved font and room are the box's. Its width in the form's own CSS px, whatever the
    // form's scale on a phone; rounded as the desktop's TextFits rounds.
    function fitsAt(text, pointSize) {
        shownText.textContent = text;
        shown.style.fontSize = `${pointSize}pt`;
        const scale = shown.getBoundingClientRect().width / shown.offsetWidth;
        const range = document.createRange();
        range.selectNodeContents(shownText);
        const width = range.getBoundingClientRect().width / scale;
        const style = getComputedStyle(shown);
        const room =
            shown.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        return Math.round(width) <= room;
    }

    // The core's FitTotal for the box's text, measured once for each text and face: the box is
    // drawn anew at every selection change while it has the focus.
    let fitted = { key: null };
    function fittedTotal(text) {
        const ownPointSize = parseFloat(getComputedStyle(result).fontSize) / kPixelsPerPoint;
        const key = `${text}\n${ownPointSize}`;
        if (fitted.key === key) return fitted;
        const wasHidden = shown.hidden;
        shown.hidden = false;
        const fit = core.fitTotal(text, ownPointSize, fitsAt);
        shown.hidden = wasHidden;
        fitted = { key, ...fit, whole: fit.text === text && fit.pointSize === ownPointSize };
        return fitted;
    }
    const forgetFit = () => {
        fitted = { key: null };
    };

    // The press that brings the focus into the box selects its whole text (the core's rule), on
    // the click that ends it; until then the fitted total stays drawn. A drag that selects a part
    // keeps that part.
    // A right press (for the menu with Copy) is such a press too.
    let pressBringingFocus = false;
    result.addEventListener("pointerdown", () => {
        pressBringingFocus = core.pressSelectsWholeTotal(document.activeElement === result);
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

    // As the desktop's result box: the fitted total unless it is being edited; the box's own text
    // and its tooltip keep the whole total.
    function drawResult() {
        const text = result.value;
        const fit = fittedTotal(text);
        const focused = document.activeElement === result;
        const hasSelection = focused && result.selectionStart !== result.selectionEnd;
        const selectedWhole =
            text !== "" && result.selectionStart === 0 && result.selectionEnd === text.length;
        const held = pressBringingFocus && !hasSelection;
        const drawn =
            !fit.whole &&
            (held || core.drawsFittedTotal(focused, hasSelection, focused && selectedWhole));
        shown.hidden = !drawn;
        if (drawn) {
            shownText.textContent = fit.text;
            shown.style.fontSize = `${fit.pointSize}pt`;
            shown.classList.toggle("selected", focused && (selectedWhole || held));
        }
        const hint = core.hintForResult(cues[result.id], text, fit.whole);
        showHint(result, hint.toolTip, hint.description);
    }

    // --- marks: the reason as tooltip, accessible description and visible line; aria-invalid ---

    function showHint(box, toolTip, description) {
        const described = document.getElementById(`${box.id}-cue`);
        if (described.textContent !== description) {
            described.textContent = description;
            if (description === "") box.removeAttribute("aria-describedby");
            else box.setAttribute("aria-describedby", described.id);
        }
        if (box.title !== toolTip) {
            if (toolTip === "") box.removeAttribute("title");
            else box.title = toolTip;
        }
        showReason();
    }

    // The visible reason, below the form on every device (a touch screen shows no tooltip): the
    // focused box's, else the result box's after a press that gave no total.
    function showReason() {
        const focused = boxes[document.activeElement?.id];
        const reason = (focused && cues[focused.id]) || cues[result.id];
        if (reasonLine.textContent !== reason) reasonLine.textContent = reason;
    }

    // While Load runs, the boxes read as empty, as the window's are when it is created, whatever
    // the page was written with or the user typed; the start texts Load sets are kept here.
    let loading = false;
    const loaded = {};

    const page = {
        text: (box) => (loading ? (loaded[box] ?? "") : boxes[box].value),
        setText(box, text) {
            if (loading) {
                loaded[box] = text;
                return;
            }
            const input = boxes[box];
            input.value = text;
            // The desktop's SetText leaves the cursor at the start, so a long text shows its start.
            // A box without the focus keeps it so (a phone's browser may focus a box whose
            // selection is set).
            if (document.activeElement === input) input.setSelectionRange(0, 0);
            input.scrollLeft = 0;
            if (input === result) drawResult();
        },
        showCue(box, cue) {
            const input = boxes[box];
            if (cues[box] === cue) return; // keystrokes in a box that stays valid cost nothing here
            cues[box] = cue;
            if (cue === "") input.removeAttribute("aria-invalid");
            else input.setAttribute("aria-invalid", "true");
            if (input === result) drawResult();
            else showHint(input, cue, cue);
        },
    };

    const calculator = new core.Calculator(page);

    // Load on empty boxes, then each box as it stands: the start text written into the page where
    // nobody typed, else what the user typed, which goes through its Change as typing after Load
    // would. A box still composing gets its Change when the composition ends.
    function takeUpEarlyInput() {
        loading = true;
        calculator.load();
        loading = false;
        for (const [box, input] of Object.entries(boxes)) {
            const startText = loaded[box] ?? "";
            if (input.value === input.defaultValue && input.value !== startText) {
                input.value = startText; // a page written without its start texts
                input.scrollLeft = 0;
            }
            if (input.value !== startText && !composing.has(input)) calculator.change(box);
        }
    }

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
        input.addEventListener("focus", showReason);
        input.addEventListener("blur", showReason);
    }
    for (const type of ["focus", "blur", "select", "keyup", "pointerup"])
        result.addEventListener(type, drawResult);
    document.addEventListener("selectionchange", () => {
        if (document.activeElement === result) drawResult();
    });

    // Enter or Space on the button, or a click, is the button's click; Enter in a box is nothing,
    // as the boxes are in no <form>.
    let announced = "";
    // The result box's name, as its captions give it (aria-labelledby).
    const resultName = result
        .getAttribute("aria-labelledby")
        .split(" ")
        .map((id) => document.getElementById(id).textContent)
        .join(" ");
    function press() {
        calculator.click();
        // For screen readers, each press anew (a live region says only what changed): the new
        // total by the box's name, or the reason there is none, never the box's text as a total.
        const cue = cues[result.id];
        let text = cue === "" ? `${resultName} ${result.value}` : cue;
        if (text === announced) text += "\u00a0";
        announced = text;
        announcer.textContent = text;
    }

    // Phones: the form takes the screen's width and keeps its proportions, no taller than the
    // screen (a phone on its side, a tablet). On a desktop it keeps the control table's size
    // unless the window is narrower. Only a new width scales it anew: a phone's keyboard coming
    // up makes the window shorter, and the form must not shrink under the user's finger.
    const coarse = matchMedia("(pointer: coarse)");
    let scaledFor = -1;
    function scaleToWidth(force) {
        const width = Number(form.dataset.width);
        const height = Number(form.dataset.height);
        const room = document.documentElement.clientWidth;
        if (room === scaledFor && force !== true) return;
        scaledFor = room;
        const tall = document.documentElement.clientHeight / height;
        const scale = coarse.matches
            ? Math.min(room / width, Math.max(tall, 1))
            : Math.min(1, room / width);
        form.style.transform = scale === 1 ? "" : `scale(${scale})`;
        form.parentElement.style.width = `${width * scale}px`;
        form.parentElement.style.height = `${height * scale}px`;
    }
    addEventListener("resize", scaleToWidth);
    coarse.addEventListener("change", () => scaleToWidth(true));
    scaleToWidth(true);

    takeUpEarlyInput();
    drawResult();
    button.removeEventListener("click", pressEarly);
    button.addEventListener("click", press);
    if (pressedEarly) press();
    button.classList.remove("held");
    // The caption font changes no box, but a late font may change how wide a total is drawn.
    document.fonts.ready.then(() => {
        forgetFit();
        drawResult();
    });

    // A returning visit asks for a new worker at once: a browser's own check comes later, and
    // Chromium puts it off while the page is reloaded again and again. The worker's script is
    // always asked of the server itself.
    if (serviceWorker && "serviceWorker" in navigator)
        navigator.serviceWorker
            .register(serviceWorker, { updateViaCache: "none" })
            .then((registration) => registration.active && registration.update())
            .catch(() => {});

    performance.mark("quillomet-ready");
    document.documentElement.dataset.ready = "true";
}
