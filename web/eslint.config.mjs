// The JavaScript's lint rules: eslint's recommended set, plus what the C++ is held to as well (no
// unused names, no shadowing, strict equality). The page's scripts run in browsers, the worker in
// a service worker, the generator and the tests under Node.
import js from "@eslint/js";
import globals from "globals";

export default [
    { ignores: ["**/node_modules/**"] },
    js.configs.recommended,
    {
        languageOptions: { ecmaVersion: 2022, sourceType: "module" },
        rules: {
            eqeqeq: "error",
            "no-shadow": "error",
            "no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
            "prefer-const": "error",
            "no-var": "error",
        },
    },
    // The page's modules, made one script by page/build/bundle.mjs, which sees the first name of
    // a declaration only.
    {
        files: ["page/*.js"],
        ignores: ["page/early.js", "page/sw.js"],
        languageOptions: { globals: globals.browser },
        rules: { "one-var": ["error", "never"] },
    },
    // The start runs inline as a classic script.
    {
        files: ["page/early.js"],
        languageOptions: { globals: globals.browser, sourceType: "script" },
    },
    {
        files: ["page/sw.js"],
        languageOptions: { globals: globals.serviceworker, sourceType: "script" },
    },
    // Emscripten puts this file inside its module's factory function, where a var of CommonJS's
    // name is what its own code reads.
    {
        files: ["node_pre.js"],
        languageOptions: { sourceType: "script" },
        rules: { "no-var": "off", "no-redeclare": "off", "no-unused-vars": "off" },
    },
    { files: ["**/*.mjs"], languageOptions: { globals: { ...globals.node, ...globals.browser } } },
    // Each function of the page's scripts and of the build's readable at once.
    {
        files: ["page/**/*.js", "page/**/*.mjs", "server/*.mjs"],
        rules: { "max-lines-per-function": ["error", { max: 40 }] },
    },
];
