// The core under Node (the page generator, the tests): Emscripten 3.1.6 would fetch() the .wasm,
// which Node cannot do for a file, so its bytes are read here and passed as wasmBinary.
//   import loadCore from "./node_core.mjs";
//   const core = await loadCore("build-web/web/quillomet_core.mjs");
import { readFile } from "node:fs/promises";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";

export default async function loadCore(modulePath) {
    const path = resolve(modulePath);
    const { default: createQuillometCore } = await import(pathToFileURL(path).href);
    const wasmBinary = await readFile(path.replace(/\.mjs$/, ".wasm"));
    return createQuillometCore({ wasmBinary });
}
