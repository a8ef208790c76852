// Before the core is ready: the page is usable from its first paint, and nothing typed or pressed
// meanwhile is lost. The page's script (app.js) and the core's .wasm are held back by a server in
// front of the site until the test releases them, as a slow link delivers them late. The page
// reloads itself, as a driver's reload would wait for the load event, which the held script holds.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { engines, holdBack, inChromium, openPage, waitUntil } from "./helpers.mjs";
import { colourAt, contrast, decodePng } from "./pixels.mjs";
import { sharedSite } from "./shared_site.mjs";

let held;
const site = sharedSite();

before(async () => {
    await site.opened();
    held = await holdBack(site.server.origin, /(\.wasm|\/app\.[0-9a-f]+\.js)$/, {
        refuse: /^\/sw\.js$/,
    });
});

after(async () => {
    await held?.close();
});

const texts = (page) =>
    page.evaluate(() =>
        Object.fromEntries(
            [...document.querySelectorAll("#form input")].map((input) => [input.id, input.value]),
        ),
    );
// A context whose page the test reads while it loads: WebKit's driver would wait for the load
// event, which a held script holds, before each evaluation.
const whileLoading = (options) =>
    site.browser.newContext({
        viewport: { width: 800, height: 600 },
        serviceWorkers: "block",
        ...(site.browser.engine === "webkit" ? { pageLoadStrategy: "none" } : {}),
        ...options,
    });

