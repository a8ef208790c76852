// Writes the web edition's page at build time: the site and the single file, from the page's
// sources beside this file (index.html and style.css, with each {{name}} in them filled in from
// the window's facts, which tools/window_facts.cpp writes from the control table as JSON; the
// page's script, start.js and the modules it imports, in one script; early.js; sw.js), the core,
// the picture, the font and the icons. No fact of the window is typed in the build or in the two
// templates. What each part writes is in build/.
//
//   node web/page/make_page.mjs --facts <window-facts.json>
//                          --core <dir of quillomet_core.mjs and .wasm> --source <project folder>
//                          --site <folder to write the site into> --single <path of quillomet.html>
//                          [--terser <terser's script>]
import path from "node:path";
import { parseArgs } from "node:util";
import { readCore } from "./build/core_files.mjs";
import { earlyScript } from "./build/early_script.mjs";
import { readFacts } from "./build/facts.mjs";
import { convertMedia } from "./build/media.mjs";
import { pageWriter } from "./build/page_html.mjs";
import { pageScript } from "./build/page_script.mjs";
import { writeSingleFile } from "./build/single_file.mjs";
import { writeSite } from "./build/site.mjs";
import { styleWriter } from "./build/style_css.mjs";
import { shortener } from "./build/tools.mjs";

const kOptions = ["facts", "core", "source", "site", "single", "terser"];
const { values: options } = parseArgs({
    options: Object.fromEntries(kOptions.map((name) => [name, { type: "string" }])),
});
for (const name of kOptions.filter((option) => option !== "terser"))
    if (!options[name]) {
        console.error(`make_page.mjs: --${name} is missing`);
        process.exit(2);
    }

const assets = path.join(options.source, "assets");
const pageSources = path.join(options.source, "web", "page");
const facts = readFacts(options.facts, options.source);
const media = convertMedia(facts.table, assets);
const shortened = shortener(options.terser);
const build = {
    assets,
    pageSources,
    facts,
    media,
    core: readCore(options.core),
    pageJs: pageScript(pageSources),
    earlyJs: earlyScript(pageSources, shortened),
    shortened,
    writePage: pageWriter(pageSources, facts),
    writeStyle: styleWriter(pageSources, facts.table, media.backgroundShade),
};
const site = writeSite(options.site, build);
writeSingleFile(options.single, build);
console.log(
    `make_page.mjs: ${site.fileCount} files in ${options.site} (cache ${site.cacheName}), ${options.single}`,
);
