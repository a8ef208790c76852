// Each key and click the page tests use, in each engine, on a plain page: it must do there what a
// user's key or click does (trusted events, the browser's own default action), so that a page
// test that passes is not passing on input the browser ignores.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";
import { decodePng } from "./pixels.mjs";
import { roundTheEnd } from "./focus_moves.mjs";
import { engines, launch, openPage } from "./helpers.mjs";

const plainPage = pathToFileURL(
    path.join(path.dirname(fileURLToPath(import.meta.url)), "fixtures", "plain_input.html"),
).href;

// What the page saw since the last look, where the focus is, and the focused box's text and
// selection.
const look = (page) =>
    page.evaluate(() => {
        const seen = window.seen.splice(0);
        const box = document.activeElement;
        return {
            seen,
            focus: box?.id ?? "",
            text: box?.value,
            selection: [box?.selectionStart, box?.selectionEnd],
        };
    });

for (const engine of engines()) {
    describe(`keys and clicks are real input (${engine})`, () => {
        let browser;
        let context;
        let page;
        before(async () => {
            browser = await launch(engine);
            // Node.js 18 skips a describe's after hook when its before hook fails: the browser is
            // closed here then, or its process would keep this file from ever ending.
            try {
                context = await browser.newContext({ viewport: { width: 800, height: 600 } });
                ({ page } = await openPage(context, plainPage));
            } catch (error) {
                await browser.close();
                browser = undefined;
                context = undefined;
                throw error;
            }
        });
        after(async () => {
            await context?.close();
            await browser?.close();
        });

        test("typing replaces a selection; Tab and Shift+Tab move the focus", async () => {
            await page.keyboard.type("25");
            assert.deepEqual(await look(page), {
                seen: ["key 2 true", "key 5 true"],
                focus: "first",
                text: "25",
                selection: [2, 2],
            });
            await page.keyboard.press("Tab");
            assert.equal((await look(page)).focus, "second");
            await page.keyboard.press("Shift+Tab");
            const back = await look(page);
            assert.equal(back.focus, "first");
            assert.ok(
                back.seen.every((event) => event.endsWith(" true")),
                back.seen.join(),
            );
        });

        test("Tab past the last control and Shift+Tab past the first come round", async () => {
            // In a headed browser the keys pass through its own controls on the way, and only a
            // key from the platform's keyboard reaches those (Firefox: X key events).
            await page.click("#third");
            await roundTheEnd(page, "Tab", "third", "first");
            await roundTheEnd(page, "Shift+Tab", "first", "third");
        });

        test("Control+A, End, Backspace and Delete edit as they do for a user", async () => {
            await page.click("#first");
            await page.keyboard.press("Control+A");
            assert.deepEqual((await look(page)).selection, [0, 2]);
            await page.keyboard.press("End");
            assert.deepEqual((await look(page)).selection, [2, 2]);
            await page.keyboard.press("Backspace");
            assert.equal((await look(page)).text, "2");
            await page.keyboard.press("Control+A");
            await page.keyboard.press("Delete");
            assert.equal((await look(page)).text, "");
            await page.keyboard.type("18");
        });

        test("Control+C copies", async () => {
            await page.click("#first");
            await page.keyboard.press("Control+A");
            await look(page);
            await page.keyboard.press("Control+C");
            assert.ok((await look(page)).seen.includes("copy true"));
        });

        test("Space and Enter on a button press it", async () => {
            await page.click("#first");
            await page.keyboard.press("Tab");
            await page.keyboard.press("Tab");
            await look(page);
            for (const key of [" ", "Enter"]) {
                await page.keyboard.press(key);
                const pressed = await look(page);
                assert.equal(pressed.focus, "go");
                assert.ok(
                    pressed.seen.includes("click go true"),
                    `${JSON.stringify(key)}: ${pressed.seen}`,
                );
            }
        });

        test("a click on an element and one at a point hit what is there", async () => {
            await page.click("#go");
            assert.ok((await look(page)).seen.includes("click go true"));
            await page.mouse.click(30, 70);
            assert.ok((await look(page)).seen.includes("click red true 30 70"));
            await page.dblclick("#third");
            const twice = await look(page);
            assert.equal(twice.focus, "third");
            assert.ok(twice.seen.includes("dblclick third true"), twice.seen.join());
        });

        test("a screenshot of a rectangle shows its pixels", async () => {
            const picture = decodePng(
                await page.screenshot({ clip: { x: 20, y: 60, width: 40, height: 30 } }),
            );
            const scale = await page.evaluate(() => devicePixelRatio);
            assert.deepEqual([picture.width, picture.height], [40 * scale, 30 * scale]);
            const middle = (15 * scale * picture.width + 20 * scale) * 4;
            assert.deepEqual([...picture.data.subarray(middle, middle + 3)], [255, 0, 0]);
        });
    });
}