// The page as a slow link shows it: loaded once, then reloaded with its script and core held back,
// until its first paint.
async function pageWithoutCore(options = {}) {
    const context = await whileLoading(options);
    const { page, problems } = await openPage(context, held.url);
    held.hold();
    await page.evaluate(() => {
        window.beforeReload = true;
        setTimeout(() => location.reload());
    });
    // Polled across the navigation: an evaluation may meet the old document as it goes.
    const deadline = Date.now() + 10000;
    for (;;) {
        const painted = await page
            .evaluate(
                () =>
                    !window.beforeReload &&
                    document.getElementById("reason") !== null &&
                    new Promise((done) => requestAnimationFrame(() => done(true))),
            )
            .catch(() => false);
        if (painted) break;
        if (Date.now() > deadline) {
            held.release();
            await context.close();
            throw new Error("waited 10000 ms for the reloaded page's first paint");
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return { context, page, problems };
}

const ready = (page) => page.evaluate(() => document.documentElement.dataset.ready === "true");
const untilReady = (page) =>
    waitUntil(page, () => document.documentElement.dataset.ready === "true", undefined, {
        what: "the page to be ready",
    });

test("the first paint shows the start texts, with the focus in Text1 and 18 selected", async () => {
    const { context, page } = await pageWithoutCore();
    try {
        assert.equal(await ready(page), false, "the core was not held back");
        const expected = Object.fromEntries(
            Object.keys(await texts(page)).map((box) => [box, site.table.startTexts[box] ?? ""]),
        );
        assert.deepEqual(await texts(page), expected);
        assert.deepEqual(
            await page.evaluate(() => {
                const box = document.activeElement;
                return [box.id, box.selectionStart, box.selectionEnd];
            }),
            ["Text1", 0, site.table.startTexts.Text1.length],
        );
    } finally {
        held.release();
        await context.close();
    }
});

test("typed and pressed before the core is ready: the texts stand, go through Change, and the press is carried out", async () => {
    const { context, page, problems } = await pageWithoutCore();
    try {
        // 25 over the selected 18, 4 over Text2's 2 (Tab selects it), and an x after Text3's 20,
        // which its Change marks; then the button, twice.
        await page.keyboard.type("25");
        await page.keyboard.press("Tab");
        await page.keyboard.type("4");
        await page.click("#Text3");
        await page.keyboard.press("End");
        await page.keyboard.type("x");
        const face = () =>
            page.evaluate(() => getComputedStyle(document.getElementById("Command1")).background);
        const upFace = await face();
        await page.click("#Command1");
        await page.click("#Command1");
        assert.equal(await ready(page), false, "the core was not held back");
        assert.equal((await texts(page)).Text5, "");
        // The waiting press is shown: the button stays drawn held down until the core is there.
        assert.notEqual(await face(), upFace, "the early press does not show");
        held.release();
        await untilReady(page);
        const typed = await texts(page);
        assert.deepEqual([typed.Text1, typed.Text2, typed.Text3], ["25", "4", "20x"]);
        // 25 × 25 × 3.1415 ÷ 4 × 4; Text3's 20x is not used (Text4's count is 0 anyway).
        await waitUntil(
            page,
            () => document.getElementById("Text5").value === "1963.44",
            undefined,
            { what: "the early press's total" },
        );
        assert.equal(await face(), upFace, "the button still looks held after the press");
        assert.equal(
            await page.evaluate(() =>
                document.getElementById("Text3").getAttribute("aria-invalid"),
            ),
            "true",
        );
        // The focus and the caret stay where the user left them.
        assert.deepEqual(await page.evaluate(() => [document.activeElement.id]), ["Command1"]);
        // The model holds the texts as typed after Load: a row computed from them alone.
        await page.click("#Text2");
        await page.keyboard.press("End");
        await page.keyboard.press("Backspace");
        await page.keyboard.type("1");
        await page.click("#Command1");
        assert.equal((await texts(page)).Text5, "490.86"); // 25 × 25 × 3.1415 ÷ 4
        assert.deepEqual(problems, []);
    } finally {
        held.release();
        await context.close();
    }
});

test("a box still untouched when the core starts keeps its start text and the caret", async () => {
    const { context, page } = await pageWithoutCore();
    try {
        await page.click("#Text4");
        await page.keyboard.press("End");
        held.release();
        await untilReady(page);
        assert.deepEqual(
            await page.evaluate(() => {
                const box = document.activeElement;
                return [box.id, box.value, box.selectionStart, box.selectionEnd];
            }),
            ["Text4", site.table.startTexts.Text4, 1, 1],
        );
        await page.click("#Command1");
        assert.equal((await texts(page)).Text5, "508.92");
    } finally {
        held.release();
        await context.close();
    }
});

// Where the form, its controls and the reason stand on the screen.
const layout = (page) =>
    page.evaluate(() =>
        [...document.querySelectorAll("#stage, #form > [id], #reason")].map((element) => {
            const r = element.getBoundingClientRect();
            return [element.id, r.left, r.top, r.width, r.height];
        }),
    );

test("the form stands at its size from the first paint: in a narrow window, nothing moves when the core is ready", async (t) => {
    const { context, page } = await pageWithoutCore({ viewport: { width: 300, height: 600 } });
    try {
        // WebKit's MiniBrowser keeps its window wider than the form, for its own toolbar.
        if ((await page.evaluate(() => innerWidth)) !== 300) {
            t.skip("the browser's window cannot be narrower than the form");
            return;
        }
        const first = await layout(page);
        // The form takes the window's width, which is narrower than the form's own.
        const [, , , width] = first.find(([id]) => id === "stage");
        assert.ok(Math.abs(width - 300) < 0.5, `the form is ${width} px wide`);
        held.release();
        await untilReady(page);
        assert.deepEqual(await layout(page), first);
    } finally {
        held.release();
        await context.close();
    }
});

// An input method's composition is Chromium's driver's own.
describe("an input method before the page's script (Chromium)", { skip: !inChromium }, () => {
    test("a composition begun before the core is ready is read once committed, not before", async () => {
        const { context, page } = await pageWithoutCore();
        try {
            const cdp = await context.newCDPSession(page);
            // Over Text1's selected 18; "ｘ" would mark the box if its Change ran.
            await cdp.send("Input.imeSetComposition", {
                text: "ｘ",
                selectionStart: 1,
                selectionEnd: 1,
            });
            held.release();
            await untilReady(page);
            assert.equal(await page.getAttribute("#Text1", "aria-invalid"), null);
            await cdp.send("Input.insertText", { text: "２５" });
            assert.equal(await page.getAttribute("#Text1", "aria-invalid"), null);
            await page.click("#Command1");
            assert.equal((await texts(page)).Text5, "981.72"); // 25 × 25 × 3.1415 ÷ 4 × 2
        } finally {
            held.release();
            await context.close();
        }
    });
});

// Layout shifts as the browser scores them, and a phone, are Chromium's driver's own.
describe("on a phone, from the first paint (Chromium)", { skip: !inChromium }, () => {
    test("the core's arrival shifts nothing", async () => {
        const { context, page } = await pageWithoutCore({
            viewport: { width: 390, height: 844 },
            isMobile: true,
            hasTouch: true,
        });
        try {
            held.release();
            await untilReady(page);
            const shifts = await page.evaluate(
                () =>
                    new Promise((done) => {
                        // Two frames on, so that a shift of the last layout is scored too.
                        requestAnimationFrame(() =>
                            requestAnimationFrame(() =>
                                new PerformanceObserver((list, observer) => {
                                    observer.disconnect();
                                    done(list.getEntries().map((entry) => entry.value));
                                }).observe({ type: "layout-shift", buffered: true }),
                            ),
                        );
                        setTimeout(() => done([]), 200);
                    }),
            );
            assert.deepEqual(shifts, []);
        } finally {
            held.release();
            await context.close();
        }
    });
});

// Polls a condition in Node until it holds, for at most the time given.
async function eventually(condition, what, timeout = 10000) {
    const deadline = Date.now() + timeout;
    while (!condition()) {
        if (Date.now() > deadline) throw new Error(`waited ${timeout} ms for ${what()}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// Firefox at times holds an image's preload back until a pending style sheet has come (here
// once in seven visits), so the order shows in the other engines only.
test(
    "the picture is asked for with the style, not once the style has arrived",
    {
        skip:
            engines()[0] === "firefox"
                ? "Firefox may hold an image's preload behind a pending style sheet"
                : false,
    },
    async () => {
        const styleHeld = await holdBack(site.server.origin, /\.css$/, { refuse: /^\/sw\.js$/ });
        const context = await whileLoading();
        try {
            const page = await context.newPage();
            styleHeld.hold();
            await page.evaluate((url) => setTimeout(() => location.assign(url)), styleHeld.url);
            // The page's head read: its script, which it names after the picture, asked for.
            await eventually(
                () => styleHeld.requested.some((name) => /\/app\.[0-9a-f]+\.js$/.test(name)),
                () => `the page's script to be asked for (asked: ${styleHeld.requested.join(" ")})`,
            );
            await eventually(
                () =>
                    styleHeld.requested.some((name) => /\/background\.[0-9a-f]+\.webp$/.test(name)),
                () =>
                    `the picture to be asked for while the style is held back (asked: ${styleHeld.requested.join(" ")})`,
            );
        } finally {
            styleHeld.release();
            await context.close();
            await styleHeld.close();
        }
    },
);

// The screen's pixels under the caption font and the picture still on their way, read through
// Chromium's DevTools protocol (Playwright's own screenshot waits for the fonts).
describe("the first frame (Chromium)", { skip: !inChromium }, () => {
    test("before the caption font and the picture arrive, every caption is drawn and reads on its background", async () => {
        const assetsHeld = await holdBack(site.server.origin, /\.(woff2|webp)$/, {
            refuse: /^\/sw\.js$/,
        });
        const context = await site.browser.newContext({
            viewport: { width: 800, height: 600 },
            serviceWorkers: "block",
        });
        try {
            const page = await context.newPage();
            assetsHeld.hold();
            await page.goto(assetsHeld.url, { waitUntil: "commit" });
            await waitUntil(
                page,
                () =>
                    document.getElementById("reason") !== null &&
                    getComputedStyle(document.getElementById("form")).position === "absolute" &&
                    new Promise((done) => requestAnimationFrame(() => done(true))),
                undefined,
                { what: "the first paint" },
            );
            assert.equal(
                await page.evaluate(() => document.fonts.status),
                "loading",
                "the font was not held back",
            );
            const cdp = await context.newCDPSession(page);
            const captions = site.table.controls.filter((c) => c.kind !== "textbox");
            for (const control of captions) {
                // The caption's text, where its glyphs are drawn.
                const clip = await page.evaluate((id) => {
                    const range = document.createRange();
                    range.selectNodeContents(document.getElementById(id));
                    const r = range.getBoundingClientRect();
                    return { x: r.left, y: r.top, width: r.width, height: r.height, scale: 1 };
                }, control.name);
                const { data } = await cdp.send("Page.captureScreenshot", { format: "png", clip });
                const picture = decodePng(Buffer.from(data, "base64"));
                const pixels = [];
                for (let y = 0; y < picture.height; ++y)
                    for (let x = 0; x < picture.width; ++x) pixels.push(colourAt(picture, x, y));
                const level = ([r, g, b]) => r + g + b;
                const background = [...pixels].sort((a, b) => level(a) - level(b))[
                    Math.floor(pixels.length / 2)
                ];
                // A label's ink is its colour; the button's, black on its face.
                const ink = control.colour
                    ? control.colour
                          .slice(1)
                          .match(/../g)
                          .map((hex) => parseInt(hex, 16))
                    : [0, 0, 0];
                const inked = pixels.filter(
                    (p) =>
                        Math.abs(p[0] - ink[0]) +
                            Math.abs(p[1] - ink[1]) +
                            Math.abs(p[2] - ink[2]) <
                        120,
                ).length;
                assert.ok(inked >= 10, `${control.name}: ${inked} pixels of its caption drawn`);
                const ratio = contrast(ink, background);
                assert.ok(
                    ratio >= 4.5,
                    `${control.name}: ${control.colour ?? "black"} on rgb(${background}) is ${ratio.toFixed(2)}:1`,
                );
            }
        } finally {
            assetsHeld.release();
            await context.close();
            await assetsHeld.close();
        }
    });
});

// A core that never comes, or a browser that cannot run it: each as its failure reaches the page,
// the .wasm after a press made while it was on its way.
const kCore = /^\/quillomet_core\.[0-9a-f]+\.js$/;
const kFailedLoads = [
    { what: "the core's script missing", fail: [kCore, "missing"], says: "core-failed" },
    { what: "the core's script lost", fail: [kCore, "lost"], says: "core-failed" },
    {
        what: "the .wasm lost after a press",
        fail: [/\.wasm$/, "lost"],
        early: true,
        says: "core-failed",
    },
    { what: "no WebAssembly", script: "delete globalThis.WebAssembly;", says: "no-webassembly" },
    {
        what: "WebAssembly that refuses to instantiate",
        script: `WebAssembly.instantiate = WebAssembly.instantiateStreaming = () => {
            throw new WebAssembly.CompileError("refused");
        };`,
        says: "no-webassembly",
    },
];

// What the page says of a failed load: the visible messages, with their roles.
const loadMessages = (page) =>
    page.evaluate(() =>
        [...document.querySelectorAll("main > p")]
            .filter((p) => p.getBoundingClientRect().height > 0)
            .map((p) => ({
                id: p.id,
                role: p.getAttribute("role"),
                text: p.textContent,
                inView: p.getBoundingClientRect().bottom <= innerHeight,
            }))
            .filter(({ text }) => text !== ""),
    );

for (const { what, fail, early, script, says } of kFailedLoads)
    test(`a failed load says so and lets a press go, the boxes kept: ${what}`, async () => {
        let context;
        let page;
        if (early) {
            // At its first paint, its script and core held back as on a slow link.
            ({ context, page } = await pageWithoutCore());
        } else {
            context = await site.browser.newContext({
                viewport: { width: 800, height: 600 },
                serviceWorkers: "block",
            });
            if (fail) held.fail(...fail);
            if (script) held.withPageScript(script);
            page = await context.newPage();
            await page.goto(held.url);
        }
        try {
            const button = () =>
                page.evaluate(() => {
                    const style = getComputedStyle(document.getElementById("Command1"));
                    return { face: style.background, cursor: style.cursor };
                });
            await waitUntil(page, () => !document.getElementById("Command1").disabled, undefined, {
                what: "the page to take the button",
            });
            const up = await button();
            if (early) {
                await page.keyboard.type("25");
                await page.click("#Command1");
                assert.notDeepEqual(await button(), up, "the early press does not show");
                held.fail(...fail);
                held.release();
            }
            await waitUntil(
                page,
                () => document.querySelector("[role=alert]:not([hidden])") !== null,
                undefined,
                {
                    what: "the page to say that its load failed",
                },
            );
            const said = await loadMessages(page);
            assert.deepEqual(
                said.map(({ id, role, inView }) => ({ id, role, inView })),
                [{ id: says, role: "alert", inView: true }],
            );
            // It says what failed, and that a reload tries again.
            assert.match(said[0].text, says === "no-webassembly" ? /WebAssembly/ : /计算核心/);
            assert.match(said[0].text, /重新载入/);
            // The button is let go, and a press now is not held either; what was typed stays, and
            // the boxes still take typing.
            await page.click("#Text2");
            await page.keyboard.press("End");
            await page.keyboard.type("7");
            await page.click("#Command1");
            assert.deepEqual(await button(), up);
            const typed = await texts(page);
            assert.deepEqual(
                [typed.Text1, typed.Text2, typed.Text5],
                [early ? "25" : site.table.startTexts.Text1, `${site.table.startTexts.Text2}7`, ""],
            );
        } finally {
            held.fail();
            held.withPageScript();
            held.release();
            await context.close();
        }
    });
