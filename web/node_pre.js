// Put before the module's own code (--pre-js), inside its factory function. Under Node, Emscripten
// 3.1.6 takes the module's folder from CommonJS's __dirname, which an ES module has not; the
// folder only serves to find the .wasm file, which under Node the caller passes as wasmBinary
// (web/node_core.mjs), so an empty folder will do.
var __dirname = "";
