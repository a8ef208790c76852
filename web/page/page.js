// The page's side of the calculator: the browser's own <input> boxes and <button>, laid out by
// make_page.mjs from the control table, with the desktop window's model and event procedures
// running in the WebAssembly core. This file is the whole of the page's logic; the served app.js
// and the single quillomet.html put it after the core's loader and call start().
//
// What the window does, the page does in the same order: Load fills the boxes; every edit of a
// box outside an input-method composition runs its Change (the stored value and the cue); the
// button runs Click. The core calls back through the three operations of `page` below.

const kBoxes = ["Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"];

const kPixelsPerPoint = 96 / 72;

export async function start(createCore, coreOptions) {
    const core = await createCore(coreOptions ?? {});
    const form = document.getElementById("form");
    const boxes = Object.fromEntries(kBoxes.map((name) => [name, document.getElementById(name)]));
    const cues = Object.fromEntries(kBoxes.map((name) => [name, ""]));
    const button = document.getElementById("Command1");
    const announcer = document.getElementById("announce");
    const result = boxes.Text5;
    const shown = document.getElementById("Text5-shown");
    const measure = document.createElement("canvas").getContext("2d");
    // The type a wide total shrinks to before it is drawn shorter, as on the desktop; written into
    // the page from the control table at build time.
    const smallestPointSize = Number(form.dataset.smallestTotalPointSize);

    // --- the result box: the whole total is its value; a total too wide is drawn shorter ---

    function roomOf(box) {
        const style = getComputedStyle(box);
        return box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    }

    function fontAt(style, points) {
        return `${style.fontStyle} ${style.fontWeight} ${points * kPixelsPerPoint}px ${style.fontFamily}`;
    }

    function fits(text, font, room) {
        measure.font = font;
        return Math.round(measure.measureText(text).width) <= room;
    }

    // The desktop's FitText: the box's own type when the text fits; else smaller type, down to
    // 7 pt, and at the size reached the longest form that the shared rule (the core's
    // ShortenedTotal) finds to fit. Returns null when the whole text fits the box's own type.
    function fittedTotal(text) {
        const style = getComputedStyle(result);
        const room = roomOf(result);
        const own = parseFloat(style.fontSize) / kPixelsPerPoint;
        if (text === "" || fits(text, fontAt(style, own), room))
            return null;
        const smallest = Math.min(own, smallestPointSize);
        measure.font = fontAt(style, own);
        const advance = measure.measureText(text).width;
        let size = Math.min(Math.max((own * room) / advance, smallest), own);
        while (!fits(text, fontAt(style, size), room) && size > smallest)
            size = Math.max(size - 0.25, smallest);
        const font = fontAt(style, size);
        const form = core.shortenedTotal(text, (candidate) => fits(candidate, font, room));
        return { size, text: form };
    }

    // As the desktop's result box: drawn shorter unless it is being edited (focused, and not
    // selected whole); the box's own text, its tooltip and its description keep the whole total.
    function drawResult() {
        const text = result.value;
        const fitted = fittedTotal(text);
        const focused = document.activeElement === result;
        const selectedWhole =
            text !== "" && result.selectionStart === 0 && result.selectionEnd === text.length;
        const drawn = fitted !== null && (!focused || selectedWhole);
        shown.hidden = !drawn;
        if (drawn) {
            shown.firstElementChild.textContent = fitted.text;
            shown.style.fontSize = `${fitted.size}pt`;
            shown.classList.toggle("selected", focused && selectedWhole);
        }
        showHint(result, fitted !== null);
    }

    // --- marks: the reason as tooltip and accessible description, aria-invalid, light red ---

    function showHint(box, offersWholeText) {
        let hint = cues[box.id];
        if (offersWholeText)
            hint = hint === "" ? box.value : `${hint}\n${box.value}`;
        const description = document.getElementById(`${box.id}-cue`);
        if (description.textContent === hint && box.title === hint)
            return;
        description.textContent = hint;
        if (hint === "") {
            box.removeAttribute("title");
            box.removeAttribute("aria-describedby");
        } else {
            box.title = hint;
            box.setAttribute("aria-describedby", description.id);
        }
    }

    const page = {
        text: (box) => boxes[box].value,
        setText(box, text) {
            const input = boxes[box];
            input.value = text;
            // The desktop's SetText leaves the cursor at the start, so a long text shows its start.
            // A box without the focus keeps it so (a phone's browser may focus a box whose
            // selection is set).
            if (document.activeElement === input)
                input.setSelectionRange(0, 0);
            input.scrollLeft = 0;
            if (input === result)
                drawResult();
        },
        showCue(box, cue) {
            const input = boxes[box];
            if (cues[box] === cue)
                return; // keystrokes in a box that stays valid cost nothing here
            cues[box] = cue;
            if (cue === "")
                input.removeAttribute("aria-invalid");
            else
                input.setAttribute("aria-invalid", "true");
            if (input === result)
                drawResult();
            else
                showHint(input, false);
        },
    };

    const calculator = new core.Calculator(page);

    for (const input of Object.values(boxes)) {
        const box = input.id;
        input.addEventListener("input", (event) => {
            if (!event.isComposing)
                calculator.change(box);
            if (input === result)
                drawResult();
        });
        // The committed text of an input method; its input event may come while still composing.
        input.addEventListener("compositionend", () => calculator.change(box));
        // A double-click selects the whole number, not the word between a point and an "e".
        input.addEventListener("dblclick", () => {
            input.select();
            if (input === result)
                drawResult();
        });
    }
    for (const type of ["focus", "blur", "select", "keyup", "pointerup"])
        result.addEventListener(type, drawResult);
    document.addEventListener("selectionchange", () => {
        if (document.activeElement === result)
            drawResult();
    });

    // Enter or Space on the button, or a click, is the button's click; Enter in a box is nothing,
    // as the boxes are in no <form>.
    let announced = "";
    // The result box's name, as its labels give it (aria-labelledby).
    const resultName = result.getAttribute("aria-labelledby").split(" ")
        .map((id) => document.getElementById(id).textContent).join(" ");
    button.addEventListener("click", () => {
        calculator.click();
        // The total for screen readers, each press anew (a live region says only what changed).
        const cue = cues.Text5;
        let text = `${resultName} ${result.value}${cue ? `，${cue}` : ""}`;
        if (text === announced)
            text += "\u00a0";
        announced = text;
        announcer.textContent = text;
    });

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
        if (room === scaledFor && force !== true)
            return;
        scaledFor = room;
        const tall = document.documentElement.clientHeight / height;
        const scale = coarse.matches ? Math.min(room / width, Math.max(tall, 1)) : Math.min(1, room / width);
        form.style.transform = scale === 1 ? "" : `scale(${scale})`;
        form.parentElement.style.width = `${width * scale}px`;
        form.parentElement.style.height = `${height * scale}px`;
    }
    addEventListener("resize", scaleToWidth);
    coarse.addEventListener("change", () => scaleToWidth(true));
    scaleToWidth(true);

    calculator.load();
    // The caption font changes no box, but a late font may change how wide a total is drawn.
    document.fonts.ready.then(drawResult);

    // The window's start: the focus in Text1 with its 18 selected, so that typing replaces it.
    boxes.Text1.focus();
    boxes.Text1.select();

    if ("serviceWorker" in navigator && location.protocol !== "file:")
        navigator.serviceWorker.register("sw.js").catch(() => {});

    performance.mark("quillomet-ready");
    document.documentElement.dataset.ready = "true";
}
