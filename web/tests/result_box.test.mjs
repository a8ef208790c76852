// The result box Text5 in a real browser: what it draws (read back from its pixels), what it says
// to a screen reader, and the reason it shows on every device.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { engines, inChromium, launch, openPage, typeInto, waitUntil } from "./helpers.mjs";
import { sharedSite } from "./shared_site.mjs";
import { colourAt, decodePng, inkColumns, inkRuns } from "./pixels.mjs";

const site = sharedSite();

// A form in the file's browser, or in another (one with a profile of its own).
async function openForm(options = {}, inBrowser = site.browser) {
    const context = await inBrowser.newContext({
        viewport: { width: 800, height: 600 },
        serviceWorkers: "block",
        ...options,
    });
    return { context, ...(await openPage(context, site.server.url)) };
}

// The total of some boxes' texts, the others at their start texts.
async function compute(page, texts) {
    for (const [box, text] of Object.entries(texts)) await typeInto(page, box, text);
    await page.click("#Command1");
}

const value = (page, box) => page.evaluate((id) => document.getElementById(id).value, box);
const rectOf = (page, id) =>
    page.evaluate((name) => {
        const r = document.getElementById(name).getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width, height: r.height };
    }, id);
const selection = (page) =>
    page.evaluate(() => {
        const box = document.activeElement;
        return [box.id, box.selectionStart, box.selectionEnd];
    });
// The box's pixels once the page has drawn what it holds now: two frames on, as a busy engine may
// show the frame before.
const shot = async (page, clip) => {
    await page.evaluate(
        () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
    );
    return decodePng(await page.screenshot({ clip }));
};
const differing = (a, b) => a.data.filter((level, i) => level !== b.data[i]).length;
// What a screen reader gives for a box beside its name and value.
const description = (page, box) =>
    page.evaluate((id) => {
        const ids = document.getElementById(id).getAttribute("aria-describedby");
        return ids
            ? ids
                  .split(" ")
                  .map((d) => document.getElementById(d).textContent)
                  .join(" ")
            : "";
    }, box);
// In the page: the result box has the focus with its whole total selected, drawn fitted and
// highlighted.
const wholeAndFitted = () => {
    const box = document.getElementById("Text5");
    const shown = document.getElementById("Text5-shown");
    return (
        document.activeElement === box &&
        box.selectionStart === 0 &&
        box.selectionEnd === box.value.length &&
        !shown.hidden &&
        shown.classList.contains("selected")
    );
};
const overflowReason = () =>
    site.table.reasonWords.totalOutOfRange + site.table.reasonWords.showingPrevious;
const resultName = () =>
    site.table.controls.find((control) => control.name === "Text5").accessibleName;

