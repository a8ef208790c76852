// The page against Form8 as it must look (tests/form8_as_designed.json, typed in from the design),
// never against the window's facts the page is built from: a wrong number in those fails here.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { pressFrom } from "./focus_moves.mjs";
import { engines, sourceDir, typeInto, waitUntil } from "./helpers.mjs";
import { sharedSite } from "./shared_site.mjs";

const design = JSON.parse(
    fs.readFileSync(path.join(sourceDir, "tests", "form8_as_designed.json"), "utf8"),
);
const site = sharedSite();

const openForm = () => site.openForm();

const focused = (page) => page.evaluate(() => document.activeElement?.id ?? "");

for (const engine of engines())
    describe(`the page as designed (${engine})`, () => {
        test("each control where the design puts it, with its caption and colour", async () => {
            const { context, page } = await openForm();
            try {
                const shown = await page.evaluate(
                    (names) => {
                        const origin = document.getElementById("form").getBoundingClientRect();
                        return Object.fromEntries(
                            names.map((name) => {
                                const element = document.getElementById(name);
                                const r = element.getBoundingClientRect();
                                return [
                                    name,
                                    {
                                        rect: [
                                            r.left - origin.left,
                                            r.top - origin.top,
                                            r.width,
                                            r.height,
                                        ],
                                        caption:
                                            element.tagName === "INPUT" ? "" : element.textContent,
                                        colour: getComputedStyle(element).color,
                                        font: [
                                            getComputedStyle(element).fontSize,
                                            getComputedStyle(element).fontWeight,
                                            getComputedStyle(element).fontStyle,
                                            getComputedStyle(element).fontFamily,
                                        ],
                                    },
                                ];
                            }),
                        );
                    },
                    design.controls.map((c) => c.name),
                );
                for (const control of design.controls) {
                    const { rect, caption, colour } = shown[control.name];
                    assert.deepEqual(rect, control.pixels, `${control.name}: rectangle`);
                    assert.equal(caption, control.caption, `${control.name}: caption`);
                    if (control.colour)
                        assert.equal(colour, `rgb(${control.colour.join(", ")})`, control.name);
                    const font = design.fonts[control.kind];
                    if (!font) continue;
                    // A point is 4/3 CSS px; the design's face first, the shipped one after it.
                    const [size, weight, style, family] = shown[control.name].font;
                    assert.deepEqual(
                        [size, weight, style],
                        [`${(font.pointSize * 4) / 3}px`, "400", "normal"],
                        `${control.name}: font`,
                    );
                    assert.match(family, new RegExp(`^"?${font.family}"?,`), control.name);
                }
                const form = await page.evaluate(() => {
                    const r = document.getElementById("form").getBoundingClientRect();
                    return [r.width, r.height, document.title];
                });
                assert.deepEqual(form, [design.client.width, design.client.height, design.title]);
            } finally {
                await context.close();
            }
        });

        test("Tab goes the designed way, Shift+Tab back", async () => {
            const { context, page } = await openForm();
            try {
                const order = design.tabOrder;
                await waitUntil(page, (first) => document.activeElement?.id === first, order[0], {
                    what: `the focus on ${order[0]}`,
                });
                const forwards = [order[0]];
                while (forwards.length < order.length)
                    forwards.push(await pressFrom(page, "Tab", forwards.at(-1)));
                assert.deepEqual(forwards, order);
                // And back from the last (the way round past the ends is page.test.mjs's).
                const backwards = [order.at(-1)];
                while (backwards.length < order.length)
                    backwards.push(await pressFrom(page, "Shift+Tab", backwards.at(-1)));
                assert.deepEqual(backwards, [...order].reverse());
            } finally {
                await context.close();
            }
        });

        test("an overflow's reason and struck total stay while the focus moves on", async () => {
            const { context, page } = await openForm();
            try {
                await page.click("#Command1");
                await waitUntil(page, () => document.getElementById("Text5").value === "508.92");
                await typeInto(page, "Text1", "1e200");
                await typeInto(page, "Text2", "1");
                await page.click("#Command1");
                const state = () =>
                    page.evaluate(() => {
                        const result = document.getElementById("Text5");
                        const shown = document.getElementById("Text5-shown");
                        return {
                            reason: document.getElementById("reason").textContent,
                            invalid: result.getAttribute("aria-invalid"),
                            struck: getComputedStyle(shown).textDecorationLine,
                            value: result.value,
                        };
                    });
                await waitUntil(page, () => document.getElementById("reason").textContent !== "");
                const after = await state();
                assert.equal(after.value, "508.92");
                assert.equal(after.invalid, "true");
                assert.match(after.struck, /line-through/);
                assert.match(after.reason, /结果超出数值范围/);
                for (const box of ["Text3", "Text4", "Text6"]) {
                    await page.click(`#${box}`);
                    assert.equal(await focused(page), box);
                    assert.deepEqual(await state(), after, `focus on ${box}`);
                }
            } finally {
                await context.close();
            }
        });
    });
