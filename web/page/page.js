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

// The sign of a cut: where a box's text runs past an edge, a small mark at that edge, so that a
// number cut there is not read as a shorter one. Each box gets a layer over its inside, after the
// box and what draws over it, on which style.css draws the sign at each edge that cuts the text,
// by the core's rule: the box scrolled so far from its text's start, the text so wide, seen in so
// much room. drawnWhole(input) says where a box's text is drawn otherwise, uncut. Returns the
// function that shows a box's signs anew, for a box the page draws anew.
function showCutSigns(core, inputs, drawnWhole) {
    const signs = new Map(
        inputs.map((input) => {
            const sign = document.createElement("span");
            sign.className = "cut";
            sign.setAttribute("aria-hidden", "true");
            const drawer = input.nextElementSibling;
            (drawer?.classList.contains("shown") ? drawer : input).after(sign);
            return [input, sign];
        }),
    );
    function showCut(input) {
        const sign = signs.get(input);
        const cut = drawnWhole(input)
            ? { left: false, right: false }
            : core.cutEdges(input.scrollWidth, input.scrollLeft, input.clientWidth);
        if (cut.left || cut.right) {
            sign.style.left = `${input.offsetLeft + input.clientLeft}px`;
            sign.style.top = `${input.offsetTop + input.clientTop}px`;
            sign.style.width = `${input.clientWidth}px`;
            sign.style.height = `${input.clientHeight}px`;
        }
        sign.classList.toggle("left", cut.left);
        sign.classList.toggle("right", cut.right);
    }
    // Typing, the caret's moves and a selection scroll a box; a late font lays its text anew.
    for (const input of inputs)
        for (const type of ["input", "scroll", "select", "focus", "blur", "keyup", "pointerup"])
            input.addEventListener(type, () => showCut(input));
    const showAll = () => inputs.forEach(showCut);
    addEventListener("resize", showAll);
    document.fonts.ready.then(showAll);
    showAll();
    return showCut;
}

// Whether the browser runs WebAssembly at all: the smallest module there is, its header alone.
async function canRunWebAssembly() {
    try {
        await WebAssembly.instantiate(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
        return true;
    } catch {
        return false;
    }
}

// loadCore gives the core's createCore: the site imports the core's script then, so that this
// script runs, and can say so, where that fails; the single file holds the core already.
// options.core: what createCore takes (the single file hands it the .wasm's bytes);
// options.serviceWorker: the worker's script, which only the site has.
export async function start(loadCore, { core: coreOptions = {}, serviceWorker } = {}) {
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

    // early.js, run as the form was parsed, has put the focus in the first box, marks a box while
    // an input method composes in it (data-composing) and takes the presses made before the core
    // is ready; they show as the button held down.

    // Where the core does not come (its script or its .wasm missing, the network gone) or the
    // browser cannot run it, the page says which, above the form, and a press made meanwhile is
    // let go; the boxes keep what was typed.
    let core;
    try {
        core = await (await loadCore())(coreOptions);
    } catch {
        // No press is held from now on (early.js holds one only while the page is loading).
        document.documentElement.dataset.ready = "failed";
        button.classList.remove("held");
        const failed = (await canRunWebAssembly()) ? "core-failed" : "no-webassembly";
        document.getElementById(failed).hidden = false;
        return;
    }

    // A box whose text runs past an edge shows a sign there; the fitted total is drawn whole.
    const fittedWhole = (input) => input === result && !shown.hidden;
    const showCut = showCutSigns(core, Object.values(boxes), fittedWhole);

    // --- the result box: the whole total is its value; a total too wide is drawn shorter ---

    // A text's width in the result box at a size in points, and the box's room, measured on the
    // element that draws the fitted total: it lies over the box with the box's face, language and
    // padding, so its own resolved font (at the size the browser uses, which a reader's minimum
    // font size may raise) and room are the box's. In the form's own CSS px, whatever the form's
    // scale on a phone.
    function measure(text, pointSize) {
        shownText.textContent = text;
        shown.style.fontSize = `${pointSize}pt`;
        shownText.style.transform = "";
        const scale = shown.getBoundingClientRect().width / shown.offsetWidth;
        const range = document.createRange();
        range.selectNodeContents(shownText);
        const width = range.getBoundingClientRect().width / scale;
        const style = getComputedStyle(shown);
        const room =
            shown.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        return { width, room };
    }

    // Whether a text fits the result box at a size in points; rounded as the desktop's TextFits
    // rounds.
    function fitsAt(text, pointSize) {
        const { width, room } = measure(text, pointSize);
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
        // A form wider than the room, even the shortest, is narrowed to it, never cut.
        const { width, room } = fit.wider ? measure(fit.text, fit.pointSize) : {};
        const squeeze = fit.wider ? Math.min(1, room / width) : 1;
        shown.hidden = wasHidden;
        fitted = {
            key,
            ...fit,
            squeeze,
            whole: fit.text === text && fit.pointSize === ownPointSize,
        };
        return fitted;
    }
    const forgetFit = () => {
        fitted = { key: null };
    };

    // The press that brings the focus into the box selects its whole text (the core's rule), on
    // the click that ends it; until then the fitted total stays drawn. A drag that selects a part
    // keeps that part.
    // A right press (for the menu with Copy) is such a press too.
    // The press's first event decides, before the focus moves: WebKit sends no pointerdown for
    // the press after a context menu, only its mousedown.
    let pressBringingFocus = false;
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
            shownText.style.transform = fit.squeeze < 1 ? `scaleX(${fit.squeeze})` : "";
            shown.classList.toggle("selected", focused && (selectedWhole || held));
        }
        const hint = core.hintForResult(cues[result.id], text, fit.whole);
        showHint(result, hint.toolTip, hint.description);
        showCut(result);
    }

    // --- marks: the reason as tooltip, accessible description and visible line; aria-invalid ---

    function showHint(box, toolTip, description) {
        // The box stays described by its cue, also when that is empty: a box described by
        // nothing is described by its title, which for a wide total is its value again.
        const described = document.getElementById(`${box.id}-cue`);
        if (described.textContent !== description) described.textContent = description;
        if (!box.hasAttribute("aria-describedby"))
            box.setAttribute("aria-describedby", described.id);
        if (box.title !== toolTip) {
            if (toolTip === "") box.removeAttribute("title");
            else box.title = toolTip;
        }
        showReason();
    }

    // The visible reason, by the form on every device (a touch screen shows no tooltip): the
    // focused box's, else the result box's after a press that gave no total. Its box's lower edge
    // in the form, for a phone on its side, which shows the reason level with the box.
    function showReason() {
        const focused = boxes[document.activeElement?.id];
        const box = focused && cues[focused.id] ? focused : result;
        const reason = cues[box.id];
        if (reasonLine.textContent !== reason) reasonLine.textContent = reason;
        reasonLine.style.setProperty("--box-bottom", box.offsetTop + box.offsetHeight);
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
            if (input.value !== startText && !input.hasAttribute("data-composing"))
                calculator.change(box);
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
    function press() {
        calculator.click();
        // For screen readers, each press anew (a live region says only what changed): the new
        // total by the box's name, or the reason there is none, never the box's text as a total.
        let text = core.clickAnnouncement(cues[result.id], result.value);
        if (text === announced) text += "\u00a0";
        announced = text;
        announcer.textContent = text;
    }

    takeUpEarlyInput();
    drawResult();
    // A press before the core was ready is carried out now, after what was typed, so that the
    // total matches the boxes as they stand.
    const pressedEarly = button.classList.contains("held");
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
