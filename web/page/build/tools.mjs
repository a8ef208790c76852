// The Debian tools the build runs: the picture's and the font's converters, and terser.
import { spawnSync } from "node:child_process";
import { fail } from "./fail.mjs";

export function run(tool, args) {
    const done = spawnSync(tool, args, { encoding: "utf8" });
    if (done.status !== 0)
        fail(
            `${tool} failed (${done.error?.message ?? done.stderr.trim()}); ` +
                "sh tools/install-deps.sh --web installs it",
        );
}

// The site's own scripts shortened as the core's glue is, by Debian's terser (its script, or
// none), which takes about three fifths off what they send; without it they go as written.
export function shortener(terser) {
    return (code, { module }) => {
        if (!terser) return code;
        const flags = [terser, "--compress", "--mangle", ...(module ? ["--module"] : [])];
        const done = spawnSync(process.execPath, flags, { input: code, encoding: "utf8" });
        if (done.status !== 0) fail(`terser failed (${done.error?.message ?? done.stderr.trim()})`);
        return done.stdout;
    };
}
