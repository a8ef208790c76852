// The page beyond a browser's screen with scripts on: printed, without JavaScript, and as the
// single file served over http, by a plain server and beside the site by the shipped nginx; and the button's name as a screen reader and voice control use it.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { describe, test } from "node:test";
import {
    inChromium,
    openPage,
    serveSite,
    serveWithNode,
    siteDir,
    singleFile,
    typeInto,
} from "./helpers.mjs";
import { contrast, decodePng, isInk } from "./pixels.mjs";
import { sharedSite } from "./shared_site.mjs";

const site = sharedSite();

describe("the button's name", () => {
    test("is its visible text, said as one word, so that a user who says or reads it finds it", async () => {
        const context = await site.browser.newContext({ serviceWorkers: "block" });
        const { page } = await openPage(context, site.server.url);
        const named = await page.evaluate(() => {
            const button = document.getElementById("Command1");
            return {
                label: button.getAttribute("aria-label"),
                labelledBy: button.getAttribute("aria-labelledby"),
                visible: button.innerText,
            };
        });
        // Spread out for the eye, "计  算"; named as the desktop names it, the same characters
        // without the spaces, which a screen reader would read as a pause.
        assert.match(named.visible, /^\s*计\s+算\s*$/);
        assert.deepEqual([named.label, named.labelledBy], ["计算", null]);
        await context.close();
    });
});

describe("the single file served over http", () => {
    test("registers no worker and logs no error", async () => {
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-single-"));
        fs.copyFileSync(singleFile, path.join(dir, "index.html"));
        // Any plain server: the shipped nginx rules are the site's, whose policy header would
        // forbid the single file's inline script.
        const own = await serveWithNode(dir);
        const context = await site.browser.newContext();
        try {
            const { page, problems } = await openPage(context, own.url);
            await page.keyboard.type("25");
            await page.click("#Command1");
            assert.equal(
                await page.evaluate(() => document.getElementById("Text5").value),
                "981.72",
            );
            assert.deepEqual(
                await page.evaluate(
                    async () => (await navigator.serviceWorker.getRegistrations()).length,
                ),
                0,
            );
            assert.ok(!own.served.includes("/sw.js"), own.served.join(" "));
            assert.deepEqual(problems, []);
        } finally {
            await context.close();
            await own.close();
            fs.rmSync(dir, { recursive: true });
        }
    });
});

describe("the single file put beside the site on the shipped nginx", () => {
    test("runs under its own policy", async () => {
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-beside-"));
        fs.cpSync(siteDir, dir, { recursive: true });
        fs.copyFileSync(singleFile, path.join(dir, "quillomet.html"));
        const own = await serveSite(dir);
        const context = await site.browser.newContext();
        try {
            const { page, problems } = await openPage(context, `${own.url}quillomet.html`);
            await page.keyboard.type("25");
            await page.click("#Command1");
            assert.equal(
                await page.evaluate(() => document.getElementById("Text5").value),
                "981.72",
            );
            assert.deepEqual(problems, []);
        } finally {
            await context.close();
            await own.close();
            fs.rmSync(dir, { recursive: true });
        }
    });
});