describe("a press into a wide total", () => {
    test("the press that brings the focus selects the whole total, drawn fitted and highlighted; a copy takes it whole; a second press places the caret", async () => {
        const { context, page, problems } = await openForm();
        await compute(page, { Text1: "99999", Text2: "3" });
        const total = "23560778777.36";
        assert.equal(await value(page, "Text5"), total);
        const clip = await rectOf(page, "Text5");
        // The fitted total with the whole text selected, as Tab leaves it: what a press must show.
        await page.click("#Text4");
        await page.keyboard.press("Tab");
        assert.deepEqual(await selection(page), ["Text5", 0, total.length]);
        const tabbed = await shot(page, clip);
        await page.click("#Text6");
        // Not focused, the fitted total's glyphs, read inside the box's border and padding.
        const inside = {
            x: clip.x + 3,
            y: clip.y + 2,
            width: clip.width - 6,
            height: clip.height - 4,
        };
        const glyphs = inkRuns(inkColumns(await shot(page, inside))).length;
        assert.ok(glyphs >= 8, `${glyphs} glyphs drawn`);
        await page.click("#Text5");
        assert.deepEqual(await selection(page), ["Text5", 0, total.length]);
        const pressed = await shot(page, clip);
        assert.equal(differing(pressed, tabbed), 0, "the press shows what Tab shows");
        // And that is the fitted total highlighted.
        const [r, g, b] = site.table.colours.selection
            .slice(1)
            .match(/../g)
            .map((hex) => parseInt(hex, 16));
        let highlighted = 0;
        for (let y = 0; y < pressed.height; ++y)
            for (let x = 0; x < pressed.width; ++x) {
                const [pr, pg, pb] = colourAt(pressed, x, y);
                if (pr === r && pg === g && pb === b) ++highlighted;
            }
        assert.ok(highlighted > 50, `${highlighted} pixels of the selection colour`);
        const drawn = await page.evaluate(() => document.getElementById("Text5-shown").textContent);
        assert.match(drawn, /^2\.[0-9]*E\+10$/);
        // A copy takes the whole total.
        await page.evaluate(() => {
            window.copied = null;
            document.addEventListener(
                "copy",
                () => {
                    const box = document.activeElement;
                    window.copied = box.value.slice(box.selectionStart, box.selectionEnd);
                },
                { once: true },
            );
        });
        await page.keyboard.press("Control+C");
        assert.equal(await page.evaluate(() => window.copied), total);
        // A second press, away from the first (no double-click), places the caret: the box is
        // being edited and shows its own text.
        // (A press inside a selection collapses it only after the click, as it might have
        // begun a drag.)
        await page.mouse.click(clip.x + clip.width - 6, clip.y + clip.height / 2);
        await waitUntil(
            page,
            () => {
                const box = document.getElementById("Text5");
                return (
                    box.selectionStart === box.selectionEnd &&
                    document.getElementById("Text5-shown").hidden
                );
            },
            undefined,
            { what: "a caret in the box showing its own text" },
        );
        assert.deepEqual(problems, []);
        await context.close();
    });
});

// Each entry into the box after a press of the button, where it stands unfocused with the new
// total: a left press at a place across the box (a fraction of its width), a right press (for the
// menu's Copy), or a tap. A press may not find the box as the visit before left it.
const kEntries = [
    { by: "left", at: 0.5 },
    { by: "left", at: 0.2 },
    { by: "right", at: 0.4 },
    { by: "left", at: 0.8 },
    { by: "tap", at: 0.3 },
    { by: "left", at: 0.6 },
    { by: "tap", at: 0.7 },
    { by: "left", at: 0.1 },
];

describe("every entry into a wide total", () => {
    test("every press that brings the focus selects the whole total, drawn as Tab leaves it", async () => {
        // Touch input is Chromium's driver's own; the other engines take the presses alone.
        const entries = kEntries.filter(({ by }) => inChromium || by !== "tap");
        const { context, page } = await openForm(inChromium ? { hasTouch: true } : {});
        await compute(page, { Text1: "99999", Text2: "3" });
        const total = "23560778777.36";
        const clip = await rectOf(page, "Text5");
        await page.click("#Text4");
        await page.keyboard.press("Tab");
        const tabbed = await shot(page, clip);
        for (const [i, { by, at }] of entries.entries()) {
            await page.click("#Command1");
            const x = clip.x + clip.width * at;
            const y = clip.y + clip.height / 2;
            if (by === "tap") await page.touchscreen.tap(x, y);
            else await page.mouse.click(x, y, { button: by });
            const entry = `entry ${i + 1}, ${by} at ${at} of the box`;
            await waitUntil(page, () => document.activeElement?.id === "Text5", undefined, {
                what: `the focus in Text5 (${entry})`,
            });
            const drawn = await shot(page, clip);
            assert.deepEqual(await selection(page), ["Text5", 0, total.length], entry);
            assert.equal(differing(drawn, tabbed), 0, `${entry} does not show what Tab shows`);
            // The menu a right press opened goes, as a user leaves it.
            if (by === "right") await page.keyboard.press("Escape");
        }
        await context.close();
    });
});

