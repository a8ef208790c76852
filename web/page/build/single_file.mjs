// The single file: the same page with everything inside it (the core and its .wasm, the style,
// the picture, the font and the tab's icon), for file://, where it has no origin to load from.
import fs from "node:fs";
import path from "node:path";
import { fail } from "./fail.mjs";
import { faviconSizeOf } from "./facts.mjs";
import { singleCsp } from "./policies.mjs";

const dataUrlOf = (type, data) => `data:${type};base64,${data.toString("base64")}`;

export function writeSingleFile(file, build) {
    const { media, earlyJs } = build;
    const script = singleScript(build);
    const style = build.writeStyle({
        font: dataUrlOf("font/woff2", media.font),
        background: dataUrlOf("image/webp", media.background),
        sharpBackground: dataUrlOf("image/webp", media.sharpBackground),
    });
    const icon = path.join(build.assets, `icon-${faviconSizeOf(build.facts.table)}.png`);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(
        file,
        build.writePage({
            csp: singleCsp({ script, earlyJs, style }),
            head: [
                `<link rel="icon" href="${dataUrlOf("image/png", fs.readFileSync(icon))}" type="image/png">`,
                `<style>${style}</style>`,
                `<script type="module">${script}</script>`,
            ],
            early: earlyJs,
        }),
    );
}

// The core, the page's script and the .wasm's bytes in one module script, which starts the page
// with the core at hand.
function singleScript({ core, pageJs }) {
    // The core ends with its one export (a line of its own before terser joins the lines).
    const exportLine = /export default createQuillometCore;\s*$/;
    if (!exportLine.test(core.js)) fail("the core does not export as expected");
    if (/<\/script|<!--/i.test(core.js + pageJs))
        fail("the core or the page's script cannot stand inline");
    return [
        core.js.replace(exportLine, ""),
        pageJs,
        `const wasm = "${core.wasm.toString("base64")}";`,
        `start(() => createQuillometCore, { core: { wasmBinary: Uint8Array.from(atob(wasm), (c) => c.charCodeAt(0)) } });`,
    ].join("\n");
}
