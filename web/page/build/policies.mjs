// The two Content-Security-Policies: the site's, and the single file's, which has no origin of its
// own to allow. Neither has 'unsafe-eval'.
import { createHash } from "node:crypto";

// A script or style allowed by its hash, as the policy names it.
export const sha = (text) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;

// The page's own files only, the start (the inline early script) by its hash, and what
// WebAssembly needs.
export function siteCsp(earlyJs) {
    return [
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
}

// Opened from disk the page has no origin of its own to allow: its one script and its one style
// by their hashes, its picture, font and icon as data: URLs, and nothing to connect to.
export function singleCsp({ script, earlyJs, style }) {
    return [
        "default-src 'none'",
        `script-src ${sha(script)} ${sha(earlyJs)} 'wasm-unsafe-eval'`,
        `style-src ${sha(style)}`,
        "img-src data:",
        "font-src data:",
        "base-uri 'none'",
        "form-action 'none'",
    ].join("; ");
}