describe("what the result box says", () => {
    test("a press announces the new total by the box's name, once; an overflow its reason first", async () => {
        const { context, page } = await openForm();
        const announced = () =>
            page.evaluate(() => document.getElementById("announce").textContent.trim());
        await page.click("#Command1");
        assert.equal(await announced(), `${resultName()} 508.92`);
        // The same total again is said again: the live region's text changes, by a space alone.
        const first = await page.evaluate(() => document.getElementById("announce").textContent);
        await page.click("#Command1");
        assert.equal(await announced(), `${resultName()} 508.92`);
        assert.notEqual(
            await page.evaluate(() => document.getElementById("announce").textContent),
            first,
        );
        await typeInto(page, "Text1", "1e200");
        await page.click("#Command1");
        // The reason first, and the old total not as though it were the answer.
        assert.equal(await announced(), overflowReason());
        await context.close();
    });

    test("an overflow never announces the box's text as a total: not an empty one, not one typed there", async () => {
        const { context, page } = await openForm();
        const announced = () =>
            page.evaluate(() => document.getElementById("announce").textContent.trim());
        await typeInto(page, "Text1", "1e200");
        await page.click("#Command1");
        assert.equal(await announced(), site.table.reasonWords.totalOutOfRange);
        await typeInto(page, "Text5", "abc");
        await page.click("#Command1");
        assert.equal(await announced(), site.table.reasonWords.totalOutOfRange);
        await context.close();
    });

    test("a wide total's description is not its value again; its tooltip holds it whole", async () => {
        const { context, page } = await openForm();
        await compute(page, { Text1: "1e150", Text2: "1" });
        assert.equal(await value(page, "Text5"), "7.85375E+299");
        assert.equal(await description(page, "Text5"), "");
        assert.equal(
            await page.evaluate(() => document.getElementById("Text5").title),
            "7.85375E+299",
        );
        await typeInto(page, "Text1", "1e200");
        await page.click("#Command1");
        assert.equal(await description(page, "Text5"), overflowReason());
        assert.equal(
            await page.evaluate(() => document.getElementById("Text5").title),
            `${overflowReason()}\n7.85375E+299`,
        );
        await context.close();
    });
});

describe("the reason, as text in the page", () => {
    test("after a press that gave no total, the result box's, also by a box without a reason", async () => {
        const { context, page } = await openForm();
        await page.click("#Command1");
        await typeInto(page, "Text1", "1e200");
        await page.click("#Command1");
        await page.click("#Text2");
        assert.equal(
            await page.evaluate(() => document.getElementById("reason").innerText.trim()),
            overflowReason(),
        );
        await context.close();
    });

    for (const viewport of [
        { width: 800, height: 600 },
        { width: 390, height: 844 },
    ]) {
        test(`of the focused box, below the form and covering no box (${viewport.width}×${viewport.height})`, async () => {
            const { context, page } = await openForm({ viewport });
            await page.keyboard.type("18mm");
            const toolTip = await page.evaluate(() => document.getElementById("Text1").title);
            assert.ok(toolTip.startsWith(site.table.reasonWords.notANumber), toolTip);
            const line = await page.evaluate(() => {
                const reason = document.getElementById("reason");
                const r = reason.getBoundingClientRect();
                const covered = [...document.querySelectorAll("#form > *")]
                    .filter((control) => {
                        const c = control.getBoundingClientRect();
                        return (
                            c.left < r.right &&
                            r.left < c.right &&
                            c.top < r.bottom &&
                            r.top < c.bottom
                        );
                    })
                    .map((control) => control.id);
                return {
                    text: reason.innerText.trim(),
                    covered,
                    inView: r.bottom <= innerHeight && r.width > 0,
                    size: parseFloat(getComputedStyle(reason).fontSize),
                };
            });
            assert.equal(line.text, toolTip);
            assert.deepEqual(line.covered, []);
            assert.ok(line.inView, "in view");
            assert.ok(line.size >= 16, `${line.size} px`);
            // Still the box's accessible description.
            assert.equal(await description(page, "Text1"), toolTip);
            // A box without a reason shows none.
            await page.keyboard.press("Tab");
            assert.equal(
                await page.evaluate(() => document.getElementById("reason").innerText.trim()),
                "",
            );
            await context.close();
        });
    }
});

