// Writes the web edition's page at build time: index.html and style.css, beside this file, with
// each {{name}} in them filled in from the window's facts, which tools/window_facts.cpp writes
// from the control table as JSON: every position, size, caption, colour, tab order, the labels
// that name each box, and the icon sizes. No fact of the window is typed in this file or in the
// two templates.
//
//   node web/page/make_page.mjs --facts <window-facts.json>
//                          --core <dir of quillomet_core.mjs and .wasm> --source <project folder>
//                          --site <folder to write the site into> --single <path of quillomet.html>
//
// The site: index.html and sw.js, and named after their contents (style.0123456789ab.css) the
// style, app.js (web/page/page.js, which imports the core as it starts), the core
// (quillomet_core.js and .wasm), the picture (the form's corner, WebP, also at twice the
// resolution), the caption font (WOFF2), the icons and the manifest; the worker's cache is named
// after them all. The single file holds the same page with everything inside it, for file://.
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";

const { values: options } = parseArgs({
    options: {
        facts: { type: "string" },
        core: { type: "string" },
        source: { type: "string" },
        site: { type: "string" },
        single: { type: "string" },
        terser: { type: "string" },
    },
});
for (const name of ["facts", "core", "source", "site", "single"])
    if (!options[name]) {
        console.error(`make_page.mjs: --${name} is missing`);
        process.exit(2);
    }

