// The site: index.html and sw.js, and named after their contents (style.0123456789ab.css) the
// style, app.js (the page's script, which imports the core as it starts), the core
// (quillomet_core.js and .wasm), the picture (the form's corner, WebP, also at twice the
// resolution), the caption font (WOFF2), the icons and the manifest; the worker's cache is named
// after them all.
import fs from "node:fs";
import path from "node:path";
import { faviconSizeOf } from "./facts.mjs";
import { siteFolder } from "./hashed_files.mjs";
import { manifestJson } from "./manifest.mjs";
import { kFontFile } from "./media.mjs";
import { siteCsp } from "./policies.mjs";
import { writeWorker } from "./worker_list.mjs";

// Returns the worker's cache name and the count of files written.
export function writeSite(site, build) {
    const { write, writeHashed } = siteFolder(site);
    const names = writeAssets(writeHashed, build);
    const appName = writeHashed(
        "app",
        ".js",
        build.shortened(
            `${build.pageJs}\nstart(() => import("./${names.core}").then((core) => core.default), { serviceWorker: "sw.js" });\n`,
            { module: true },
        ),
    );
    const styleName = writeHashed(
        "style",
        ".css",
        build.writeStyle({
            font: names.font,
            background: names.background,
            sharpBackground: names.sharpBackground,
        }),
    );
    const manifestName = writeHashed(
        "manifest",
        ".webmanifest",
        manifestJson(build.facts, names.icons),
    );
    write(
        "index.html",
        sitePage(build, { ...names, app: appName, style: styleName, manifest: manifestName }),
    );
    const worker = writeWorker(site, build.pageSources, {
        favicon: names.favicon,
        onRequest: [names.sharpBackground],
        write,
        shortened: build.shortened,
    });
    return { cacheName: worker.cacheName, fileCount: worker.fileCount + 1 };
}

// The files that name no other but the core's loader, which names its .wasm: returns their
// hashed names.
function writeAssets(writeHashed, { core, media, facts, assets }) {
    const wasm = writeHashed("quillomet_core", ".wasm", core.wasm);
    // As .js on the site: every web server sends .js as JavaScript, which a module must be, and
    // many (Debian's nginx among them) send .mjs as a download.
    const coreName = writeHashed(
        "quillomet_core",
        ".js",
        core.js.replaceAll('"quillomet_core.wasm"', JSON.stringify(wasm)),
    );
    const icons = Object.fromEntries(
        facts.icons.map(({ file }) => [
            file,
            writeHashed(
                file.replace(/\.png$/, ""),
                ".png",
                fs.readFileSync(path.join(assets, file)),
            ),
        ]),
    );
    const faviconSize = faviconSizeOf(facts.table);
    return {
        wasm,
        core: coreName,
        background: writeHashed("background", ".webp", media.background),
        sharpBackground: writeHashed("background@2x", ".webp", media.sharpBackground),
        font: writeHashed(kFontFile.replace(/\.otf$/, ""), ".woff2", media.font),
        icons,
        faviconSize,
        favicon: icons[`icon-${faviconSize}.png`],
    };
}

function sitePage({ writePage, earlyJs }, names) {
    const { faviconSize: size } = names;
    return writePage({
        csp: siteCsp(earlyJs),
        head: [
            `<link rel="icon" href="${names.favicon}" sizes="${size}x${size}" type="image/png">`,
            `<link rel="manifest" href="${names.manifest}">`,
            `<link rel="stylesheet" href="${names.style}">`,
            `<link rel="preload" href="${names.font}" as="font" type="font/woff2" crossorigin>`,
            // The picture is the page's largest paint: asked for with the style, not after it.
            // As the style's image-set chooses, so that a screen fetches only the one it draws.
            `<link rel="preload" imagesrcset="${names.background} 1x, ${names.sharpBackground} 2x" as="image" type="image/webp">`,
            // No modulepreload of the core's script: app.js asks for it a moment later anyway,
            // and WebKit keeps a failed one for as long as its process lives, so that a visit in
            // the middle of a deploy would never get the core.
            // The core fetches its .wasm only once its script runs: asked for now, it comes with
            // the script instead of a round trip later (the loader's fetch is same-origin, as this).
            `<link rel="preload" href="${names.wasm}" as="fetch" type="application/wasm" crossorigin>`,
            `<script type="module" src="${names.app}"></script>`,
        ],
        early: earlyJs,
    });
}