// The page is lang="zh-CN", so its sans-serif is the Chinese one: here a face wider than the Latin
// one, as a user may set, so that a total measured in the Latin face would be cut where drawn.
const kLatinSans = "DejaVu Sans Mono";
const kChineseSans = "DejaVu Serif";

// The engines that can be given per-language fonts, each its own way; each gives a form whose
// page has them, and closes what it opened for that.
const withLanguageFonts = {
    // Per page, through Chromium's DevTools protocol.
    chromium: async () => ({
        async openForm() {
            const form = await openForm();
            const cdp = await form.context.newCDPSession(form.page);
            await cdp.send("Page.enable");
            await cdp.send("Page.setFontFamilies", {
                fontFamilies: { sansSerif: kLatinSans },
                forScripts: [{ script: "Hans", fontFamilies: { sansSerif: kChineseSans } }],
            });
            return form;
        },
        close: async () => {},
    }),
    // Per profile, as Firefox's font settings keep them: a Firefox of its own with those prefs.
    // A text in zh-CN takes the zh-CN group's faces; a detached canvas, outside the page and its
    // language, takes x-western's.
    firefox: async () => {
        const own = await launch("firefox", {
            prefs: {
                "font.name.sans-serif.zh-CN": kChineseSans,
                "font.name.sans-serif.x-western": kLatinSans,
            },
        });
        return { openForm: () => openForm({}, own), close: () => own.close() };
    },
};

const fontEngine = engines()[0];
describe(
    `a fitted total in the font it is drawn in (${fontEngine})`,
    { skip: fontEngine in withLanguageFonts ? false : "no per-language fonts through this driver" },
    () => {
        let fonts;
        before(async () => {
            fonts = await withLanguageFonts[fontEngine]?.();
        });
        after(async () => {
            await fonts?.close();
        });

        test("where the page's Chinese and Latin fonts differ, the total is measured in the one that draws it", async () => {
            const { context, page } = await fonts.openForm();
            const total = "628300"; // 40 × 40 × 3.1415 ÷ 4 × 500
            // The setup shows the fault: the total fits the box in the Latin face, which a detached
            // canvas measures in, not in the Chinese one, which the page draws in. The widths show
            // that each face is the one set. The room is the box's inner width, less its padding.
            const widths = await page.evaluate(
                ({ text, latinFace, chineseFace }) => {
                    const box = document.getElementById("Text5");
                    const style = getComputedStyle(box);
                    const canvas = document.createElement("canvas").getContext("2d");
                    canvas.font = style.font;
                    const widthInPage = (family) => {
                        const span = document.createElement("span");
                        span.style.cssText = `position: fixed; left: 0; top: 0; white-space: pre;
                                font-size: ${style.fontSize}; font-family: ${family}`;
                        span.textContent = text;
                        document.body.append(span);
                        const width = span.getBoundingClientRect().width;
                        span.remove();
                        return width;
                    };
                    const room =
                        box.getBoundingClientRect().width -
                        ["borderLeftWidth", "paddingLeft", "paddingRight", "borderRightWidth"]
                            .map((side) => parseFloat(style[side]))
                            .reduce((a, b) => a + b);
                    return {
                        canvas: canvas.measureText(text).width,
                        inPage: widthInPage(style.fontFamily),
                        latinFace: widthInPage(`"${latinFace}"`),
                        chineseFace: widthInPage(`"${chineseFace}"`),
                        room,
                    };
                },
                { text: total, latinFace: kLatinSans, chineseFace: kChineseSans },
            );
            const near = (a, b) => Math.abs(a - b) < 0.5;
            assert.ok(
                near(widths.canvas, widths.latinFace) &&
                    near(widths.inPage, widths.chineseFace) &&
                    widths.canvas <= widths.room &&
                    widths.inPage > widths.room,
                JSON.stringify(widths),
            );

            await compute(page, { Text1: "40", Text2: "500" });
            assert.equal(await value(page, "Text5"), total);
            await page.click("#Text1");
            // What is drawn, and the same text at the same size drawn alone where nothing cuts it.
            const drawn = await page.evaluate(() => {
                const shown = document.getElementById("Text5-shown");
                const drawer = shown.hidden ? document.getElementById("Text5") : shown;
                const style = getComputedStyle(drawer);
                const text = shown.hidden ? drawer.value : shown.textContent;
                const reference = document.createElement("span");
                reference.id = "reference";
                reference.style.cssText = `position: fixed; left: 10px; top: 10px; z-index: 9; padding: 0;
                            background: #ffffff; color: #000000; white-space: pre; line-height: normal;
                            font-family: ${style.fontFamily}; font-size: ${style.fontSize}`;
                reference.textContent = text;
                document.body.append(reference);
                const r = reference.getBoundingClientRect();
                return {
                    text,
                    points: parseFloat(style.fontSize) * 0.75,
                    width: r.width,
                    height: r.height,
                };
            });
            const box = await rectOf(page, "Text5");
            const inside = {
                x: box.x + 3,
                y: box.y + 1,
                width: box.width - 6,
                height: box.height - 2,
            };
            const inBox = inkColumns(await shot(page, inside));
            const alone = inkColumns(
                await shot(page, {
                    x: 10,
                    y: 10,
                    width: Math.ceil(drawn.width) + 4,
                    height: Math.ceil(drawn.height),
                }),
            );
            // No glyph cut: every column of ink the text has alone lies inside the box, as drawn
            // there.
            const lastInk = alone.lastIndexOf(true);
            assert.ok(
                lastInk < inside.width,
                `the text's ink runs to ${lastInk}, the box's room ends at ${inside.width}`,
            );
            assert.deepEqual(
                inBox.slice(0, lastInk + 2),
                alone.slice(0, lastInk + 2),
                `"${drawn.text}" cut`,
            );
            // And no room wasted: a quarter point more would not fit.
            if (drawn.points < 12) {
                const larger = await page.evaluate((points) => {
                    const reference = document.getElementById("reference");
                    reference.style.fontSize = `${points}pt`;
                    return reference.getBoundingClientRect().width;
                }, drawn.points + 0.25);
                assert.ok(
                    Math.round(larger) > inside.width,
                    `${larger} px at ${drawn.points + 0.25} pt fits`,
                );
            }
            await context.close();
        });
    },
);