const coreModule = path.join(options.core, "quillomet_core.mjs");
const coreWasm = path.join(options.core, "quillomet_core.wasm");
const assets = path.join(options.source, "assets");
const pageSources = path.join(options.source, "web", "page");
const fontFile = "NotoSerifCJKsc-Subset.otf";
const table = JSON.parse(fs.readFileSync(options.facts, "utf8"));
// What the page and its manifest show: a browser tab's icon, an installed app's icons, and the
// maskable ones that an app launcher may cut to its own shape.
const icons = [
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
// The few words a search engine or a share sheet shows of the page, and an installed app's: the
// program's own, as its desktop entry says them in Chinese.
const desktopEntry = fs.readFileSync(
    path.join(options.source, "packaging", "linux", "org.quillomet.Quillomet.desktop"),
    "utf8",
);
const description = /^Comment\[zh_CN\]=(.+)$/m.exec(desktopEntry)?.[1];
if (!description) {
    console.error("make_page.mjs: the desktop entry has no Comment[zh_CN]");
    process.exit(1);
}

const escapeHtml = (text) =>
    String(text).replace(
        /[&<>"]/g,
        (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c],
    );
const cssString = (text) => `"${String(text).replace(/["\\]/g, "\\$&")}"`;

// index.html and style.css with each {{name}} filled in and their comments left out; a name
// the template has and the values lack, or the other way round, stops the build.
function fillTemplate(file, comment, values) {
    const template = fs.readFileSync(path.join(pageSources, file), "utf8");
    const used = new Set();
    const filled = template
        .replace(comment, "")
        .replace(/\n{3,}/g, "\n\n")
        .trimStart()
        .replace(/\{\{(\w+)\}\}/g, (_, name) => {
            if (!(name in values)) {
                console.error(`make_page.mjs: ${file} has {{${name}}}, which nothing fills in`);
                process.exit(1);
            }
            used.add(name);
            return values[name];
        });
    const unused = Object.keys(values).filter((name) => !used.has(name));
    if (unused.length) {
        console.error(`make_page.mjs: ${file} has no {{${unused.join("}}, {{")}}}`);
        process.exit(1);
    }
    return filled;
}

const captionFamilies =
    [...table.captionFamilies, "Quillomet Caption"].map(cssString).join(", ") + ", serif";
const boxInput = Object.fromEntries(
    table.controls
        .filter((control) => control.kind === "textbox")
        .map((control) => [control.name, control.input]),
);

// --- the page ------------------------------------------------------------------------------

// Labels first, so that the boxes and the button lie above the parts of labels they cover; the
// rest in the table's tab order, which is then the document's own: no tabindex above 0.
const labels = table.controls.filter((control) => control.kind === "label");
const focusable = table.controls
    .filter((control) => control.kind !== "label")
    .sort((a, b) => a.tabIndex - b.tabIndex);

// The keyboard a phone shows. A diameter takes a decimal point and never needs a sign (a circle's
// area is the same for -d), so the decimal pad. A count may be negative to take bars away, and
// the decimal and numeric pads have no minus sign, so the full keyboard. The result box feeds
// nothing: no keyboard pops up over the form when it is tapped to read or copy the total.
function inputMode(control) {
    const input = boxInput[control.name];
    if (!input) return "none";
    return input.quantity === "diameter" ? "decimal" : "text";
}

function controlHtml(control) {
    const name = escapeHtml(control.name);
    if (control.kind === "label")
        return `<span id="${name}" class="label" aria-hidden="true">${escapeHtml(control.caption)}</span>`;
    // The button is named by its caption, so that its name holds the text a user sees and says.
    // It is refused until page.js runs, which takes a press from then on, and without JavaScript.
    if (control.kind === "button")
        return `<button id="${name}" type="button" disabled autocomplete="off">${escapeHtml(control.caption)}</button>`;
    // A box is named by the captions beside it, as a screen reader reads them out.
    const attributes = [
        `id="${name}"`,
        `type="text"`,
        `aria-labelledby="${escapeHtml(control.labelledBy.join(" "))}"`,
        `inputmode="${inputMode(control)}"`,
        `autocomplete="off"`,
        `autocapitalize="off"`,
        `autocorrect="off"`,
        `spellcheck="false"`,
    ];
    // The start text from the first paint, before the core runs (page.js takes it up then).
    if (boxInput[control.name])
        attributes.push(`value="${escapeHtml(boxInput[control.name].startText)}"`);
    let html = `<input ${attributes.join(" ")}>`;
    if (!boxInput[control.name])
        html += `<span id="${name}-shown" class="shown" aria-hidden="true" hidden><span></span></span>`;
    return html;
}

const boxNames = table.controls
    .filter((control) => control.kind === "textbox")
    .map((control) => control.name)
    .sort();

function styleCss(urls) {
    const c = table.colours;
    const rect = (r) =>
        `left: ${r.left}px; top: ${r.top}px; width: ${r.width}px; height: ${r.height}px;`;
    const controlRules = [];
    for (const control of table.controls) {
        const colour = control.colour ? ` color: ${control.colour};` : "";
        controlRules.push(`#${control.name} { ${rect(control)}${colour} }`);
        if (control.kind === "textbox" && !boxInput[control.name])
            controlRules.push(`#${control.name}-shown { ${rect(control)} }`);
    }
    return fillTemplate("style.css", /\/\*[\s\S]*?\*\/\n?/g, {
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
        controlRules: controlRules.join("\n"),
    });
}

function htmlPage({ csp, head, early }) {
    return fillTemplate("index.html", /<!--[\s\S]*?-->\n?/g, {
        csp: escapeHtml(csp),
        title: escapeHtml(table.title),
        description: escapeHtml(description),
        themeColour: table.colours.controlFace,
        head: head.join("\n"),
        controls: [...labels, ...focusable].map(controlHtml).join("\n"),
        early: `<script>${early}</script>`,
        cues: boxNames.map((name) => `<span id="${name}-cue" hidden></span>`).join("\n"),
    });
}

// --- the site ------------------------------------------------------------------------------

const pageJs = fs.readFileSync(path.join(pageSources, "page.js"), "utf8");
const coreJs = fs.readFileSync(coreModule, "utf8");
const site = options.site;
fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });

