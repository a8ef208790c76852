// A small client of W3C WebDriver (the HTTP protocol of WebKitWebDriver): one driver process on a
// free port of 127.0.0.1, and sessions on it.
import { spawn } from "node:child_process";
import net from "node:net";

async function freePort() {
    return new Promise((resolve, reject) => {
        const probe = net.createServer();
        probe.once("error", reject);
        probe.listen(0, "127.0.0.1", () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        });
    });
}

export async function startDriver(command, env) {
    const port = await freePort();
    const driver = spawn(command, [`--port=${port}`, "--host=127.0.0.1"], {
        env,
        stdio: ["ignore", "ignore", "pipe"],
    });
    let errors = "";
    driver.stderr.on("data", (text) => {
        errors += text;
    });
    const base = `http://127.0.0.1:${port}`;

    // A driver that does not answer within the time is stuck (a wait of its own, or its browser
    // gone): the call fails naming what it asked.
    const callTimeout = 60000;
    async function call(method, route, body) {
        const response = await fetch(base + route, {
            method,
            headers: { "Content-Type": "application/json; charset=utf-8" },
            body: body === undefined ? undefined : JSON.stringify(body),
            signal: AbortSignal.timeout(callTimeout),
        }).catch((error) => {
            if (error.name !== "TimeoutError") throw error;
            throw new Error(
                `${command}: ${method} ${route} had no answer within ${callTimeout} ms`,
            );
        });
        const answer = await response.json();
        if (!response.ok)
            throw new Error(`${method} ${route}: ${answer.value?.error} ${answer.value?.message}`);
        return answer.value;
    }

    // The driver answers its status once it listens.
    const deadline = Date.now() + 10000;
    for (;;) {
        try {
            await call("GET", "/status");
            break;
        } catch (error) {
            if (driver.exitCode !== null || Date.now() > deadline)
                throw new Error(`${command} did not start: ${errors || error}`);
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    }

    return {
        // A session: call(method, route, body) with routes below /session/<id>.
        async newSession(capabilities) {
            const { sessionId } = await call("POST", "/session", { capabilities });
            const own = (method, route = "", body) =>
                call(method, `/session/${sessionId}${route}`, body);
            return { call: own, close: () => own("DELETE").catch(() => {}) };
        },
        close: () =>
            new Promise((resolve) => {
                if (driver.exitCode !== null) return resolve();
                driver.once("exit", resolve);
                driver.kill();
            }),
    };
}