// Print media, a PDF, a page without scripts and the accessibility tree are Chromium's driver's own.
describe(
    "printed, without JavaScript, and the button's accessible name (Chromium)",
    { skip: !inChromium },
    () => {
        test("the button's accessible name holds its visible characters", async () => {
            const context = await site.browser.newContext({ serviceWorkers: "block" });
            const { page } = await openPage(context, site.server.url);
            const cdp = await context.newCDPSession(page);
            const { nodes } = await cdp.send("Accessibility.getFullAXTree");
            const button = nodes.find((node) => !node.ignored && node.role?.value === "button");
            // The caption's spaces spread it out for the eye; they are no part of the word.
            const unspaced = (text) => text.replace(/\s+/g, "");
            const visible = unspaced(
                await page.evaluate(() => document.getElementById("Command1").innerText),
            );
            assert.ok(
                unspaced(button.name.value).includes(visible),
                `"${button.name.value}" holds "${visible}"`,
            );
            await context.close();
        });

        test("printed: every caption and box text at 4.5:1 or more on paper, the form on one sheet", async () => {
            const context = await site.browser.newContext({ serviceWorkers: "block" });
            const { page } = await openPage(context, site.server.url);
            // A marked box and a total, so that their print is checked too.
            await page.keyboard.type("18x");
            await page.click("#Command1");
            await page.emulateMedia({ media: "print" });
            const looks = await page.evaluate(() =>
                [...document.querySelectorAll("#form > *, #reason")]
                    .filter(
                        (element) => element.id && (element.value || element.textContent.trim()),
                    )
                    .map((element) => {
                        const style = getComputedStyle(element);
                        // Paper gets no background graphics, unless an element asks for its colours exactly.
                        const kept =
                            style.printColorAdjust === "exact" ||
                            style.webkitPrintColorAdjust === "exact";
                        const background =
                            kept && !/rgba\(.*, 0\)$/.test(style.backgroundColor)
                                ? style.backgroundColor
                                : "rgb(255, 255, 255)";
                        return { id: element.id, ink: style.color, background };
                    }),
            );
            assert.ok(looks.length >= 10, `${looks.length} texts`);
            for (const look of looks) {
                const ratio = contrast(look.ink, look.background);
                assert.ok(
                    ratio >= 4.5,
                    `${look.id}: ${look.ink} on ${look.background} is ${ratio.toFixed(2)}:1`,
                );
            }
            const pdf = (await page.pdf({ format: "A4" })).toString("latin1");
            assert.equal(pdf.match(/\/Type\s*\/Page\b/g).length, 1, "one sheet");
            await context.close();
        });

        test("printed under a dark scheme with background graphics: the reason on white at the form's left, a fitted total inside its box's border", async () => {
            const context = await site.browser.newContext({
                serviceWorkers: "block",
                viewport: { width: 800, height: 600 },
            });
            const { page } = await openPage(context, site.server.url);
            // A total too wide for Text5, drawn fitted over it, and a marked box's reason.
            await typeInto(page, "Text1", "1e150");
            await typeInto(page, "Text2", "1");
            await page.click("#Command1");
            await typeInto(page, "Text3", "20x");
            await page.emulateMedia({ media: "print", colorScheme: "dark" });
            const printed = await page.evaluate(() => {
                const reason = document.getElementById("reason");
                // With background graphics on, the reason stands on the nearest background.
                let under = reason;
                while (under && /rgba\(.*, 0\)$/.test(getComputedStyle(under).backgroundColor))
                    under = under.parentElement;
                return {
                    text: reason.textContent,
                    ink: getComputedStyle(reason).color,
                    background: under
                        ? getComputedStyle(under).backgroundColor
                        : "rgb(255, 255, 255)",
                    left: reason.getBoundingClientRect().left,
                    formLeft: document.getElementById("form").getBoundingClientRect().left,
                    fitted: !document.getElementById("Text5-shown").hidden,
                };
            });
            assert.ok(printed.text !== "" && printed.fitted, JSON.stringify(printed));
            const ratio = contrast(printed.ink, printed.background);
            assert.ok(ratio >= 4.5, `${printed.ink} on ${printed.background}`);
            assert.equal(printed.left, printed.formLeft, "the reason at the form's left");
            // Text5's border is drawn all round the fitted total: the box's outermost pixels dark.
            const box = await page.evaluate(() => {
                const r = document.getElementById("Text5").getBoundingClientRect();
                return { x: r.left, y: r.top, width: r.width, height: r.height };
            });
            const picture = decodePng(await page.screenshot({ clip: box }));
            const { width, height } = picture;
            const dark = (x, y) => isInk(picture, x, y);
            const edge = [];
            for (let x = 0; x < width; ++x) edge.push(dark(x, 0), dark(x, height - 1));
            for (let y = 0; y < height; ++y) edge.push(dark(0, y), dark(width - 1, y));
            const drawn = edge.filter(Boolean).length / edge.length;
            assert.ok(drawn > 0.9, `${(drawn * 100).toFixed(0)} % of the box's border drawn`);
            await context.close();
        });

        test("without JavaScript: a styled message, and the form out of use", async () => {
            const context = await site.browser.newContext({
                javaScriptEnabled: false,
                viewport: { width: 800, height: 600 },
            });
            const page = await context.newPage();
            await page.goto(site.server.url);
            const message = await page.evaluate(() => {
                const shown = document.querySelector(".no-script");
                if (!shown) return null;
                const style = getComputedStyle(shown);
                const r = shown.getBoundingClientRect();
                return {
                    text: shown.textContent,
                    size: parseFloat(style.fontSize),
                    border: parseFloat(style.borderTopWidth),
                    background: style.backgroundColor,
                    top: r.top,
                    height: r.height,
                    formTop: document.getElementById("form").getBoundingClientRect().top,
                };
            });
            assert.ok(message, "a message");
            assert.match(message.text, /JavaScript/);
            assert.ok(message.size >= 16 && message.border >= 1, JSON.stringify(message));
            assert.notEqual(message.background, "rgba(0, 0, 0, 0)");
            assert.ok(message.height > 0 && message.top < message.formTop, "above the form");
            // Neither a click nor Tab reaches a box or the button, so nothing can be typed.
            await page.mouse.click(
                ...(await page.evaluate(() => {
                    const r = document.getElementById("Text1").getBoundingClientRect();
                    return [r.left + r.width / 2, r.top + r.height / 2];
                })),
            );
            await page.keyboard.type("25");
            const reached = [];
            for (let i = 0; i < 9; ++i) {
                reached.push(await page.evaluate(() => document.activeElement?.id ?? ""));
                await page.keyboard.press("Tab");
            }
            const controls = site.table.controls
                .filter((c) => c.kind !== "label")
                .map((c) => c.name);
            assert.deepEqual(
                reached.filter((id) => controls.includes(id)),
                [],
            );
            assert.equal(
                await page.evaluate(() => document.getElementById("Text1").value),
                site.table.startTexts.Text1,
            );
            assert.equal(
                await page.evaluate(() => document.getElementById("Command1").disabled),
                true,
            );
            await context.close();
        });
    },
);
