// The page, index.html: its controls from the window's facts, in the order that draws and
// focuses them as the window does.
import { boxInputsOf } from "./facts.mjs";
import { escapeHtml, fillTemplate } from "./templates.mjs";

// Gives the function that writes the page with its policy, the head's links and the inline start.
export function pageWriter(pageSources, { table, description }) {
    const boxInput = boxInputsOf(table);
    // Labels first, so that the boxes and the button lie above the parts of labels they cover;
    // the rest in the table's tab order, which is then the document's own: no tabindex above 0.
    const labels = table.controls.filter((control) => control.kind === "label");
    const focusable = table.controls
        .filter((control) => control.kind !== "label")
        .sort((a, b) => a.tabIndex - b.tabIndex);
    const boxNames = table.controls
        .filter((control) => control.kind === "textbox")
        .map((control) => control.name)
        .sort();
    return ({ csp, head, early }) =>
        fillTemplate(pageSources, "index.html", /<!--[\s\S]*?-->\n?/g, {
            csp: escapeHtml(csp),
            title: escapeHtml(table.title),
            description: escapeHtml(description),
            themeColour: table.colours.controlFace,
            head: head.join("\n"),
            controls: [...labels, ...focusable]
                .map((control) => controlHtml(control, boxInput[control.name], table))
                .join("\n"),
            early: `<script>${early}</script>`,
            reasons: boxNames.map((name) => `<span id="${name}-reason" hidden></span>`).join("\n"),
        });
}

// The keyboard a phone shows. A diameter takes a decimal point and never needs a sign (a circle's
// area is the same for -d), so the decimal pad. A count may be negative to take bars away, and
// the decimal and numeric pads have no minus sign, so the full keyboard. The result box feeds
// nothing: no keyboard pops up over the form when it is tapped to read or copy the total.
function inputMode(input) {
    if (!input) return "none";
    return input.quantity === "diameter" ? "decimal" : "text";
}

// A control's element; input is what a box feeds (none for the result box).
function controlHtml(control, input, table) {
    const name = escapeHtml(control.name);
    if (control.kind === "label")
        return `<span id="${name}" class="label" aria-hidden="true">${escapeHtml(control.caption)}</span>`;
    // Boxes and the button are named as the desktop names them: the labels' captions beside a
    // box, the button's caption without the spaces that spread it out for the eye. The button is
    // refused until the page's script runs, which takes a press from then on, and without
    // JavaScript.
    const label = `aria-label="${escapeHtml(control.accessibleName)}"`;
    if (control.kind === "button")
        return `<button id="${name}" type="button" ${label} disabled autocomplete="off">${escapeHtml(control.caption)}</button>`;
    const attributes = [
        `id="${name}"`,
        `type="text"`,
        label,
        `inputmode="${inputMode(input)}"`,
        `autocomplete="off"`,
        `autocapitalize="off"`,
        `autocorrect="off"`,
        `spellcheck="false"`,
    ];
    // The start text from the first paint, before the core runs (the page's script takes it up
    // then).
    if (input) attributes.push(`value="${escapeHtml(input.startText)}"`);
    // The box that has the focus at the start (early.js selects its text).
    if (control.name === table.firstFocus) attributes.push("data-first-focus");
    let html = `<input ${attributes.join(" ")}>`;
    if (control.name === table.resultBox)
        html += `<span id="${name}-shown" class="shown" aria-hidden="true" hidden><span></span></span>`;
    return html;
}
