// The start that runs as the form is parsed (web/page/early.js): inline, so that it needs no
// request of its own, and allowed by its hash.
import fs from "node:fs";
import path from "node:path";
import { fail } from "./fail.mjs";

export function earlyScript(pageSources, shortened) {
    const earlyJs = shortened(fs.readFileSync(path.join(pageSources, "early.js"), "utf8"), {
        module: false,
    });
    if (/<\/script|<!--/i.test(earlyJs)) fail("early.js cannot stand inline");
    return earlyJs;
}