// The picture as the page shows it: only the form's corner of it, as WebP of the desktop JPEG's
// own quality (85; a thirteenth of the JPEG's bytes, each colour within a few levels of it), and
// the same corner of the picture at twice the resolution; the caption font as WOFF2. All from
// Debian's tools, which give the same bytes for the same input.
function run(tool, args) {
    const done = spawnSync(tool, args, { encoding: "utf8" });
    if (done.status !== 0) {
        console.error(
            `make_page.mjs: ${tool} failed (${done.error?.message ?? done.stderr.trim()}); ` +
                "sh tools/install-deps.sh --web installs it",
        );
        process.exit(1);
    }
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-page-"));
function formCorner(picture, scale) {
    const webp = path.join(work, picture.replace(/\.jpg$/, ".webp"));
    run("cwebp", [
        "-quiet",
        "-q",
        "85",
        "-m",
        "6",
        "-metadata",
        "none",
        "-crop",
        "0",
        "0",
        String(table.clientWidth * scale),
        String(table.clientHeight * scale),
        path.join(assets, picture),
        "-o",
        webp,
    ]);
    return fs.readFileSync(webp);
}
const background = formCorner("background.jpg", 1);
const sharpBackground = formCorner("background@2x.jpg", 2);
run("dwebp", [
    "-quiet",
    path.join(work, "background.webp"),
    "-ppm",
    "-o",
    path.join(work, "background.ppm"),
]);
const backgroundShade = shadeOf(fs.readFileSync(path.join(work, "background.ppm")));
fs.copyFileSync(path.join(assets, "fonts", fontFile), path.join(work, fontFile));
run("woff2_compress", [path.join(work, fontFile)]);
const font = fs.readFileSync(path.join(work, fontFile.replace(/\.otf$/, ".woff2")));
fs.rmSync(work, { recursive: true });

// What stands in the picture's place until it arrives: its mean colour in each of a few bands from
// top to bottom, as a gradient, so that a caption is drawn on about the colour it will stand on;
// a band within a few levels of the one above it joins that one, which keeps the style short.
// From the picture as dwebp decodes it, a binary PPM (P6, 8 bits).
function shadeOf(ppm) {
    const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.toString("latin1", 0, 64));
    if (!header) {
        console.error("make_page.mjs: dwebp wrote no 8-bit PPM");
        process.exit(1);
    }
    const [width, height] = [Number(header[1]), Number(header[2])];
    const pixels = ppm.subarray(header[0].length);
    const kBands = 24;
    const kLevels = 8;
    const stops = [];
    for (let band = 0; band < kBands; ++band) {
        const [top, bottom] = [band, band + 1].map((b) => Math.round((b * height) / kBands));
        const sum = [0, 0, 0];
        for (let i = top * width * 3; i < bottom * width * 3; ++i) sum[i % 3] += pixels[i];
        const colour = sum.map((v) => Math.round(v / ((bottom - top) * width)));
        const above = stops.at(-1);
        if (above && colour.every((level, i) => Math.abs(level - above.colour[i]) <= kLevels))
            above.bottom = bottom;
        else stops.push({ colour, top, bottom });
    }
    const hex = (colour) => colour.map((v) => v.toString(16).padStart(2, "0")).join("");
    return `linear-gradient(${stops.map((b) => `#${hex(b.colour)} ${b.top}px ${b.bottom}px`).join(", ")})`;
}

// Every file but the page and the worker is named after its content (name.0123456789ab.ext):
// a name is always the same bytes, which any cache may keep for good, and a page of one build
// can only ask for files of that build. A file naming another is written after it.
const write = (name, data) => fs.writeFileSync(path.join(site, name), data);
function writeHashed(stem, extension, data) {
    const name = `${stem}.${createHash("sha256").update(data).digest("hex").slice(0, 12)}${extension}`;
    write(name, data);
    return name;
}
const wasmName = writeHashed("quillomet_core", ".wasm", fs.readFileSync(coreWasm));
// The core's loader asks for its .wasm by name. As .js on the site: every web server sends .js
// as JavaScript, which a module must be, and many (Debian's nginx among them) send .mjs as a
// download.
if (!coreJs.includes('"quillomet_core.wasm"')) {
    console.error("make_page.mjs: the core does not name quillomet_core.wasm");
    process.exit(1);
}
const coreName = writeHashed(
    "quillomet_core",
    ".js",
    coreJs.replaceAll('"quillomet_core.wasm"', JSON.stringify(wasmName)),
);
const backgroundName = writeHashed("background", ".webp", background);
const sharpBackgroundName = writeHashed("background@2x", ".webp", sharpBackground);
const fontName = writeHashed(fontFile.replace(/\.otf$/, ""), ".woff2", font);
const iconNames = Object.fromEntries(
    icons.map(({ file }) => [
        file,
        writeHashed(file.replace(/\.png$/, ""), ".png", fs.readFileSync(path.join(assets, file))),
    ]),
);

