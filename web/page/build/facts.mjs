// What the page is built from: the window's facts (tools/window_facts.cpp writes them from the
// control table as JSON), the icons, and the program's own words from its desktop entry.
import fs from "node:fs";
import path from "node:path";
import { fail } from "./fail.mjs";

export function readFacts(factsFile, source) {
    const table = JSON.parse(fs.readFileSync(factsFile, "utf8"));
    return { table, icons: iconsOf(table), description: descriptionOf(source) };
}

// What the page and its manifest show: a browser tab's icon, an installed app's icons, and the
// maskable ones that an app launcher may cut to its own shape.
function iconsOf(table) {
    return [
        ...[...table.iconSizes, ...table.webIconSizes].map((size) => ({
            size,
            file: `icon-${size}.png`,
        })),
        ...table.maskableIconSizes.map((size) => ({
            size,
            file: `icon-maskable-${size}.png`,
            maskable: true,
        })),
    ];
}

// The few words a search engine or a share sheet shows of the page, and an installed app's: the
// program's own, as its desktop entry says them in Chinese.
function descriptionOf(source) {
    const desktopEntry = fs.readFileSync(
        path.join(source, "packaging", "linux", "org.quillomet.Quillomet.desktop"),
        "utf8",
    );
    const description = /^Comment\[zh_CN\]=(.+)$/m.exec(desktopEntry)?.[1];
    if (!description) fail("the desktop entry has no Comment[zh_CN]");
    return description;
}

// The tab's icon: the first of the window's icon sizes of 32 px or more.
export const faviconSizeOf = (table) =>
    table.iconSizes.find((size) => size >= 32) ?? table.iconSizes[0];

// Each text box's input (what it feeds: its quantity and start text); the result box has none.
export const boxInputsOf = (table) =>
    Object.fromEntries(
        table.controls
            .filter((control) => control.kind === "textbox")
            .map((control) => [control.name, control.input]),
    );
