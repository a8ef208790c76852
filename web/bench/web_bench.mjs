// The web edition's benchmark: figures to read, no test. After the web build:
//   node web/bench/web_bench.mjs          (QUILLOMET_WEB_BUILD=<build>/web for another folder)
// serves the site with the shipped nginx configuration (web/tests/nginx_server.mjs) and prints
//   - the first visit as nginx sends it: every request of a first visit in headless Chromium
//     (the service worker's own included), each asked again with gzip and with brotli only, the
//     bytes nginx sent for it (headers and body) from its access log; beside it each file's
//     size raw;
//   - the core's wasm + JS, gzip -9 and brotli;
//   - on a slow link (150 ms round trip, 1.6 Mbit/s each way, CPU 4x slower; Chromium's
//     emulation), a first visit's first paint, whether the start texts are in it, and when the
//     page is ready to compute (median of 7, a fresh profile each time);
//   - load to ready on 127.0.0.1 (median of 20), and a visit again from the worker's cache;
//   - a keystroke to its stored value: from the key's keydown to the end of the box's input event,
//     whose handler runs the core's Change (median of 200), that handler alone, and the same
//     keystroke in a bare <input>, the browser's own floor;
// and then the goals in one table.
// Goals: first visit <= 60 KB; slow link first paint <= 0.7 s with the start texts, ready <= 1.0 s;
// keystroke no worse than 430 µs (the browser's own floor was 445 µs).
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { spawnSync } from "node:child_process";
import { launch, serveSite, siteDir, waitUntil } from "../tests/helpers.mjs";

const KB = 1000;
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
// gzip -9 and brotli -q 11 as the command-line tools give them (Node's zlib where one is missing).
const compressed = (tool, args, data, fallback) => {
    const run = spawnSync(tool, args, { input: data, maxBuffer: 1 << 26 });
    return run.status === 0 ? run.stdout.length : fallback().length;
};
const sizes = (file) => {
    const data = fs.readFileSync(file);
    return {
        raw: data.length,
        gzip: compressed("gzip", ["-9", "-n", "-c"], data, () => zlib.gzipSync(data, { level: 9 })),
        brotli: compressed("brotli", ["-q", "11", "-c"], data, () =>
            zlib.brotliCompressSync(data, {
                params: {
                    [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
                },
            }),
        ),
    };
};
const pad = (text, width) => String(text).padEnd(width);
const num = (value, width = 9) => String(value).padStart(width);

// As deployed, for the bytes and the slow link; cross-origin isolated, for the clocks of the
// keystroke's figures.
const shipped = await serveSite(siteDir);
const server = await serveSite(siteDir, { isolated: true });
// The figures are Chromium's: its driver alone throttles the network and the processor.
const browser = await launch("chromium");
const goals = {};

async function readyTime(context, url = server.url) {
    const page = await context.newPage();
    await page.goto(url);
    await waitUntil(page, () => document.documentElement.hasAttribute("data-ready"), undefined, {
        what: "the page to be ready",
    });
    const ready = await page.evaluate(
        () => performance.getEntriesByName("quillomet-ready")[0].startTime,
    );
    return { page, ready };
}

// Asks nginx for a path with one encoding, and reads back from its log what it sent.
async function sentWith(path_, encoding) {
    const before = shipped.requests.length;
    await new Promise((resolve, reject) => {
        http.get(
            `${shipped.origin}${path_}`,
            { headers: { "Accept-Encoding": encoding } },
            (response) => {
                response.resume();
                response.on("end", resolve);
            },
        ).on("error", reject);
    });
    // nginx logs a request once it has sent it; the line may follow the response by a moment.
    for (let i = 0; i < 200 && shipped.requests.length === before; ++i)
        await new Promise((resolve) => setTimeout(resolve, 5));
    return shipped.requests[before];
}

// A first visit on a slow link, in a fresh profile: when the first paint came, whether the start
// texts were in the DOM at the frame that painted the form first, and when the page was ready.
async function slowVisit() {
    const context = await browser.newContext();
    await context.addInitScript(() => {
        const seen = { form: null, texts: null, textsInFirst: false };
        window.quillometFrames = seen;
        const boxes = ["Text1", "Text2", "Text3", "Text4", "Text6", "Text7"];
        const frame = (time) => {
            const form = document.getElementById("form");
            const texts = form && boxes.every((name) => document.getElementById(name)?.value);
            if (form && seen.form === null) {
                seen.form = time;
                seen.textsInFirst = Boolean(texts);
            }
            if (texts && seen.texts === null) seen.texts = time;
            if (seen.texts === null) requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
    });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
        offline: false,
        latency: 150,
        downloadThroughput: 1.6e6 / 8,
        uploadThroughput: 1.6e6 / 8,
    });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.goto(shipped.url);
    await waitUntil(page, () => document.documentElement.hasAttribute("data-ready"), undefined, {
        timeout: 60000,
        what: "the page to be ready on the slow link",
    });
    const figures = await page.evaluate(() => {
        const paint =
            performance.getEntriesByName("first-contentful-paint")[0] ??
            performance.getEntriesByName("first-paint")[0];
        return {
            paint: paint?.startTime ?? NaN,
            ready: performance.getEntriesByName("quillomet-ready")[0].startTime,
            ...window.quillometFrames,
        };
    });
    await context.close();
    return figures;
}

