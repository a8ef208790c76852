// A build of the site made by the page's own generator from a copy of the page's sources and of
// the core, with a mark in each of the files named, which the page reads back: the page
// (data-page-build), its script (data-script-build), its style (--style-build), the core's loader
// (globalThis.coreBuild) and its .wasm (a custom section, which changes nothing it does).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { sourceDir, webBuildDir, windowFactsFile } from "./helpers.mjs";

export const kMarkable = [
    "index.html",
    "start.js",
    "style.css",
    "quillomet_core.mjs",
    "quillomet_core.wasm",
];

const kMarks = {
    "index.html": (text) => {
        assert.match(text, /<html lang="zh-CN">/);
        return text.replace(/<html lang="zh-CN">/, '<html lang="zh-CN" data-page-build="B">');
    },
    "start.js": (text) => `${text}\ndocument.documentElement.dataset.scriptBuild = "B";\n`,
    "style.css": (text) => `${text}\n:root { --style-build: B; }\n`,
    "quillomet_core.mjs": (text) => `globalThis.coreBuild = "B";\n${text}`,
};

// Makes the build in work (its sources in work/source, its core in work/core, the single file
// work/quillomet.html) and returns the folder of its site, work/site.
export function makeMarkedBuild(work, marked = kMarkable) {
    const source = path.join(work, "source");
    const core = path.join(work, "core");
    // The project's folders as they are, by links, but for a copy of the page's own.
    fs.mkdirSync(path.join(source, "web"), { recursive: true });
    for (const name of fs.readdirSync(sourceDir).filter((entry) => entry !== "web"))
        fs.symlinkSync(path.join(sourceDir, name), path.join(source, name));
    for (const name of fs
        .readdirSync(path.join(sourceDir, "web"))
        .filter((entry) => entry !== "page"))
        fs.symlinkSync(path.join(sourceDir, "web", name), path.join(source, "web", name));
    const page = path.join(source, "web", "page");
    fs.cpSync(path.join(sourceDir, "web", "page"), page, { recursive: true });
    fs.mkdirSync(core);
    for (const name of ["quillomet_core.mjs", "quillomet_core.wasm"])
        fs.copyFileSync(path.join(webBuildDir, name), path.join(core, name));
    for (const name of marked) {
        const file = path.join(name.startsWith("quillomet_core") ? core : page, name);
        if (name.endsWith(".wasm"))
            // A custom section at the end (id 0, 5 bytes: a name of 4).
            fs.appendFileSync(file, Buffer.from("\x00\x05\x04mark"));
        else fs.writeFileSync(file, kMarks[name](fs.readFileSync(file, "utf8")));
    }
    const site = path.join(work, "site");
    const made = spawnSync(
        process.execPath,
        [
            path.join(sourceDir, "web", "page", "make_page.mjs"),
            "--facts",
            windowFactsFile,
            "--core",
            core,
            "--source",
            source,
            "--site",
            site,
            "--single",
            path.join(work, "quillomet.html"),
        ],
        { encoding: "utf8" },
    );
    assert.equal(made.status, 0, made.stderr);
    return site;
}