// The site's own scripts shortened as the core's glue is, by Debian's terser (--terser), which
// takes about three fifths off what they send; without it they go as written.
function shortened(code, { module }) {
    if (!options.terser) return code;
    const flags = [options.terser, "--compress", "--mangle", ...(module ? ["--module"] : [])];
    const done = spawnSync(process.execPath, flags, { input: code, encoding: "utf8" });
    if (done.status !== 0) {
        console.error(
            `make_page.mjs: terser failed (${done.error?.message ?? done.stderr.trim()})`,
        );
        process.exit(1);
    }
    return done.stdout;
}

// The start that runs as the form is parsed (web/page/early.js): inline, so that it needs no
// request of its own, and allowed by its hash.
const earlyJs = shortened(fs.readFileSync(path.join(pageSources, "early.js"), "utf8"), {
    module: false,
});
if (/<\/script|<!--/i.test(earlyJs)) {
    console.error("make_page.mjs: early.js cannot stand inline");
    process.exit(1);
}
const sha = (text) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;

const appName = writeHashed(
    "app",
    ".js",
    shortened(
        `${pageJs}\nstart(() => import("./${coreName}").then((core) => core.default), { serviceWorker: "sw.js" });\n`,
        { module: true },
    ),
);
const styleName = writeHashed(
    "style",
    ".css",
    styleCss({ font: fontName, background: backgroundName, sharpBackground: sharpBackgroundName }),
);
const faviconSize = table.iconSizes.find((size) => size >= 32) ?? table.iconSizes[0];
const favicon = iconNames[`icon-${faviconSize}.png`];
const manifestName = writeHashed(
    "manifest",
    ".webmanifest",
    JSON.stringify(
        {
            name: table.title,
            short_name: table.title,
            description,
            lang: "zh-CN",
            start_url: "./",
            scope: "./",
            display: "standalone",
            background_color: table.colours.controlFace,
            theme_color: table.colours.controlFace,
            icons: icons
                .filter((icon) => icon.size >= 48)
                .map((icon) => ({
                    src: iconNames[icon.file],
                    sizes: `${icon.size}x${icon.size}`,
                    type: "image/png",
                    ...(icon.maskable ? { purpose: "maskable" } : {}),
                })),
        },
        null,
        2,
    ) + "\n",
);

// The page's own files only, the start by its hash, and what WebAssembly needs; no 'unsafe-eval'.
const siteCsp = [
    "default-src 'none'",
    `script-src 'self' ${sha(earlyJs)} 'wasm-unsafe-eval'`,
    "style-src 'self'",
    "img-src 'self'",
    "font-src 'self'",
    "connect-src 'self'",
    "manifest-src 'self'",
    "worker-src 'self'",
    "base-uri 'none'",
    "form-action 'none'",
].join("; ");
write(
    "index.html",
    htmlPage({
        csp: siteCsp,
        head: [
            `<link rel="icon" href="${favicon}" sizes="${faviconSize}x${faviconSize}" type="image/png">`,
            `<link rel="manifest" href="${manifestName}">`,
            `<link rel="stylesheet" href="${styleName}">`,
            `<link rel="preload" href="${fontName}" as="font" type="font/woff2" crossorigin>`,
            // The picture is the page's largest paint: asked for with the style, not after it.
            // As the style's image-set chooses, so that a screen fetches only the one it draws.
            `<link rel="preload" imagesrcset="${backgroundName} 1x, ${sharpBackgroundName} 2x" as="image" type="image/webp">`,
            // No modulepreload of the core's script: app.js asks for it a moment later anyway,
            // and WebKit keeps a failed one for as long as its process lives, so that a visit in
            // the middle of a deploy would never get the core.
            // The core fetches its .wasm only once its script runs: asked for now, it comes with the
            // script instead of a round trip later (the loader's fetch is same-origin, as this).
            `<link rel="preload" href="${wasmName}" as="fetch" type="application/wasm" crossorigin>`,
            `<script type="module" src="${appName}"></script>`,
        ],
        early: earlyJs,
    }),
);