try {
    // The first visit: every request nginx answered, the worker's included.
    const context = await browser.newContext();
    const before = shipped.requests.length;
    const { page } = await readyTime(context, shipped.url);
    await waitUntil(
        page,
        async () => (await caches.keys()).length > 0 && navigator.serviceWorker.controller !== null,
        undefined,
        { what: "the worker to cache the site and control the page" },
    );
    // nginx logs a request once it has sent it: wait until the log holds each file the worker
    // cached.
    const cached = await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys())[0]);
        return (await cache.keys()).map((request) => new URL(request.url).pathname);
    });
    for (let i = 0; i < 400; ++i) {
        const logged = new Set(shipped.requests.slice(before).map((request) => request.path));
        if (cached.every((name) => logged.has(name))) break;
        await new Promise((resolve) => setTimeout(resolve, 5));
    }
    const visit = shipped.requests.slice(before);
    await context.close();
    const rows = [];
    for (const request of visit) {
        const name = request.path === "/" ? "index.html" : request.path.slice(1);
        const file = path.join(siteDir, name);
        // A revalidation (the worker's of the page: 304) is what it was, in any encoding.
        const again = async (encoding) =>
            request.status === 200 ? sentWith(request.path, encoding) : request;
        const [gzip, brotli] = [await again("gzip"), await again("br")];
        rows.push({
            name: `${request.path}${request.status === 200 ? "" : ` (${request.status})`}`,
            raw: request.status === 200 && fs.existsSync(file) ? fs.statSync(file).size : 0,
            browser: request.bytes,
            gzip: gzip.bytes,
            brotli: brotli.bytes,
            gzipBody: gzip.body,
            brotliBody: brotli.body,
        });
    }
    const total = (key) => rows.reduce((sum, row) => sum + row[key], 0);
    console.log(
        `First visit as the shipped nginx sends it (${rows.length} requests; bytes sent, headers included):`,
    );
    console.log(
        `  ${pad("request", 44)}${num("raw file")}${num("Chromium")}${num("gzip")}${num("brotli")}`,
    );
    for (const row of rows)
        console.log(
            `  ${pad(row.name, 44)}${num(row.raw)}${num(row.browser)}${num(row.gzip)}${num(row.brotli)}`,
        );
    console.log(
        `  ${pad("total", 44)}${num(total("raw"))}${num(total("browser"))}${num(total("gzip"))}${num(total("brotli"))}`,
    );
    console.log(
        `  ${pad("of which the bodies", 44)}${num("")}${num("")}${num(total("gzipBody"))}${num(total("brotliBody"))}`,
    );
    goals.bytes =
        `${(total("gzip") / KB).toFixed(1)} KB gzip / ${(total("brotli") / KB).toFixed(1)} KB brotli` +
        ` (bodies ${(total("gzipBody") / KB).toFixed(1)} / ${(total("brotliBody") / KB).toFixed(1)} KB)`;
    console.log(`  first visit: ${goals.bytes} (goal <= 60 KB)`);

    const core = ["wasm", "js"].map((extension) =>
        sizes(
            path.join(
                siteDir,
                fs
                    .readdirSync(siteDir)
                    .find((name) =>
                        new RegExp(`^quillomet_core\\.[0-9a-f]+\\.${extension}$`).test(name),
                    ),
            ),
        ),
    );
    const coreTotal = (key) => core[0][key] + core[1][key];
    console.log(
        `Core (wasm + JS): ${coreTotal("raw")} bytes raw, ${coreTotal("gzip")} bytes gzip -9 ` +
            `(${core[0].gzip} + ${core[1].gzip}: ${(coreTotal("gzip") / KB).toFixed(1)} KB), ` +
            `${coreTotal("brotli")} bytes brotli (goal <= 40 KB gzip)`,
    );

    // The slow link.
    const slow = [];
    for (let i = 0; i < 7; ++i) slow.push(await slowVisit());
    const paint = median(slow.map((one) => one.paint));
    const texts = median(slow.map((one) => one.texts));
    const ready = median(slow.map((one) => one.ready));
    const inFirst = slow.filter((one) => one.textsInFirst).length;
    console.log("Slow link (150 ms round trip, 1.6 Mbit/s, CPU 4x), first visit, median of 7:");
    console.log(
        `  first paint ${(paint / 1000).toFixed(2)} s; the start texts in the first frame with the form: ` +
            `${inFirst} of 7; the start texts shown at ${(texts / 1000).toFixed(2)} s (goal: first paint <= 0.7 s, start texts shown)`,
    );
    console.log(`  ready to compute ${(ready / 1000).toFixed(2)} s (goal <= 1.0 s)`);
    goals.paint = `${(paint / 1000).toFixed(2)} s, start texts ${inFirst === 7 ? "shown" : `not shown (they come at ${(texts / 1000).toFixed(2)} s)`}`;
    goals.ready = `${(ready / 1000).toFixed(2)} s`;

    // A visit again: the service worker's cache answers.
    const returning = await browser.newContext();
    await readyTime(returning).then(({ page: first }) =>
        first.evaluate(async () => {
            await navigator.serviceWorker.ready;
            while ((await caches.keys()).length === 0 || !navigator.serviceWorker.controller)
                await new Promise((resolve) => setTimeout(resolve, 50));
        }),
    );
    const again = [];
    for (let i = 0; i < 20; ++i) {
        const { page: next, ready: readyAgain } = await readyTime(returning);
        again.push(readyAgain);
        await next.close();
    }
    await returning.close();

    // Load to ready, each in a fresh profile, the first visit every time.
    const cold = [];
    await readyTime(await browser.newContext()).then(({ page: warmup }) =>
        warmup.context().close(),
    );
    for (let i = 0; i < 20; ++i) {
        const fresh = await browser.newContext();
        cold.push((await readyTime(fresh)).ready);
        await fresh.close();
    }
    console.log(
        `Load to ready, first visit on 127.0.0.1: median ${median(cold).toFixed(1)} ms of 20 ` +
            `(${Math.min(...cold).toFixed(1)} to ${Math.max(...cold).toFixed(1)}; goal <= 150 ms)`,
    );
    console.log(
        `Load to ready, a visit again (service worker's cache): median ${median(again).toFixed(1)} ms of 20`,
    );

    // A keystroke to its stored value, and the same in a bare <input> of the same browser: the
    // floor of the browser's own editing.
    const keystroke = async (tab, box) => {
        await tab.evaluate(() => {
            window.keystrokes = [];
            window.changes = [];
            let down = 0;
            let downAt = 0;
            document.addEventListener(
                "keydown",
                () => {
                    down = performance.now();
                },
                true,
            );
            // Before and after the box's own input listener, which stores the value through the core.
            document.addEventListener(
                "input",
                () => {
                    downAt = performance.now();
                },
                true,
            );
            document.addEventListener("input", () => {
                const now = performance.now();
                window.keystrokes.push(now - down);
                window.changes.push(now - downAt);
            });
        });
        await tab.focus(box);
        await tab.keyboard.press("End");
        for (let i = 0; i < 100; ++i) {
            await tab.keyboard.press(String(i % 10));
            await tab.keyboard.press("Backspace");
        }
        return tab.evaluate(() => [window.keystrokes, window.changes]);
    };
    const bareDir = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-bare-"));
    fs.chmodSync(bareDir, 0o755); // nginx's workers may run as nobody
    fs.writeFileSync(path.join(bareDir, "index.html"), "<!DOCTYPE html><input id=bare value=18>");
    const bare = await serveSite(bareDir, { isolated: true });
    const bareContext = await browser.newContext();
    const barePage = await bareContext.newPage();
    await barePage.goto(bare.url);
    const [bareStrokes] = await keystroke(barePage, "#bare");
    await bareContext.close();
    await bare.close();
    fs.rmSync(bareDir, { recursive: true });

    const typing = await browser.newContext();
    const { page: typed } = await readyTime(typing);
    if (!(await typed.evaluate(() => crossOriginIsolated)))
        console.log("  (not cross-origin isolated: the page's clock counts in steps of 0.1 ms)");
    const [strokes, changes] = await keystroke(typed, "#Text1");
    await typed.click("#Command1");
    const total5 = await typed.$eval("#Text5", (input) => input.value);
    console.log(
        `Keystroke to its stored value: median ${(median(strokes) * 1000).toFixed(0)} µs of ${strokes.length}, ` +
            `slowest ${(Math.max(...strokes) * 1000).toFixed(0)} µs (goal <= 1 ms); the total after them ${total5}`,
    );
    console.log(
        `  of which the page's input handler (the core's Change and the reason): median ` +
            `${(median(changes) * 1000).toFixed(0)} µs, slowest ${(Math.max(...changes) * 1000).toFixed(0)} µs`,
    );
    // The page's handler alone: input events dispatched to a box, 2000 in a row, less the cost of
    // setting its text.
    const handler = await typed.evaluate(() => {
        const box = document.getElementById("Text3");
        const round = (dispatch) => {
            const start = performance.now();
            for (let i = 0; i < 2000; ++i) {
                box.value = String(i % 50);
                if (dispatch) box.dispatchEvent(new InputEvent("input", { bubbles: true }));
            }
            return (performance.now() - start) / 2000;
        };
        round(true);
        const rounds = [1, 2, 3, 4, 5].map(() => round(true) - round(false));
        return rounds.sort((a, b) => a - b)[2];
    });
    console.log(
        `  the page's input handler alone (2000 input events in a row): ${(handler * 1000).toFixed(1)} µs each`,
    );
    console.log(
        `  the same keystroke in a bare <input> of the same browser: median ${(median(bareStrokes) * 1000).toFixed(0)} µs`,
    );
    goals.keystroke = `${(median(strokes) * 1000).toFixed(0)} µs (browser floor ${(median(bareStrokes) * 1000).toFixed(0)} µs)`;
    await typing.close();

    console.log("\nGoals:");
    console.log("| figure | measured | goal |");
    console.log("|---|---|---|");
    console.log(
        `| first visit, as the shipped nginx configuration sends it | ${goals.bytes} | ≤ 60 KB |`,
    );
    console.log(
        `| slow link, first paint, start texts shown | ${goals.paint} | ≤ 0.7 s, start texts shown |`,
    );
    console.log(`| slow link, ready to compute | ${goals.ready} | ≤ 1.0 s |`);
    console.log(
        `| keystroke to stored value | ${goals.keystroke} | no worse than 430 µs (floor 445 µs) |`,
    );
} finally {
    await browser.close();
    await server.close();
    await shipped.close();
}
