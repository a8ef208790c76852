// The web edition's benchmark: figures to read, no test. After the web build:
//   node web/tests/web_bench.mjs          (QUILLOMET_WEB_BUILD=<build>/web for another folder)
// prints
//   - the first visit's transfer: every file the page fetches, raw, gzip -9 and brotli (11);
//   - the core's wasm + JS;
//   - load to ready in headless Chromium on 127.0.0.1, a fresh profile each time (median of 20),
//     and a visit again from the service worker's cache;
//   - a keystroke to its stored value: from the key's keydown to the end of the box's input event,
//     whose handler runs the core's Change (median of 200), that handler alone, and the same
//     keystroke in a bare <input>, the browser's own floor.
// Goals: first visit <= 120 KB compressed, core <= 40 KB gzip, ready <= 150 ms, keystroke <= 1 ms.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { launch, serveSite, siteDir, waitUntil } from "./helpers.mjs";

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
        brotli: compressed("brotli", ["-q", "11", "-c"], data, () => zlib.brotliCompressSync(data, {
            params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
        })),
    };
};
const pad = (text, width) => String(text).padEnd(width);
const num = (value, width = 9) => String(value).padStart(width);

const server = await serveSite(siteDir, { isolated: true });
// The figures are Chromium's: its driver alone throttles the network and the processor.
const browser = await launch("chromium");

async function readyTime(context) {
    const page = await context.newPage();
    await page.goto(server.url);
    await waitUntil(page, () => document.documentElement.hasAttribute("data-ready"), undefined,
        { what: "the page to be ready" });
    const ready = await page.evaluate(() => performance.getEntriesByName("quillomet-ready")[0].startTime);
    return { page, ready };
}

try {
    // The first visit: what the page itself fetches, each file once.
    const context = await browser.newContext();
    const { page } = await readyTime(context);
    // The worker controls the page once it has fetched and cached every file.
    await waitUntil(page, () => navigator.serviceWorker.controller !== null, undefined,
        { what: "the worker to control the page" });
    // Everything the server sent, the service worker's own fetches of its cache included.
    const fetched = new Set(server.served.map((name) => (name === "/" ? "/index.html" : name)));
    const rows = [...fetched].sort().map((name) => ({ name: name.slice(1), ...sizes(path.join(siteDir, name)) }));
    const total = rows.reduce((sum, row) => ({
        raw: sum.raw + row.raw, gzip: sum.gzip + row.gzip, brotli: sum.brotli + row.brotli,
    }), { raw: 0, gzip: 0, brotli: 0 });
    console.log("First visit, each file (bytes):");
    console.log(`  ${pad("file", 28)}${num("raw")}${num("gzip -9")}${num("brotli")}`);
    for (const row of rows)
        console.log(`  ${pad(row.name, 28)}${num(row.raw)}${num(row.gzip)}${num(row.brotli)}`);
    console.log(`  ${pad("total", 28)}${num(total.raw)}${num(total.gzip)}${num(total.brotli)}`);
    console.log(`  first visit: ${(total.gzip / KB).toFixed(1)} KB gzip, ${(total.brotli / KB).toFixed(1)} KB brotli (goal <= 120 KB)`);

    const core = ["quillomet_core.wasm", "quillomet_core.js"].map((name) => sizes(path.join(siteDir, name)));
    const coreTotal = (key) => core[0][key] + core[1][key];
    console.log(`Core (wasm + JS): ${coreTotal("raw")} bytes raw, ${coreTotal("gzip")} bytes gzip `
        + `(${core[0].gzip} + ${core[1].gzip}: ${(coreTotal("gzip") / KB).toFixed(1)} KB, `
        + `${(coreTotal("gzip") / 1024).toFixed(1)} KiB), ${coreTotal("brotli")} bytes brotli (goal <= 40 KB gzip)`);

    // A visit again: the service worker's cache answers.
    const again = [];
    for (let i = 0; i < 20; ++i) {
        const { page: next, ready } = await readyTime(context);
        again.push(ready);
        await next.close();
    }
    await context.close();

    // Load to ready, each in a fresh profile, the first visit every time.
    const cold = [];
    await readyTime(await browser.newContext()).then(({ page: warmup }) => warmup.context().close());
    for (let i = 0; i < 20; ++i) {
        const fresh = await browser.newContext();
        cold.push((await readyTime(fresh)).ready);
        await fresh.close();
    }
    console.log(`Load to ready, first visit on 127.0.0.1: median ${median(cold).toFixed(1)} ms of 20 `
        + `(${Math.min(...cold).toFixed(1)} to ${Math.max(...cold).toFixed(1)}; goal <= 150 ms)`);
    console.log(`Load to ready, a visit again (service worker's cache): median ${median(again).toFixed(1)} ms of 20`);

    // A keystroke to its stored value, and the same in a bare <input> of the same browser: the
    // floor of the browser's own editing.
    const keystroke = async (page, box) => {
        await page.evaluate(() => {
            window.keystrokes = [];
            window.changes = [];
            let down = 0;
            let before = 0;
            document.addEventListener("keydown", () => { down = performance.now(); }, true);
            // Before and after the box's own input listener, which stores the value through the core.
            document.addEventListener("input", () => { before = performance.now(); }, true);
            document.addEventListener("input", () => {
                const now = performance.now();
                window.keystrokes.push(now - down);
                window.changes.push(now - before);
            });
        });
        await page.focus(box);
        await page.keyboard.press("End");
        for (let i = 0; i < 100; ++i) {
            await page.keyboard.press(String(i % 10));
            await page.keyboard.press("Backspace");
        }
        return page.evaluate(() => [window.keystrokes, window.changes]);
    };
    const bareDir = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-bare-"));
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
    if (!await typed.evaluate(() => crossOriginIsolated))
        console.log("  (not cross-origin isolated: the page's clock counts in steps of 0.1 ms)");
    const [strokes, changes] = await keystroke(typed, "#Text1");
    await typed.click("#Command1");
    const total5 = await typed.$eval("#Text5", (input) => input.value);
    console.log(`Keystroke to its stored value: median ${(median(strokes) * 1000).toFixed(0)} µs of ${strokes.length}, `
        + `slowest ${(Math.max(...strokes) * 1000).toFixed(0)} µs (goal <= 1 ms); the total after them ${total5}`);
    console.log(`  of which the page's input handler (the core's Change and the cue): median `
        + `${(median(changes) * 1000).toFixed(0)} µs, slowest ${(Math.max(...changes) * 1000).toFixed(0)} µs`);
    // The page's handler alone: input events dispatched to a box, 2000 in a row, less the cost of
    // setting its text.
    const handler = await typed.evaluate(() => {
        const box = document.getElementById("Text3");
        const round = (dispatch) => {
            const start = performance.now();
            for (let i = 0; i < 2000; ++i) {
                box.value = String(i % 50);
                if (dispatch)
                    box.dispatchEvent(new InputEvent("input", { bubbles: true }));
            }
            return (performance.now() - start) / 2000;
        };
        round(true);
        const rounds = [1, 2, 3, 4, 5].map(() => round(true) - round(false));
        return rounds.sort((a, b) => a - b)[2];
    });
    console.log(`  the page's input handler alone (2000 input events in a row): ${(handler * 1000).toFixed(1)} µs each`);
    console.log(`  the same keystroke in a bare <input> of the same browser: median ${(median(bareStrokes) * 1000).toFixed(0)} µs`);
    await typing.close();
} finally {
    await browser.close();
    await server.close();
}