// The service worker caches what the page uses, under a name that changes with any file of the
// site (the names carry their contents; the page's own bytes are added), and knows its page by
// its SHA-256. The manifest's larger icons are for installing, which needs the network anyway.
// The picture at twice the resolution is only for a screen that draws it: the worker caches it
// once such a screen asks for it, and a screen at scale 1 never downloads it.
const files = fs.readdirSync(site).sort();
const page = fs.readFileSync(path.join(site, "index.html"));
const build = createHash("sha256").update(files.join("\0")).update(page);
const onRequest = [sharpBackgroundName];
const cached = files.filter(
    (name) =>
        name !== "index.html" &&
        (!/^icon-/.test(name) || name === favicon) &&
        !onRequest.includes(name),
);
const cacheName = `quillomet-${build.digest("hex").slice(0, 16)}`;
write(
    "sw.js",
    shortened(
        fs
            .readFileSync(path.join(pageSources, "sw.js"), "utf8")
            .replace("@CACHE@", cacheName)
            .replace("@PAGE@", createHash("sha256").update(page).digest("hex"))
            .replace("[/* @FILES@ */]", JSON.stringify(cached))
            .replace("[/* @ON_REQUEST@ */]", JSON.stringify(onRequest)),
        { module: false },
    ),
);

// --- the single file -----------------------------------------------------------------------

const dataUrlOf = (type, data) => `data:${type};base64,${data.toString("base64")}`;
const dataUrl = (type, file) => dataUrlOf(type, fs.readFileSync(file));
// The core ends with its one export (a line of its own before terser joins the lines).
const exportLine = /export default createQuillometCore;\s*$/;
if (
    !exportLine.test(coreJs) ||
    !/^export async function start\(/m.test(pageJs) ||
    /<\/script|<!--/i.test(coreJs + pageJs)
) {
    console.error("make_page.mjs: the core or page.js does not export as expected");
    process.exit(1);
}
const singleScript = [
    coreJs.replace(exportLine, ""),
    pageJs.replace(/^export async function start\(/m, "async function start("),
    `const wasm = "${fs.readFileSync(coreWasm).toString("base64")}";`,
    `start(() => createQuillometCore, { core: { wasmBinary: Uint8Array.from(atob(wasm), (c) => c.charCodeAt(0)) } });`,
].join("\n");
const singleStyle = styleCss({
    font: dataUrlOf("font/woff2", font),
    background: dataUrlOf("image/webp", background),
    sharpBackground: dataUrlOf("image/webp", sharpBackground),
});
// Opened from disk the page has no origin of its own to allow: its one script and its one style
// by their hashes, its picture, font and icon as data: URLs, and nothing to connect to.
const singleCsp = [
    "default-src 'none'",
    `script-src ${sha(singleScript)} ${sha(earlyJs)} 'wasm-unsafe-eval'`,
    `style-src ${sha(singleStyle)}`,
    "img-src data:",
    "font-src data:",
    "base-uri 'none'",
    "form-action 'none'",
].join("; ");
fs.mkdirSync(path.dirname(options.single), { recursive: true });
fs.writeFileSync(
    options.single,
    htmlPage({
        csp: singleCsp,
        head: [
            `<link rel="icon" href="${dataUrl("image/png", path.join(assets, `icon-${faviconSize}.png`))}" type="image/png">`,
            `<style>${singleStyle}</style>`,
            `<script type="module">${singleScript}</script>`,
        ],
        early: earlyJs,
    }),
);

console.log(
    `make_page.mjs: ${files.length + 1} files in ${site} (cache ${cacheName}), ${options.single}`,
);
