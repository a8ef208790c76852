// The site as `python3 -m http.server` serves it, the plainest static server: Last-Modified, no
// Cache-Control, so that the browser's cache keeps files by its own guess. On a free port of
// 127.0.0.1, with the shape of helpers.mjs' serveSite: origin, url, served, serveFrom(dir),
// close().
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export async function servePython(dir) {
    const state = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-python-"));
    // Python serves the folder a link points at, read anew at each request: serveFrom swaps it.
    const root = path.join(state, "root");
    const pointAt = (target) => {
        fs.rmSync(`${root}.next`, { force: true });
        fs.symlinkSync(path.resolve(target), `${root}.next`);
        fs.renameSync(`${root}.next`, root);
    };
    pointAt(dir);
    const child = spawn(
        "python3",
        ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "-d", root],
        { stdio: ["ignore", "pipe", "pipe"] },
    );
    const served = [];
    let log = "";
    child.stderr.on("data", (chunk) => {
        log += chunk;
        // "127.0.0.1 - - [date] "GET /path HTTP/1.1" 200 -"
        for (const match of String(chunk).matchAll(/"GET (\S+) HTTP/g))
            served.push(match[1].replace(/[?#].*$/, ""));
    });
    const ended = new Promise((resolve) => child.once("exit", resolve));
    const port = await new Promise((resolve, reject) => {
        let out = "";
        child.stdout.on("data", (chunk) => {
            out += chunk;
            const match = / port (\d+)/.exec(out);
            if (match) resolve(Number(match[1]));
        });
        ended.then(() => reject(new Error(`python3 -m http.server ended: ${log}`)));
    });
    const origin = `http://127.0.0.1:${port}`;
    return {
        origin,
        url: `${origin}/`,
        served,
        serveFrom: pointAt,
        close: async () => {
            child.kill("SIGTERM");
            await ended;
            fs.rmSync(state, { recursive: true, force: true });
        },
    };
}
