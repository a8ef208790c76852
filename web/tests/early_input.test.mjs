// Before the core is ready: the page is usable from its first paint, and nothing typed or pressed
// meanwhile is lost. The core's .wasm is held back by a server in front of the site until the
// test releases it, as a slow link delivers it late. (The .wasm, not the core's script: a held
// script would hold the page's load event too, and with it page.reload().)
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { holdBack, openPage, waitUntil } from "./helpers.mjs";
import { sharedSite } from "./shared_site.mjs";

let held;
const site = sharedSite();

before(async () => {
    await site.opened();
    held = await holdBack(site.server.origin, /\.wasm$/, { refuse: /^\/sw\.js$/ });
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
const ready = (page) => page.evaluate(() => document.documentElement.dataset.ready === "true");

// The page as a slow link shows it: loaded once, then reloaded with its core held back.
async function pageWithoutCore() {
    const context = await site.browser.newContext({
        viewport: { width: 800, height: 600 },
        serviceWorkers: "block",
    });
    const { page, problems } = await openPage(context, held.url);
    held.hold();
    await page.evaluate(() => {
        window.beforeReload = true;
    });
    await page.reload();
    // The new document, its form parsed (a driver may return from a reload a little early).
    await waitUntil(
        page,
        () => !window.beforeReload && document.getElementById("Command1") !== null,
        undefined,
        { what: "the reloaded page" },
    );
    return { context, page, problems };
}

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
        await waitUntil(page, () => document.documentElement.dataset.ready === "true", undefined, {
            what: "the page to be ready",
        });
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
        await waitUntil(page, () => document.documentElement.dataset.ready === "true", undefined, {
            what: "the page to be ready",
        });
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
        const context = await site.browser.newContext({
            viewport: { width: 800, height: 600 },
            serviceWorkers: "block",
        });
        try {
            if (early) held.hold();
            else if (fail) held.fail(...fail);
            if (script) held.withPageScript(script);
            const page = await context.newPage();
            await page.goto(held.url);
            const button = () =>
                page.evaluate(() => {
                    const style = getComputedStyle(document.getElementById("Command1"));
                    return { face: style.background, cursor: style.cursor };
                });
            await waitUntil(page, () => !document.getElementById("Command1").disabled, undefined, {
                what: "the page's script to take the button",
            });
            const up = await button();
            if (early) {
                await page.keyboard.type("25");
                await page.click("#Command1");
                assert.notDeepEqual(await button(), up, "the early press does not show");
                held.fail(...fail);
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
