// index.html and style.css are templates: each {{name}} in them is filled in at build time.
import fs from "node:fs";
import path from "node:path";
import { fail } from "./fail.mjs";

export const escapeHtml = (text) =>
    String(text).replace(
        /[&<>"]/g,
        (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c],
    );

export const cssString = (text) => `"${String(text).replace(/["\\]/g, "\\$&")}"`;

// The template with each {{name}} filled in and its comments left out; a name the template has
// and the values lack, or the other way round, stops the build.
export function fillTemplate(pageSources, file, comment, values) {
    const template = fs.readFileSync(path.join(pageSources, file), "utf8");
    const used = new Set();
    const filled = template
        .replace(comment, "")
        .replace(/\n{3,}/g, "\n\n")
        .trimStart()
        .replace(/\{\{(\w+)\}\}/g, (_, name) => {
            if (!(name in values)) fail(`${file} has {{${name}}}, which nothing fills in`);
            used.add(name);
            return values[name];
        });
    const unused = Object.keys(values).filter((name) => !used.has(name));
    if (unused.length) fail(`${file} has no {{${unused.join("}}, {{")}}}`);
    return filled;
}
