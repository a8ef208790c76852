// The page's script as one file, so that a first visit asks for it once: its ES modules (each
// importing the others as `import { name, ... } from "./module.js";`) one after the other in the
// order a browser runs them, each import left out and each `export` made a plain declaration.
// In one scope the modules mean what they meant apart as long as no name passes from one to
// another but by an import, which is checked: a top-level name of one module that another names
// outside its comments without importing it (its own name for something else, a browser global it
// means, or a local of its own of that name, which the check does not tell apart) stops the build,
// as does an import of a name not exported, a cycle, or an import or export of another form.
// Written for the page's modules as prettier and eslint keep them: a top-level statement starts at
// the line's start, what is nested is indented, a declaration declares one name (one-var), and a
// line comment follows a space or starts the line (no string of the modules holds " //").
import fs from "node:fs";
import path from "node:path";

const kImport = /^import\s*\{([^}]*)\}\s*from\s*"\.\/([\w-]+\.js)";[^\S\n]*\n?/gm;
// A top-level declaration, exported or not, and its name.
const kDeclaration = /^(?:export\s+)?(?:async\s+)?(?:function\*?|const|let|class)\s+([\w$]+)/gm;
// What the bundle cannot take: another import, an export of anything but one declaration, a
// top-level var or destructuring declaration (whose names the check would not see).
const kOtherForm =
    /^(?:import\b|export\b(?!\s+(?:async\s+)?(?:function|const|let|class)\s+[\w$])|(?:const|let)\s*[[{]|var\b)/m;

// Returns the script and the names the entry module exports.
export function bundle(folder, entry) {
    const modules = new Map();
    const order = [];
    const visit = (file, importers) => {
        if (importers.includes(file))
            throw new Error(`${[...importers, file].join(" imports ")}: a cycle`);
        if (modules.has(file)) return;
        const module = readModule(folder, file);
        modules.set(file, module);
        for (const { from } of module.imports) visit(from, [...importers, file]);
        order.push(file);
    };
    visit(entry, []);
    for (const file of order) checkNames(file, modules);
    return {
        code: order.map((file) => modules.get(file).body).join("\n"),
        exported: modules.get(entry).exported,
        files: order,
    };
}

// A module's imports, the names it declares at its top level and exports, its code without its
// imports and comments, and its text without its imports and with its exports plain.
function readModule(folder, file) {
    const source = fs.readFileSync(path.join(folder, file), "utf8");
    const imports = [...source.matchAll(kImport)].map((match) => ({
        names: match[1]
            .split(",")
            .map((name) => name.trim())
            .filter(Boolean),
        from: match[2],
    }));
    const body = source.replace(kImport, "");
    const declared = [...body.matchAll(kDeclaration)].map((match) => match[1]);
    const exported = [...body.matchAll(kDeclaration)]
        .filter((match) => match[0].startsWith("export"))
        .map((match) => match[1]);
    const other = kOtherForm.exec(body);
    if (other) throw new Error(`${file}: "${other[0]}" is of a form the bundle does not take`);
    const renamed = imports.flatMap(({ names }) => names).find((name) => /\s/.test(name));
    if (renamed) throw new Error(`${file}: "${renamed}": an import keeps its name`);
    const code = body.replace(/\/\*[\s\S]*?\*\//g, "").replace(/(^|\s)\/\/.*$/gm, "$1");
    return { file, imports, declared, exported, code, body: body.replace(/^export\s+/gm, "") };
}

// Every name a module imports is exported there; every top-level name of another module that
// it names, it imports from there.
function checkNames(file, modules) {
    const module = modules.get(file);
    const imported = new Set();
    for (const { names, from } of module.imports)
        for (const name of names) {
            if (!modules.get(from).exported.includes(name))
                throw new Error(`${file} imports ${name}, which ${from} does not export`);
            imported.add(`${from}\0${name}`);
        }
    for (const [other, { declared }] of modules) {
        if (other === file) continue;
        for (const name of declared)
            if (namesIn(module.code, name) && !imported.has(`${other}\0${name}`))
                throw new Error(
                    `${file} names ${name}, a top-level name of ${other}, without importing it`,
                );
    }
}

// Whether a text names an identifier anywhere but as a property after a dot.
function namesIn(text, name) {
    const escaped = name.replace(/\$/g, "\\$");
    return new RegExp(`(?<![\\w$.])${escaped}(?![\\w$])`).test(text);
}
