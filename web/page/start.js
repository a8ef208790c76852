// The page's side of the calculator: the browser's own <input> boxes and <button>, laid out by
// make_page.mjs from the control table, with the desktop window's model and event procedures
// running in the WebAssembly core. This module and those it imports are the whole of the page's
// logic; the served app.js and the single quillomet.html hold them in one script (make_page.mjs
// puts them after one another) after the core's loader, and call start().
//
// What the window does, the page does in the same order: Load fills the boxes; every edit of a
// box outside an input-method composition runs its Change (the stored value and the reason); the
// button runs Click. The core calls back through the operations of `page` (boxes.js). What
// the result box draws and says is the core's rule too (events/result_box_rules.h); the page only
// measures and draws.
//
// The boxes are usable before the core is: the page is written with the start texts in them, and
// what the user types or presses meanwhile is taken up when the core starts (takeUpEarlyInput).
// Before the core, the boxes take typing and a press waits for the core: early.js, run as the
// form is parsed, puts the focus in the first box, marks a box while an input method composes in
// it (data-composing) and takes the presses made before the core is ready; they show as the
// button held down.
import { announcer } from "./announce.js";
import { boxMarks, forwardBoxEvents, pageTexts } from "./boxes.js";
import { sayWhyTheCoreFailed } from "./core_failure.js";
import { showCutSigns } from "./cut_signs.js";
import { followSelection, showResultBox } from "./result_box.js";
import { registerWorker } from "./worker_registration.js";

// loadCore gives the core's createCore: the site imports the core's script then, so that this
// script runs, and can say so, where that fails; the single file holds the core already.
// options.core: what createCore takes (the single file hands it the .wasm's bytes);
// options.serviceWorker: the worker's script, which only the site has.
export async function start(loadCore, { core: coreOptions = {}, serviceWorker } = {}) {
    const form = document.getElementById("form");
    const boxes = Object.fromEntries(
        [...form.querySelectorAll("input")].map((input) => [input.id, input]),
    );
    const reasons = Object.fromEntries(Object.keys(boxes).map((name) => [name, ""]));
    const button = form.querySelector("button");
    const core = await startCore(loadCore, coreOptions, button);
    if (!core) return;
    // The core says which box is the result box; the page draws its total over it (the element
    // shown), and a box whose text runs past an edge shows a sign there, but for a fitted total.
    const result = boxes[core.resultBox()];
    const shown = document.getElementById(`${result.id}-shown`);
    const showCut = showCutSigns(
        core,
        Object.values(boxes),
        (input) => input === result && !shown.hidden,
    );
    const [markBox, showReasonLine] = boxMarks(boxes, reasons, result);
    const [drawResult, forgetFit] = showResultBox(core, result, shown, reasons, showCut, markBox);
    const shows = { drawResult, markBox, announce: announcer() };
    const [page, load] = pageTexts(boxes, reasons, result, shows);
    const calculator = new core.Calculator(page);
    forwardBoxEvents(calculator, boxes, result, drawResult, showReasonLine);
    followSelection(result, drawResult);

    takeUpEarlyInput(calculator, boxes, load(calculator));
    drawResult();
    takePresses(calculator, button);
    // The caption font changes no box, but a late font may change how wide a total is drawn.
    document.fonts.ready.then(() => {
        forgetFit();
        drawResult();
    });
    registerWorker(serviceWorker);
    performance.mark("quillomet-ready");
    document.documentElement.dataset.ready = "true";
}

// The core, or nothing where it did not come (the page then says why).
async function startCore(loadCore, coreOptions, button) {
    try {
        return await (
            await loadCore()
        )(coreOptions);
    } catch {
        await sayWhyTheCoreFailed(button);
        return null;
    }
}

// Load on empty boxes (load, which gave the start texts it set), then each box as it stands: the
// start text written into the page where nobody typed, else what the user typed, which goes
// through its Change as typing after Load would. A box still composing gets its Change when the
// composition ends.
function takeUpEarlyInput(calculator, boxes, loaded) {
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

// Enter or Space on the button, or a click, is the button's click; Enter in a box is nothing, as
// the boxes are in no <form>. A press before the core was ready is carried out now, after what
// was typed, so that the total matches the boxes as they stand. The Click announces itself.
function takePresses(calculator, button) {
    const press = () => calculator.click();
    const pressedEarly = button.classList.contains("held");
    button.addEventListener("click", press);
    if (pressedEarly) press();
    button.classList.remove("held");
}