// Where the reason line stands: the controls it covers, whether it lies wholly within the visual
// viewport, the part of the page the screen shows, and whether it ends level with the box.
const reasonPlace = (page, box) =>
    page.evaluate((id) => {
        const reason = document.getElementById("reason");
        const r = reason.getBoundingClientRect();
        const b = document.getElementById(id).getBoundingClientRect();
        const covered = [...document.querySelectorAll("#form > *")]
            .filter((control) => {
                const c = control.getBoundingClientRect();
                return c.left < r.right && r.left < c.right && c.top < r.bottom && r.top < c.bottom;
            })
            .map((control) => control.id);
        // The rectangle is the layout viewport's; the visual viewport lies at its offset in it.
        const v = visualViewport;
        return {
            text: reason.innerText.trim(),
            covered,
            inView:
                r.width > 0 &&
                r.left >= v.offsetLeft &&
                r.top >= v.offsetTop &&
                r.right <= v.offsetLeft + v.width + 0.5 &&
                r.bottom <= v.offsetTop + v.height + 0.5,
            level: r.bottom > b.top && r.bottom <= b.bottom + 0.5,
            rect: [r.left, r.top, r.right, r.bottom],
            view: [v.offsetLeft, v.offsetTop, v.width, v.height],
        };
    }, box);

