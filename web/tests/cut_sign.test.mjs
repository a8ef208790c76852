// The sign of a cut in a real browser: a box whose number runs past an edge shows a small mark at
// that edge, read back from the box's pixels, as the user types and moves the caret.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { typeInto } from "./helpers.mjs";
import { decodePng, isInk } from "./pixels.mjs";
import { sharedSite } from "./shared_site.mjs";

const site = sharedSite();

const openForm = () => site.openForm();

// The inside of a box's border, in the page's pixels.
const insideOf = (page, box) =>
    page.evaluate((id) => {
        const input = document.getElementById(id);
        const r = input.getBoundingClientRect();
        return {
            x: r.left + input.clientLeft,
            y: r.top + input.clientTop,
            width: input.clientWidth,
            height: input.clientHeight,
        };
    }, box);

// Whether the pixels of a box's inside show the sign of a cut at one edge: a small triangle about
// the middle, pointing past the edge, with nothing else about it. From the edge inward: a bare
// column; four columns whose ink is one run each about the middle, each as tall as the one before
// or taller (the first may be too thin to show), the last five pixels at least; a bare column.
function showsSign(picture, leftEdge) {
    const { width, height } = picture;
    const inkRows = (fromEdge) => {
        const x = leftEdge ? fromEdge : width - 1 - fromEdge;
        const rows = [];
        for (let y = 0; y < height; ++y) if (isInk(picture, x, y)) rows.push(y);
        return rows;
    };
    if (inkRows(0).length || inkRows(5).length) return false;
    let tallest = 0;
    for (let fromEdge = 1; fromEdge <= 4; ++fromEdge) {
        const rows = inkRows(fromEdge);
        if (!rows.length && fromEdge === 1) continue;
        if (!rows.length) return false;
        const run = rows[rows.length - 1] - rows[0] + 1;
        const centre = (rows[0] + rows[rows.length - 1] + 1) / 2;
        if (run !== rows.length || Math.abs(centre - height / 2) > 1.5 || run < tallest)
            return false;
        tallest = run;
    }
    return tallest >= 5;
}

// Waits until a box's pixels show the sign at the edges named ("left", "right", "both" or
// "none"), and fails with what they last showed.
async function waitForSigns(page, box, edges, { timeout = 5000 } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
        const clip = await insideOf(page, box);
        await page.evaluate(
            () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
        );
        const pixels = decodePng(await page.screenshot({ clip }));
        const left = showsSign(pixels, true);
        const right = showsSign(pixels, false);
        const shown = left && right ? "both" : left ? "left" : right ? "right" : "none";
        if (shown === edges) return;
        if (Date.now() > deadline)
            assert.fail(`${box} shows the sign at ${shown} edges, not at ${edges}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

describe("a number cut by its box", () => {
    test("shows the sign at each edge that cuts it, moving with the caret, and none once it fits", async () => {
        const { context, page, problems } = await openForm();
        // Scrolled to its end, 1234567891 would read as a smaller number; at its start, as 123456.
        await typeInto(page, "Text1", "1234567891");
        await waitForSigns(page, "Text1", "left");
        await page.keyboard.press("Home");
        await waitForSigns(page, "Text1", "right");
        // Left for another box, it shows its start, still cut.
        await page.keyboard.press("Tab");
        await waitForSigns(page, "Text1", "right");
        await typeInto(page, "Text2", "32767.000");
        await waitForSigns(page, "Text2", "left");
        await typeInto(page, "Text2", "18");
        await waitForSigns(page, "Text2", "none");
        assert.deepEqual(problems, []);
        await context.close();
    });

    test("in the result box being edited, not in the fitted total", async () => {
        const { context, page, problems } = await openForm();
        await typeInto(page, "Text1", "99999");
        await typeInto(page, "Text2", "3");
        await page.click("#Command1");
        // The fitted total is drawn whole: no sign, before a press and after the one that selects
        // it whole.
        await waitForSigns(page, "Text5", "none");
        const box = await insideOf(page, "Text5");
        await page.click("#Text5");
        await waitForSigns(page, "Text5", "none");
        // A second press places the caret: the box shows its own text, cut, then scrolled to its
        // end by End.
        await page.mouse.click(box.x + box.width - 6, box.y + box.height / 2);
        await page.keyboard.press("Home");
        await waitForSigns(page, "Text5", "right");
        await page.keyboard.press("End");
        await waitForSigns(page, "Text5", "left");
        assert.deepEqual(problems, []);
        await context.close();
    });
});
