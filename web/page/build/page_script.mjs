// The page's script: start.js and the modules it imports, in one script (bundle.mjs), which
// declares start(loadCore, options) for the site's and the single file's own line to call.
import { bundle } from "./bundle.mjs";
import { fail } from "./fail.mjs";

export function pageScript(pageSources) {
    let made;
    try {
        made = bundle(pageSources, "start.js");
    } catch (error) {
        fail(`the page's modules: ${error.message}`);
    }
    if (!made.exported.includes("start")) fail("start.js exports no start");
    return made.code;
}