// An emulated phone is Chromium's driver's own.
describe("the reason on a phone on its side (Chromium)", { skip: !inChromium }, () => {
    test("the focused box's reason is in view beside the form, covering no box, also with the keyboard up", async () => {
        const { context, page } = await openForm({
            viewport: { width: 844, height: 390 },
            deviceScaleFactor: 3,
            isMobile: true,
            hasTouch: true,
        });
        // The top box and the lowest: a reason below the form is off the screen for both.
        for (const box of ["Text1", "Text7"]) {
            await page.setViewportSize({ width: 844, height: 390 });
            await page.tap(`#${box}`);
            await page.keyboard.press("Control+A");
            await page.keyboard.type("7x");
            const reason = await page.evaluate((id) => document.getElementById(id).title, box);
            assert.notEqual(reason, "", `${box} is marked`);
            // With the keyboard up the screen shows less; the browser keeps the box in view.
            for (const height of [390, 220]) {
                await page.setViewportSize({ width: 844, height });
                await page.evaluate(
                    (id) => document.getElementById(id).scrollIntoView({ block: "nearest" }),
                    box,
                );
                const place = await reasonPlace(page, box);
                assert.equal(place.text, reason);
                assert.deepEqual(place.covered, [], `${box} at 844×${height}`);
                assert.ok(place.inView, `${box} at 844×${height}: ${JSON.stringify(place)}`);
                assert.ok(place.level, `${box} at 844×${height}: ${JSON.stringify(place)}`);
            }
        }
        await context.close();
    });
});

// Touch input is Chromium's driver's own.
describe("a tap into a wide total (Chromium)", { skip: !inChromium }, () => {
    test("the tap that brings the focus selects the whole total, drawn fitted and highlighted", async () => {
        const { context, page } = await openForm({
            viewport: { width: 390, height: 844 },
            isMobile: true,
            hasTouch: true,
        });
        await compute(page, { Text1: "99999", Text2: "3" });
        await page.tap("#Text6");
        await page.tap("#Text5");
        await waitUntil(page, wholeAndFitted, undefined, {
            what: "the whole total selected and drawn fitted",
        });
        assert.match(
            await page.evaluate(() => document.getElementById("Text5-shown").textContent),
            /^2\.[0-9]*E\+10$/,
        );
        await context.close();
    });
});

// Holding a press down needs the driver's own mouse, which Chromium's has.
describe("a press held in a wide total (Chromium)", { skip: !inChromium }, () => {
    test("while the press that brings the focus is held, the fitted total stays drawn", async () => {
        const { context, page } = await openForm();
        await compute(page, { Text1: "99999", Text2: "3" });
        const clip = await rectOf(page, "Text5");
        await page.mouse.move(clip.x + clip.width / 2, clip.y + clip.height / 2);
        await page.mouse.down();
        await waitUntil(page, () => document.activeElement?.id === "Text5", undefined, {
            what: "the focus in Text5 with the press held",
        });
        const drawn = () => !document.getElementById("Text5-shown").hidden;
        assert.ok(await page.evaluate(drawn), "the box shows its own text, cut, under the press");
        await page.mouse.up();
        await waitUntil(page, wholeAndFitted, undefined, {
            what: "the whole total selected and drawn fitted",
        });
        await context.close();
    });
});

// A right press needs the driver's own mouse, which Chromium's has.
describe("a right press into a wide total (Chromium)", { skip: !inChromium }, () => {
    test("the right press that brings the focus selects the whole total, for the menu's Copy", async () => {
        const { context, page } = await openForm();
        await compute(page, { Text1: "99999", Text2: "3" });
        await page.click("#Text6");
        await page.click("#Text5", { button: "right" });
        await waitUntil(page, wholeAndFitted, undefined, {
            what: "the whole total selected and drawn fitted after a right press",
        });
        await context.close();
    });
});

// A reader's minimum font size, in the engines whose profile sets one: the browser draws the
// fitted total no smaller than that, whatever size the page asks for.
const kMinimumPixels = 14;
const withMinimumFontSize = {
    chromium: () =>
        launch("chromium", {
            prefs: { webkit: { webprefs: { minimum_font_size: kMinimumPixels } } },
        }),
    // The page's text takes the zh-CN group's minimum, a Latin-only text x-western's.
    firefox: () =>
        launch("firefox", {
            prefs: {
                "font.minimum-size.zh-CN": kMinimumPixels,
                "font.minimum-size.x-western": kMinimumPixels,
            },
        }),
};

