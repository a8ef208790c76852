// The page's modules made one script (web/page/build/bundle.mjs): it runs as the modules run
// apart, and a set of modules whose meaning one scope would change stops the build. In Node alone:
//   node --test web/tests/page_bundle.mjs
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";
import { bundle } from "../page/build/bundle.mjs";

const kPage = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "page");

const work = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-bundle-"));
after(() => fs.rmSync(work, { recursive: true, force: true }));

function folderOf(modules) {
    const folder = fs.mkdtempSync(path.join(work, "modules-"));
    for (const [file, text] of Object.entries(modules))
        fs.writeFileSync(path.join(folder, file), text.replace(/^ {8}/gm, "").trimStart());
    return folder;
}

// A diamond: both sides import the shared module, which runs once, first; each side has a local
// of the same name inside a function, which stays its own. The shared module ends in a comment
// and no newline, which must not swallow the next module's first line.
const kDiamond = {
    "main.js": `
        import { left } from "./left.js";
        import {
            right,
        } from "./right.js";
        import { seen } from "./shared.js";
        seen.push("main");
        export function start() {
            return [left(), right(), ...seen];
        }
        `,
    "left.js": `
        import { seen, tag } from "./shared.js";
        seen.push("left");
        const get = () => "L";
        // Named in a comment only, right is no name of this module's.
        export const left = () => {
            const label = get();
            return tag(label);
        };
        `,
    "right.js": `
        import { seen, tag } from "./shared.js";
        seen.push("right");
        const marks = new Map([["right", "R"]]);
        // A method of the same name as another module's top-level get is no name of that one's.
        export function right() {
            const label = marks.get("right");
            return tag(label);
        }
        `,
    "shared.js": `
        export const seen = [];
        seen.push("shared");
        export async function later() {}
        export function tag(name) {
            return \`<\${name}>\`;
        }
        // The last line, a comment without a newline after it`,
};

test("the bundle runs as its modules do, in the order they run", async () => {
    const folder = folderOf(kDiamond);
    const apart = (await import(pathToFileURL(path.join(folder, "main.js")))).start();
    assert.deepEqual(apart, ["<L>", "<R>", "shared", "left", "right", "main"]);
    const made = bundle(folder, "main.js");
    assert.deepEqual(made.files, ["shared.js", "left.js", "right.js", "main.js"]);
    assert.deepEqual(made.exported, ["start"]);
    assert.doesNotMatch(made.code, /^\s*(import|export)\b/m);
    const script = path.join(folder, "bundle.mjs");
    fs.writeFileSync(script, `${made.code}\nexport { start };\n`);
    assert.deepEqual((await import(pathToFileURL(script))).start(), apart);
});

// Each row: what the modules do, the modules (main.js the entry), what the build says.
const kRefused = [
    [
        "a cycle",
        {
            "main.js": 'import { b } from "./b.js";\nexport const a = 1;\n',
            "b.js": 'import { a } from "./main.js";\nexport const b = a;\n',
        },
        /main\.js imports b\.js imports main\.js: a cycle/,
    ],
    [
        "an import of a name not exported",
        {
            "main.js": 'import { b } from "./b.js";\nb();\n',
            "b.js": "function b() {}\nexport const c = 1;\n",
        },
        /main\.js imports b, which b\.js does not export/,
    ],
    [
        "another module's name used without its import",
        {
            "main.js": 'import { c } from "./b.js";\nhelper(c);\n',
            "b.js": "export const c = 1;\nexport function helper() {}\n",
        },
        /main\.js names helper, a top-level name of b\.js, without importing it/,
    ],
    [
        "a browser global that another module declares",
        {
            "main.js": 'import { c } from "./b.js";\nconsole.log(status, c);\n',
            "b.js": 'const status = "";\nexport const c = status;\n',
        },
        /main\.js names status, a top-level name of b\.js/,
    ],
    [
        "a local named as another module's top-level name, which the check cannot tell apart",
        {
            "main.js":
                'import { c } from "./b.js";\nexport function start(draw) {\n    return draw(c);\n}\n',
            "b.js": "function draw() {}\nexport const c = draw;\n",
        },
        /main\.js names draw, a top-level name of b\.js/,
    ],
    [
        "two modules' own names alike",
        {
            "main.js": 'import { c } from "./b.js";\nfunction draw() {}\ndraw(c);\n',
            "b.js": "function draw() {}\nexport const c = draw;\n",
        },
        /names draw, a top-level name of/,
    ],
    [
        "an import renamed",
        {
            "main.js": 'import { c as d } from "./b.js";\nd();\n',
            "b.js": "export function c() {}\n",
        },
        /"c as d": an import keeps its name/,
    ],
    ["a default import", { "main.js": 'import b from "./b.js";\nb();\n' }, /"import" is of a form/],
    [
        "a namespace import",
        { "main.js": 'import * as b from "./b.js";\nb.c();\n' },
        /"import" is of a form/,
    ],
    [
        "a package's import",
        { "main.js": 'import { readFileSync } from "node:fs";\nreadFileSync();\n' },
        /"import" is of a form/,
    ],
    [
        "a default export",
        { "main.js": "export default function start() {}\n" },
        /"export" is of a form/,
    ],
    [
        "an export list",
        { "main.js": "function start() {}\nexport { start };\n" },
        /"export" is of a form/,
    ],
    ["a top-level var", { "main.js": "var start = 1;\n" }, /"var" is of a form/],
    [
        "a destructuring declaration",
        { "main.js": "const { start } = globalThis;\n" },
        /"const {" is of a form/,
    ],
];

test("modules whose meaning one scope would change stop the build", async (t) => {
    for (const [what, modules, says] of kRefused)
        await t.test(what, () => assert.throws(() => bundle(folderOf(modules), "main.js"), says));
});

test("the page's script holds every module of the page and declares start", async () => {
    const made = bundle(kPage, "start.js");
    const scripts = fs.readdirSync(kPage).filter((file) => file.endsWith(".js"));
    const apart = ["early.js", "sw.js"]; // an inline start and the worker, not modules of the page
    assert.deepEqual(
        [...made.files].sort(),
        scripts.filter((file) => !apart.includes(file)).sort(),
    );
    assert.deepEqual(made.exported, ["start"]);
    // It parses as a module: a name declared twice would not.
    const script = path.join(work, "page.mjs");
    fs.writeFileSync(script, `${made.code}\nexport { start };\n`);
    const checked = spawnSync(process.execPath, ["--check", script], { encoding: "utf8" });
    assert.equal(checked.status, 0, checked.stderr);
});
