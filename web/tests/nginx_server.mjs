// The site served as a deployment serves it: Debian's nginx with the build's shipped rules
// (<build>/web/nginx/quillomet.conf), started through web/server/serve.sh on a free port of
// 127.0.0.1, with its configuration, pid, log and temporary files in a folder of its own.
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { siteDir, sourceDir, webBuildDir } from "./helpers.mjs";

const serveScript = () => path.join(sourceDir, "web", "server", "serve.sh");
const running = new Set();
process.on("exit", () => {
    for (const child of running) child.kill("SIGTERM");
});

// A port that was free a moment ago.
async function freePort() {
    const probe = net.createServer();
    await new Promise((resolve) => probe.listen(0, "127.0.0.1", resolve));
    const { port } = probe.address();
    await new Promise((resolve) => probe.close(resolve));
    return port;
}

// Whether this nginx holds its port: it writes its pid once its socket is bound (and ends if it
// cannot bind); something else answering on the port is not it.
const holdsPort = (child, state) => {
    try {
        return Number(fs.readFileSync(path.join(state, "nginx.pid"), "utf8")) === child.pid;
    } catch {
        return false;
    }
};

// Starts nginx in the foreground (the child is nginx's master) and waits until it holds its port
// or ends.
async function startNginx({ port, root, state, extra }) {
    fs.rmSync(path.join(state, "nginx.pid"), { force: true });
    const args = [serveScript(), "--listen", `127.0.0.1:${port}`, "--root", root, "--state", state];
    if (extra) args.push("--extra", extra);
    args.push(webBuildDir);
    const child = spawn("sh", args, { stdio: ["ignore", "ignore", "pipe"] });
    let errors = "";
    child.stderr.on("data", (chunk) => {
        errors += chunk;
    });
    const ended = new Promise((resolve) =>
        child.once("exit", (code, signal) => resolve({ code, signal })),
    );
    running.add(child);
    ended.then(() => running.delete(child));
    const deadline = Date.now() + 10000;
    for (;;) {
        const outcome = await Promise.race([
            ended,
            new Promise((resolve) => setTimeout(resolve, 25)),
        ]);
        if (outcome) throw new Error(`nginx ended (${JSON.stringify(outcome)}): ${errors.trim()}`);
        if (holdsPort(child, state)) return { child, ended, errors: () => errors };
        if (Date.now() > deadline) {
            child.kill("SIGTERM");
            throw new Error(`nginx did not answer on port ${port} within 10 s: ${errors.trim()}`);
        }
    }
}

// The same shape as the plain server of helpers.mjs: origin, url, served (the paths of nginx's
// access log, in order), requests (each line of it: status, bytes sent with the headers and of
// the body, path, encoding), serveFrom(dir), stop() (nginx ends: nothing answers), resume() (it starts again on
// the same port), close(). With isolated, the page is cross-origin isolated (COOP and COEP), which
// gives the benchmark a clock finer than 0.1 ms.
export async function serveSite(dir = siteDir, { isolated = false } = {}) {
    const state = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-nginx-"));
    // Started by root, nginx's workers run as nobody, who reaches the site through this folder.
    fs.chmodSync(state, 0o755);
    // nginx's root is a link: another build is served from the next request on, as when a
    // deployment swaps its folder. Each build goes there as a copy of its own, which the workers
    // can read wherever the build lies (nobody's, for root, cannot read one in root's home).
    const root = path.join(state, "root");
    let copies = 0;
    const pointAt = (target) => {
        const copy = path.join(state, `site-${copies++}`);
        fs.cpSync(path.resolve(target), copy, { recursive: true, dereference: true });
        fs.chmodSync(copy, 0o755);
        const next = `${root}.next`;
        fs.rmSync(next, { force: true });
        fs.symlinkSync(copy, next);
        fs.renameSync(next, root);
    };
    pointAt(dir);
    const extra = isolated
        ? "add_header Cross-Origin-Opener-Policy same-origin always; " +
          "add_header Cross-Origin-Embedder-Policy require-corp always;"
        : "";
    let port;
    let nginx;
    for (let attempt = 0; ; ++attempt) {
        port = await freePort();
        try {
            nginx = await startNginx({ port, root, state, extra });
            break;
        } catch (error) {
            // Another process may have taken the port in between.
            if (attempt === 4 || !/Address already in use/.test(error.message)) throw error;
        }
    }
    const log = path.join(state, "access.log");
    const requests = () =>
        (fs.existsSync(log) ? fs.readFileSync(log, "utf8") : "")
            .split("\n")
            .filter(Boolean)
            .map((line) => {
                const [status, bytes, body, uri, encoding] = line.split(" ");
                return {
                    status: Number(status),
                    bytes: Number(bytes),
                    body: Number(body),
                    path: uri.replace(/[?#].*$/, ""),
                    encoding: encoding === "-" ? "" : encoding,
                };
            });
    const end = async () => {
        if (!nginx) return;
        const { child, ended } = nginx;
        nginx = null;
        child.kill("SIGTERM");
        await ended;
    };
    const origin = `http://127.0.0.1:${port}`;
    return {
        origin,
        url: `${origin}/`,
        get served() {
            return requests().map((request) => request.path);
        },
        get requests() {
            return requests();
        },
        serveFrom: (other) => pointAt(other),
        stop: end,
        resume: async () => {
            if (!nginx) nginx = await startNginx({ port, root, state, extra });
        },
        close: async () => {
            await end();
            fs.rmSync(state, { recursive: true, force: true });
        },
    };
}