const minimumEngine = engines()[0];
describe(
    `a wide total at a reader's minimum font size (${minimumEngine})`,
    {
        skip:
            minimumEngine in withMinimumFontSize
                ? false
                : "no minimum font size through this driver",
    },
    () => {
        let own;
        before(async () => {
            own = await withMinimumFontSize[minimumEngine]();
        });
        after(async () => {
            await own?.close();
        });

        // Each row's totals in turn, in one page: a total fitted after a narrowed one is measured
        // as it is, not as the one before was drawn.
        const rows = [
            { name: "a huge total", steps: [[{ Text1: "1e150", Text2: "1" }, "7.85375E+299"]] },
            {
                name: "a huge negative total",
                steps: [[{ Text1: "1e150", Text2: "-1" }, "-7.85375E+299"]],
            },
            {
                name: "11 whole digits, then a huge total",
                steps: [
                    [{ Text1: "99999", Text2: "3" }, "23560778777.36"],
                    [{ Text1: "1e150", Text2: "1" }, "7.85375E+299"],
                ],
            },
            {
                name: "a huge total, then a huger one",
                steps: [
                    [{ Text1: "1e150", Text2: "1" }, "7.85375E+299"],
                    [{ Text2: "2" }, "1.57075E+300"],
                ],
            },
        ];
        for (const { name, steps } of rows)
            test(`${name}: the sign and the leading digit drawn, every glyph inside the box`, async () => {
                const { context, page } = await openForm({}, own);
                for (const [texts, total] of steps) await showsWhole(page, texts, total);
                await context.close();
            });

        async function showsWhole(page, texts, total) {
            await compute(page, texts);
            await waitUntil(page, (t) => document.getElementById("Text5").value === t, total, {
                what: `the total ${total}`,
            });
            await page.click("#Text1");
            const drawn = await page.evaluate((minimum) => {
                const shown = document.getElementById("Text5-shown");
                const style = getComputedStyle(shown);
                const r = shown.getBoundingClientRect();
                return {
                    hidden: shown.hidden,
                    text: shown.textContent,
                    // The drawn form's width at the size asked for, and at the minimum.
                    widths: [style.fontSize, `${minimum}px`].map((size) => {
                        const probe = shown.cloneNode(true);
                        probe.removeAttribute("id");
                        probe.hidden = false;
                        probe.style.fontSize = size;
                        probe.style.transform = "";
                        probe.firstElementChild.style.transform = "";
                        shown.after(probe);
                        const width = probe.firstElementChild.getBoundingClientRect().width;
                        probe.remove();
                        return width;
                    }),
                    // Inside the border, and inside the padding too.
                    box: {
                        x: r.left + parseFloat(style.borderLeftWidth),
                        y: r.top + parseFloat(style.borderTopWidth),
                        width: shown.clientWidth,
                        height: shown.clientHeight,
                    },
                    padding: [parseFloat(style.paddingLeft), parseFloat(style.paddingRight)],
                };
            }, kMinimumPixels);
            assert.equal(drawn.hidden, false, "a fitted total is drawn");
            // The setup: the browser draws at the reader's minimum, not the page's smallest.
            const [asked, atMinimum] = drawn.widths;
            assert.ok(
                Math.abs(asked - atMinimum) < 0.5,
                `${asked} px wide, ${atMinimum} at the minimum`,
            );
            const leading = total.match(/^-?[0-9]/)[0];
            assert.ok(drawn.text.startsWith(leading), `drawn ${drawn.text} for ${total}`);
            assert.match(drawn.text, /E[+-][0-9]+$/);
            // The ink stands wholly in the inner rectangle: none in the padding, where a glyph
            // cut by the box's edge would show.
            const columns = inkColumns(await shot(page, drawn.box));
            const [left, right] = drawn.padding.map(Math.floor);
            const first = columns.indexOf(true);
            const last = columns.lastIndexOf(true);
            assert.ok(
                first >= left && last < columns.length - right,
                `${drawn.text}: ink from ${first} to ${last} of ${columns.length} columns, padding ${drawn.padding}`,
            );
        }
    },
);
