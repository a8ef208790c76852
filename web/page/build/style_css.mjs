// The style, style.css: every control's place, size and colour from the window's facts, the
// caption faces and sizes, the colours, and the URLs of the font and the picture.
import { cssString, fillTemplate } from "./templates.mjs";

// Gives the function that writes the style with the given URLs of the font and the two pictures;
// backgroundShade stands in the picture's place until it arrives.
export function styleWriter(pageSources, table, backgroundShade) {
    const captionFamilies =
        [...table.captionFamilies, "Quillomet Caption"].map(cssString).join(", ") + ", serif";
    const c = table.colours;
    const controlRules = controlRulesOf(table).join("\n");
    return (urls) =>
        fillTemplate(pageSources, "style.css", /\/\*[\s\S]*?\*\/\n?/g, {
            fontUrl: urls.font,
            backgroundUrl: urls.background,
            sharpBackgroundUrl: urls.sharpBackground,
            backgroundShade,
            clientWidth: table.clientWidth,
            clientHeight: table.clientHeight,
            labelPointSize: table.labelPointSize,
            buttonPointSize: table.buttonPointSize,
            captionFamilies,
            selection: c.selection,
            controlFace: c.controlFace,
            markBackground: c.markBackground,
            markText: c.markText,
            controlRules,
        });
}

// Each control's place, size and colour; the result box's drawn total lies over the box.
function controlRulesOf(table) {
    const rect = (r) =>
        `left: ${r.left}px; top: ${r.top}px; width: ${r.width}px; height: ${r.height}px;`;
    const rules = [];
    for (const control of table.controls) {
        const colour = control.colour ? ` color: ${control.colour};` : "";
        rules.push(`#${control.name} { ${rect(control)}${colour} }`);
        if (control.name === table.resultBox)
            rules.push(`#${control.name}-shown { ${rect(control)} }`);
    }
    return rules;
}
