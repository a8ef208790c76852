// An X server of our own (Xvfb) for a browser that needs a display, on the first free display
// number, which Xvfb itself picks and reports.
import { spawn } from "node:child_process";

export async function startXvfb({ width = 1280, height = 1024 } = {}) {
    const server = spawn(
        "Xvfb",
        ["-displayfd", "3", "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp"],
        { stdio: ["ignore", "ignore", "pipe", "pipe"] },
    );
    let errors = "";
    server.stderr.on("data", (text) => {
        errors += text;
    });
    // Xvfb reports its display once it takes connections; one that does not within the time is
    // stuck, and a failure that says so ends the wait.
    const startTimeout = 10000;
    let timer;
    const display = await new Promise((resolve, reject) => {
        server.stdio[3].once("data", (number) => resolve(`:${String(number).trim()}`));
        server.once("exit", (code) => reject(new Error(`Xvfb ended (${code}): ${errors}`)));
        server.once("error", reject);
        timer = setTimeout(() => {
            server.kill();
            reject(new Error(`Xvfb reported no display within ${startTimeout} ms: ${errors}`));
        }, startTimeout);
    }).finally(() => clearTimeout(timer));
    return {
        display,
        close: () =>
            new Promise((resolve) => {
                if (server.exitCode !== null) return resolve();
                server.once("exit", resolve);
                server.kill();
            }),
    };
}
