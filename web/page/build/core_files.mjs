// The core as the build reads it: its loader (quillomet_core.mjs) and its .wasm.
import fs from "node:fs";
import path from "node:path";
import { fail } from "./fail.mjs";

export function readCore(folder) {
    const js = fs.readFileSync(path.join(folder, "quillomet_core.mjs"), "utf8");
    const wasm = fs.readFileSync(path.join(folder, "quillomet_core.wasm"));
    // The loader asks for its .wasm by this name, which the site replaces with the hashed one.
    if (!js.includes('"quillomet_core.wasm"')) fail("the core does not name quillomet_core.wasm");
    return { js, wasm };
}
