// The web edition in real browsers: Chromium, Firefox ESR and WebKit (helpers.mjs drives each),
// with real key presses and clicks (never by setting a box's value), on the site and on the single
// file. Run after the web build:
//   node --test web/tests/            (QUILLOMET_WEB_BUILD=<build>/web for another build folder,
//                                      QUILLOMET_BROWSER=chromium|firefox|webkit for one engine)
// What only Chromium's driver can do (emulated phones, media and zoom, input methods, the
// accessibility tree) is in "the page (Chromium)" at the end.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";
import { decodePng, inkColumns, inkRuns, isInk } from "./pixels.mjs";
import { pressFrom, roundTheEnd } from "./focus_moves.mjs";
import {
    controlTable,
    engines,
    launch,
    modelTable,
    openPage,
    serveSite,
    singleFile,
    siteDir,
    sourceDir,
    waitUntil,
} from "./helpers.mjs";

// Form8 as it must look, typed in from the design.
const design = JSON.parse(
    fs.readFileSync(path.join(sourceDir, "tests", "form8_as_designed.json"), "utf8"),
);
let server;
let table;
// Which box holds which input of the model's rows: { row, quantity } from the control table.
let inputBoxes;

before(async () => {
    assert.ok(fs.existsSync(path.join(siteDir, "index.html")), `no built site in ${siteDir}`);
    table = await controlTable();
    inputBoxes = table.controls.filter((control) => control.input);
    server = await serveSite();
});

after(async () => {
    await server?.close();
});

const kEditions = [
    ["the site", () => server.url],
    ["the single file", () => pathToFileURL(singleFile).href],
];

// A page as a desktop browser shows it: 800 × 600, with no worker in the way where the driver can
// keep it out (Chromium).
async function desktopPage(browser, url, options = {}) {
    const context = await browser.newContext({
        viewport: { width: 800, height: 600 },
        serviceWorkers: "block",
        ...options,
    });
    const opened = await openPage(context, url);
    return { context, ...opened };
}

// Types a text over a box's whole text, as a user who selects it first.
async function typeInto(page, box, text) {
    await page.click(`#${box}`);
    await page.keyboard.press("Control+A");
    if (text === "") await page.keyboard.press("Delete");
    else await page.keyboard.type(text);
}

// The shipped caption face, once the page's fonts are in: its family and its status.
const captionFont = (page) =>
    page.evaluate(async () => {
        await document.fonts.ready;
        const face = [...document.fonts].find(
            (f) => f.family.replace(/"/g, "") === "Quillomet Caption",
        );
        return face ? `${face.family.replace(/"/g, "")} ${face.status}` : "none";
    });

// Each control's rectangle in the form, in CSS px, against the design typed in by hand (not the
// control table the page is built from, whose typo would pass).
async function assertControlsStandWhereTheTablePutsThem(page) {
    const rects = await page.evaluate(
        (names) => {
            const origin = document.getElementById("form").getBoundingClientRect();
            return Object.fromEntries(
                names.map((name) => {
                    const r = document.getElementById(name).getBoundingClientRect();
                    return [name, [r.left - origin.left, r.top - origin.top, r.width, r.height]];
                }),
            );
        },
        design.controls.map((c) => c.name),
    );
    for (const control of design.controls)
        assert.deepEqual(rects[control.name], control.pixels, control.name);
}

const value = (page, box) => page.evaluate((id) => document.getElementById(id).value, box);
const focused = (page) => page.evaluate(() => document.activeElement?.id ?? "");
const selection = (page, box) =>
    page.evaluate((id) => {
        const input = document.getElementById(id);
        return [input.selectionStart, input.selectionEnd];
    }, box);
const attribute = (page, selector, name) =>
    page.evaluate(([s, n]) => document.querySelector(s).getAttribute(n), [selector, name]);
const textOf = (page, selector) =>
    page.evaluate((s) => document.querySelector(s).textContent, selector);

// Until the page has drawn what the last input changed, and fetched what that drawing needs.
const settled = (page) =>
    waitUntil(
        page,
        async () => {
            await document.fonts.ready;
            await new Promise((resolve) =>
                requestAnimationFrame(() => requestAnimationFrame(resolve)),
            );
            return document.fonts.status === "loaded";
        },
        undefined,
        { what: "the page to draw and load its fonts" },
    );

// The box of row r's diameter or count.
function boxOf(row, quantity) {
    return inputBoxes.find((c) => c.input.row === row && c.input.quantity === quantity).name;
}

for (const engine of engines()) {
    describe(`in ${engine}`, () => {
        let browser;
        before(async () => {
            browser = await launch(engine);
        });
        after(async () => {
            await browser?.close();
        });

        for (const [edition, url] of kEditions) {
            describe(`the page (${edition}, ${engine})`, () => {
                const open = (options) => desktopPage(browser, url(), options);

                test("starts as the window: the start texts, the focus in Text1 with 18 selected", async () => {
                    const { context, page, problems } = await open();
                    assert.equal(await attribute(page, "html", "lang"), "zh-CN");
                    assert.equal(await captionFont(page), "Quillomet Caption loaded");
                    for (const control of inputBoxes)
                        assert.equal(
                            await value(page, control.name),
                            table.startTexts[control.name],
                        );
                    assert.equal(await value(page, "Text5"), "");
                    assert.equal(await focused(page), "Text1");
                    assert.deepEqual(await selection(page, "Text1"), [
                        0,
                        table.startTexts.Text1.length,
                    ]);
                    await page.keyboard.type("25");
                    assert.equal(await value(page, "Text1"), "25");
                    assert.deepEqual(problems, []);
                    await context.close();
                });

                test("shows the worked totals of the model's own test table", async () => {
                    const rows = modelTable();
                    assert.ok(rows.length >= 10, "the model's test table was not read");
                    const { context, page } = await open();
                    for (const row of rows) {
                        for (let i = 0; i < 6; ++i) {
                            const box = boxOf(
                                Math.floor(i / 2) + 1,
                                i % 2 === 0 ? "diameter" : "count",
                            );
                            await typeInto(page, box, row.inputs[i]);
                        }
                        await page.click("#Command1");
                        assert.equal(await value(page, "Text5"), row.shown, row.name);
                    }
                    await context.close();
                });

                test("Tab goes Text1, Text2, the button, Text3, Text4, Text5, Text6, Text7, and out", async () => {
                    const { context, page } = await open();
                    const order = table.controls
                        .filter((c) => c.kind !== "label")
                        .sort((a, b) => a.tabIndex - b.tabIndex)
                        .map((c) => c.name);
                    assert.deepEqual(order, [
                        "Text1",
                        "Text2",
                        "Command1",
                        "Text3",
                        "Text4",
                        "Text5",
                        "Text6",
                        "Text7",
                    ]);
                    const seen = [await focused(page)];
                    for (let i = 1; i < order.length; ++i) {
                        await page.keyboard.press("Tab");
                        seen.push(await focused(page));
                    }
                    assert.deepEqual(seen, order);
                    // Past the last box the page lets the browser move on (no script holds Tab
                    // back): a browser with its own controls takes the focus there, and comes back
                    // in at Text1. A headless one has none, and cycles to Text1 at once.
                    await page.evaluate(() => {
                        window.tabsHeldBack = 0;
                        addEventListener("keydown", (event) => {
                            window.tabsHeldBack += event.defaultPrevented;
                        });
                    });
                    await roundTheEnd(page, "Tab", "Text7", "Text1");
                    await roundTheEnd(page, "Shift+Tab", "Text1", "Text7");
                    assert.equal(await page.evaluate(() => window.tabsHeldBack), 0);
                    const back = ["Text7"];
                    for (let i = 1; i < order.length; ++i)
                        back.push(await pressFrom(page, "Shift+Tab", back.at(-1)));
                    assert.deepEqual(back, [...order].reverse());
                    // A box reached by Tab has its text selected, so typing replaces it.
                    await page.keyboard.press("Tab");
                    await page.keyboard.type("30");
                    assert.equal(await value(page, "Text2"), "30");
                    await context.close();
                });

                test("Enter in a box does not compute; Space and Enter on the button do", async () => {
                    const { context, page } = await open();
                    await page.keyboard.press("Enter");
                    assert.equal(await value(page, "Text5"), "");
                    await page.keyboard.press("Tab");
                    await page.keyboard.press("Tab");
                    assert.equal(await focused(page), "Command1");
                    await page.keyboard.press(" ");
                    assert.equal(await value(page, "Text5"), "508.92");
                    await typeInto(page, "Text1", "20");
                    await page.keyboard.press("Enter");
                    assert.equal(await value(page, "Text5"), "508.92");
                    await page.keyboard.press("Tab");
                    await page.keyboard.press("Tab");
                    assert.equal(await focused(page), "Command1");
                    await page.keyboard.press("Enter");
                    assert.equal(await value(page, "Text5"), "628.3");
                    // The screen reader hears the new total.
                    assert.match(await textOf(page, "#announce"), /最终钢筋面积 628\.3/);
                    assert.equal(await attribute(page, "#announce", "aria-live"), "polite");
                    await context.close();
                });

                test("marks a box whose text is not used: light red, tooltip, aria-invalid, description", async () => {
                    const { context, page } = await open();
                    await page.keyboard.type("18mm");
                    const mark = await page.evaluate(() => {
                        const input = document.getElementById("Text1");
                        return {
                            invalid: input.getAttribute("aria-invalid"),
                            title: input.title,
                            described: document.getElementById(
                                input.getAttribute("aria-describedby"),
                            )?.textContent,
                            background: getComputedStyle(input).backgroundColor,
                        };
                    });
                    assert.equal(mark.invalid, "true");
                    assert.ok(mark.title.startsWith(table.reasonWords.notANumber), mark.title);
                    assert.match(mark.title, /18$/);
                    assert.equal(mark.described, mark.title);
                    const [r, g, b] = table.colours.markBackground
                        .slice(1)
                        .match(/../g)
                        .map((hex) => parseInt(hex, 16));
                    assert.equal(mark.background, `rgb(${r}, ${g}, ${b})`);
                    // The calculation uses the last valid value, and the mark goes with a valid
                    // text.
                    await page.click("#Command1");
                    assert.equal(await value(page, "Text5"), "508.92");
                    await typeInto(page, "Text2", "2.5");
                    const countReason = await attribute(page, "#Text2", "title");
                    assert.ok(
                        countReason.startsWith(table.reasonWords.countOutOfRange),
                        countReason,
                    );
                    await typeInto(page, "Text1", "18");
                    await typeInto(page, "Text2", "2");
                    for (const box of ["Text1", "Text2"]) {
                        assert.equal(await attribute(page, `#${box}`, "aria-invalid"), null);
                        assert.equal(await attribute(page, `#${box}`, "title"), null);
                        // Described by its reason, which is empty now: no description at all.
                        assert.equal(
                            await page.evaluate(
                                (id) =>
                                    document.getElementById(
                                        document
                                            .getElementById(id)
                                            .getAttribute("aria-describedby"),
                                    ).textContent,
                                box,
                            ),
                            "",
                        );
                    }
                    await context.close();
                });

                test("each box is named by the captions beside it", async () => {
                    const { context, page } = await open();
                    const named = await page.evaluate(() =>
                        [...document.querySelectorAll("input")].map((box) => ({
                            name: box.id,
                            ariaLabel: box.getAttribute("aria-label"),
                        })),
                    );
                    const caption = (id) => table.controls.find((c) => c.name === id).caption;
                    const boxes = table.controls.filter((c) => c.kind === "textbox");
                    assert.deepEqual(
                        named.map((box) => box.name).sort(),
                        boxes.map((c) => c.name).sort(),
                    );
                    for (const box of named) {
                        const control = boxes.find((c) => c.name === box.name);
                        assert.equal(
                            box.ariaLabel,
                            control.labelledBy.map(caption).join(" "),
                            box.name,
                        );
                    }
                    await context.close();
                });

                test("an overflow keeps the old total with its note, struck through", async () => {
                    const { context, page } = await open();
                    await page.click("#Command1");
                    assert.equal(await value(page, "Text5"), "508.92");
                    // The total's pixels inside the box's border and padding.
                    const inside = await page.evaluate(() => {
                        const r = document.getElementById("Text5").getBoundingClientRect();
                        return {
                            x: r.left + 3,
                            y: r.top + 2,
                            width: r.width - 6,
                            height: r.height - 4,
                        };
                    });
                    const drawn = async () => {
                        await settled(page);
                        return decodePng(await page.screenshot({ clip: inside }));
                    };
                    const decoration = () =>
                        page.evaluate(
                            () =>
                                getComputedStyle(document.getElementById("Text5"))
                                    .textDecorationLine,
                        );
                    assert.doesNotMatch(await decoration(), /line-through/);
                    const plain = await drawn();
                    await typeInto(page, "Text1", "1e200");
                    await page.click("#Command1");
                    assert.equal(await value(page, "Text5"), "508.92");
                    assert.equal(await attribute(page, "#Text5", "aria-invalid"), "true");
                    const overflow =
                        table.reasonWords.totalOutOfRange + table.reasonWords.showingPrevious;
                    assert.equal(await attribute(page, "#Text5", "title"), overflow);
                    assert.equal(
                        await page.evaluate(() =>
                            document.getElementById("reason").innerText.trim(),
                        ),
                        overflow,
                    );
                    assert.match(await decoration(), /line-through/);
                    // The struck total is drawn so, not only styled: a row of ink runs unbroken
                    // across the digits, where the plain total has gaps between its glyphs in
                    // every row.
                    const struck = await drawn();
                    const digits = inkRuns(inkColumns(plain));
                    assert.ok(digits.length >= 5, `${digits.length} glyphs drawn`);
                    const [first, last] = [digits[0][0], digits.at(-1)[1]];
                    const unbrokenRows = (picture) => {
                        const rows = [];
                        for (let y = 0; y < picture.height; ++y) {
                            let unbroken = true;
                            for (let x = first; x <= last && unbroken; ++x)
                                unbroken = isInk(picture, x, y);
                            if (unbroken) rows.push(y);
                        }
                        return rows;
                    };
                    assert.deepEqual(unbrokenRows(plain), [], "the plain total is not struck");
                    assert.ok(
                        unbrokenRows(struck).length > 0,
                        "the previous total is drawn struck",
                    );
                    // The reason alone: the old total is no new one.
                    assert.equal((await textOf(page, "#announce")).trim(), overflow);
                    // Text5 keeps its total until the next press.
                    await typeInto(page, "Text1", "18");
                    assert.equal(await value(page, "Text5"), "508.92");
                    await page.click("#Command1");
                    assert.equal(await attribute(page, "#Text5", "aria-invalid"), null);
                    await context.close();
                });

                test("a total too wide for Text5 is drawn shorter, never cut, and kept whole", async () => {
                    const { context, page } = await open();
                    await typeInto(page, "Text1", "1e150");
                    await typeInto(page, "Text2", "1");
                    await page.click("#Command1");
                    assert.equal(await value(page, "Text5"), "7.85375E+299");
                    const drawn = await page.evaluate(() => {
                        const shown = document.getElementById("Text5-shown");
                        return {
                            hidden: shown.hidden,
                            text: shown.textContent,
                            inner: shown.firstElementChild.getBoundingClientRect().width,
                            room: shown.clientWidth - 4,
                        };
                    });
                    assert.equal(drawn.hidden, false);
                    // The exponent is whole, so the shorter form never reads as a smaller number.
                    assert.match(drawn.text, /^7\.[0-9]*(…)?E\+299$/);
                    assert.ok(
                        drawn.inner <= drawn.room + 0.5,
                        `drawn ${drawn.inner} px in ${drawn.room} px`,
                    );
                    assert.equal(await attribute(page, "#Text5", "title"), "7.85375E+299");
                    // Being edited, the box shows its own whole text.
                    await page.click("#Text5");
                    await page.keyboard.press("End");
                    assert.equal(
                        await page.evaluate(() => document.getElementById("Text5-shown").hidden),
                        true,
                    );
                    await context.close();
                });

                // On a desktop window, and on a page narrower than the form, which the form then
                // fills scaled down: the total is measured in the form's own units whatever its
                // scale. Only Chromium's driver sets so narrow a viewport.
                for (const width of engine === "chromium" ? [800, 300] : [800])
                    test(`a wide total read back from the screen is drawn whole inside Text5 (${width} px wide)`, async () => {
                        const { context, page } = await open({
                            viewport: { width, height: 600 },
                        });
                        await typeInto(page, "Text1", "99999");
                        await typeInto(page, "Text2", "3");
                        await page.click("#Command1");
                        assert.equal(await value(page, "Text5"), "23560778777.36");
                        await settled(page);
                        // What the page draws in Text5, inside its frame, and the same text in the
                        // same type at the form's scale drawn alone, with room to spare, below the
                        // form.
                        const { box, alone, formScale, pointSize } = await page.evaluate(() => {
                            const shown = document.getElementById("Text5-shown");
                            const style = getComputedStyle(shown.firstElementChild);
                            const scaled = shown.getBoundingClientRect().width / shown.offsetWidth;
                            const probe = document.createElement("span");
                            probe.textContent = shown.textContent;
                            for (const property of [
                                "fontFamily",
                                "fontSize",
                                "fontWeight",
                                "fontStyle",
                                "letterSpacing",
                                "fontKerning",
                            ])
                                probe.style[property] = style[property];
                            Object.assign(probe.style, {
                                position: "fixed",
                                left: "8px",
                                top: "450px",
                                padding: "4px 12px",
                                background: "#ffffff",
                                color: "#000000",
                                whiteSpace: "pre",
                                transform: `scale(${scaled})`,
                                transformOrigin: "left top",
                            });
                            document.body.append(probe);
                            const rect = (r, inset) => ({
                                x: r.left + inset,
                                y: r.top + inset,
                                width: r.width - 2 * inset,
                                height: r.height - 2 * inset,
                            });
                            return {
                                box: rect(shown.getBoundingClientRect(), 1),
                                alone: rect(probe.getBoundingClientRect(), 0),
                                formScale: scaled,
                                // In the form's own CSS px, which its scale leaves as they are.
                                pointSize: (parseFloat(style.fontSize) * 3) / 4,
                            };
                        });
                        assert.equal(
                            formScale < 1,
                            width < table.clientWidth,
                            `scale ${formScale}`,
                        );
                        // No smaller than 7 pt, the smallest size a total is drawn at.
                        assert.ok(pointSize >= 7 - 0.01, `drawn at ${pointSize} pt`);
                        await settled(page);
                        const drawnRuns = inkRuns(
                            inkColumns(decodePng(await page.screenshot({ clip: box }))),
                        );
                        const aloneRuns = inkRuns(
                            inkColumns(decodePng(await page.screenshot({ clip: alone }))),
                        );
                        const scale = await page.evaluate(() => devicePixelRatio);
                        assert.ok(drawnRuns.length > 0, "Text5 shows no total");
                        // Nothing is cut at either side: the edge columns of the box stay clear.
                        assert.ok(
                            drawnRuns[0][0] > 0 && drawnRuns.at(-1)[1] < box.width * scale - 1,
                            `ink ${JSON.stringify(drawnRuns)} in ${box.width * scale} px`,
                        );
                        // As wide, and in as many pieces, as the whole text drawn alone.
                        const inkWidth = (runs) => runs.at(-1)[1] - runs[0][0] + 1;
                        assert.ok(
                            Math.abs(inkWidth(drawnRuns) - inkWidth(aloneRuns)) <= 1.5 * scale,
                            `drawn ${inkWidth(drawnRuns)} px, alone ${inkWidth(aloneRuns)} px`,
                        );
                        assert.equal(drawnRuns.length, aloneRuns.length);
                        await context.close();
                    });

                test("a double-click selects a box's whole number", async () => {
                    const { context, page } = await open();
                    await typeInto(page, "Text3", "2.5e1");
                    await page.click("#Text1");
                    await page.dblclick("#Text3");
                    assert.deepEqual(await selection(page, "Text3"), [0, 5]);
                    await page.keyboard.type("7");
                    assert.equal(await value(page, "Text3"), "7");
                    await context.close();
                });

                test("the controls' rectangles at 100 % zoom are the table's", async () => {
                    const { context, page } = await open();
                    await assertControlsStandWhereTheTablePutsThem(page);
                    const form = await page.evaluate(() => {
                        const f = document.getElementById("form");
                        const r = f.getBoundingClientRect();
                        return {
                            size: [f.offsetWidth, f.offsetHeight],
                            x: r.left,
                            y: r.top,
                            width: r.width,
                            height: r.height,
                        };
                    });
                    assert.deepEqual(form.size, [design.client.width, design.client.height]);
                    // The boxes are named by their labels, the button by its caption (tests of their own).
                    const shot = decodePng(await page.screenshot({ clip: form }));
                    assert.equal(shot.width, table.clientWidth);
                    await context.close();
                });
            });
        }

        describe(`the site (${engine})`, () => {
            test("sends no request after load, none to another origin, stores only its cache", async () => {
                const own = await serveSite();
                const context = await browser.newContext();
                // Chromium's driver also lists what the browser asks of any origin.
                const requests = [];
                context.on?.("request", (request) => requests.push(request.url()));
                try {
                    const { page, problems } = await openPage(context, own.url);
                    // The worker has cached the page's files once it controls the page.
                    await waitUntil(
                        page,
                        () => navigator.serviceWorker.controller !== null,
                        undefined,
                        { what: "the worker to control the page" },
                    );
                    await settled(page);
                    const loaded = own.served.length;
                    await page.keyboard.type("25");
                    await page.keyboard.press("Tab");
                    await page.keyboard.type("3");
                    await page.click("#Command1");
                    await page.dblclick("#Text5");
                    await page.click("#Text6");
                    await page.keyboard.type("x");
                    await settled(page);
                    assert.deepEqual(own.served.slice(loaded), []);
                    const fetched = await page.evaluate(() =>
                        performance.getEntriesByType("resource").map((entry) => entry.name),
                    );
                    for (const url of [...fetched, ...requests])
                        assert.equal(new URL(url).origin, own.origin, url);
                    const stored = await page.evaluate(async () => ({
                        local: localStorage.length,
                        session: sessionStorage.length,
                        cookie: document.cookie,
                        databases: (await indexedDB.databases()).length,
                        caches: await caches.keys(),
                    }));
                    assert.deepEqual(
                        [stored.local, stored.session, stored.cookie, stored.databases],
                        [0, 0, "", 0],
                    );
                    assert.equal(stored.caches.length, 1);
                    assert.match(stored.caches[0], /^quillomet-[0-9a-f]+$/);
                    // The policy: own files, the one inline start by its hash, and WebAssembly, no
                    // 'unsafe-eval', and the page works under it.
                    const csp = await attribute(
                        page,
                        "meta[http-equiv=Content-Security-Policy]",
                        "content",
                    );
                    const inline = await page.evaluate(() =>
                        [...document.scripts].filter((s) => !s.src).map((s) => s.textContent),
                    );
                    assert.equal(inline.length, 1);
                    const hash = createHash("sha256").update(inline[0]).digest("base64");
                    assert.ok(
                        csp.includes(`script-src 'self' 'sha256-${hash}' 'wasm-unsafe-eval';`),
                        csp,
                    );
                    assert.doesNotMatch(csp, /'unsafe-eval'|'unsafe-inline'|\*/);
                    assert.deepEqual(problems, []);
                } finally {
                    await context.close();
                    await own.close();
                }
            });

            test("installs as an app: 512 px and maskable icons, a theme colour, a description", async () => {
                const context = await browser.newContext({ serviceWorkers: "block" });
                const { page, problems } = await openPage(context, server.url);
                const installing = await page.evaluate(async () => {
                    const link = document.querySelector("link[rel=manifest]");
                    const manifest = await (await fetch(link.href)).json();
                    const icons = [];
                    for (const icon of manifest.icons) {
                        const image = new Image();
                        image.src = new URL(icon.src, link.href).href;
                        await image.decode();
                        icons.push({
                            ...icon,
                            drawn: `${image.naturalWidth}x${image.naturalHeight}`,
                        });
                    }
                    const meta = (name) =>
                        document.querySelector(`meta[name=${name}]:not([media])`)?.content ?? null;
                    return {
                        manifest,
                        icons,
                        themeColour: meta("theme-color"),
                        description: meta("description"),
                    };
                });
                for (const icon of installing.icons) assert.equal(icon.drawn, icon.sizes, icon.src);
                const sizes = (maskable) =>
                    installing.icons
                        .filter((icon) => (icon.purpose === "maskable") === maskable)
                        .map((icon) => icon.sizes);
                assert.ok(sizes(false).includes("512x512"), `icons ${sizes(false)}`);
                assert.deepEqual(
                    sizes(true),
                    table.maskableIconSizes.map((size) => `${size}x${size}`),
                );
                assert.ok(sizes(true).includes("512x512"));
                assert.equal(installing.themeColour, table.colours.controlFace);
                assert.equal(installing.manifest.theme_color, installing.themeColour);
                assert.ok(installing.description, "no meta description");
                assert.equal(installing.manifest.description, installing.description);
                assert.deepEqual(problems, []);
                await context.close();
            });

            test("works offline after one visit, also after reload and as /index.html; a new build replaces the cache", async () => {
                const own = await serveSite();
                const context = await browser.newContext();
                const next = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-next-"));
                fs.chmodSync(next, 0o755); // nginx's workers may run as nobody
                try {
                    const { page } = await openPage(context, own.url);
                    await waitUntil(
                        page,
                        () => navigator.serviceWorker.controller !== null,
                        undefined,
                        { what: "the worker to control the page" },
                    );
                    const manifest = await page.evaluate(async () =>
                        (await fetch(document.querySelector("link[rel=manifest]").href)).json(),
                    );
                    assert.equal(manifest.name, "Quillomet");
                    assert.ok(manifest.icons.some((icon) => parseInt(icon.sizes, 10) >= 144));
                    const first = await page.evaluate(() => caches.keys());
                    assert.equal(first.length, 1);
                    // The server stopped: it answers nothing, as a network that is gone.
                    await own.stop();
                    await assert.rejects(fetch(own.url), "the server still answers when stopped");
                    const served = own.served.length;
                    for (let i = 0; i < 2; ++i) {
                        await page.reload();
                        await waitUntil(
                            page,
                            () => document.documentElement.hasAttribute("data-ready"),
                            undefined,
                            { what: "the page to be ready offline" },
                        );
                        await typeInto(page, "Text1", "25");
                        await page.click("#Command1");
                        assert.equal(await value(page, "Text5"), "981.72");
                    }
                    // The page by its file's name too.
                    await page.goto(`${own.url}index.html`);
                    await waitUntil(
                        page,
                        () => document.documentElement.hasAttribute("data-ready"),
                        undefined,
                        { what: "the page as /index.html to be ready offline" },
                    );
                    assert.equal(own.served.length, served);
                    await own.resume();
                    // A new build on the same origin: its worker caches it and removes the old
                    // cache.
                    fs.cpSync(siteDir, next, { recursive: true });
                    const sw = path.join(next, "sw.js");
                    fs.writeFileSync(
                        sw,
                        fs
                            .readFileSync(sw, "utf8")
                            .replace(/"quillomet-[0-9a-f]{16}"/, '"quillomet-0000"'),
                    );
                    // Its compressed copies are of the old text: the server compresses the new
                    // one.
                    fs.rmSync(`${sw}.gz`);
                    fs.rmSync(`${sw}.br`);
                    own.serveFrom(next);
                    await page.reload();
                    await waitUntil(
                        page,
                        async () => {
                            const keys = await caches.keys();
                            return keys.length === 1 && keys[0] === "quillomet-0000";
                        },
                        undefined,
                        { what: "the new build's worker to replace the cache" },
                    );
                } finally {
                    await context.close();
                    await own.close().catch(() => {});
                    fs.rmSync(next, { recursive: true, force: true });
                }
            });

            test("the single file works from file://, with nothing fetched", async () => {
                const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
                const requests = [];
                context.on?.("request", (request) => requests.push(request.url()));
                const { page, problems } = await openPage(context, pathToFileURL(singleFile).href);
                assert.equal(await focused(page), "Text1");
                await page.keyboard.type("25");
                await page.click("#Command1");
                assert.equal(await value(page, "Text5"), "981.72");
                await typeInto(page, "Text2", "1e150");
                assert.equal(await attribute(page, "#Text2", "aria-invalid"), "true");
                const fetched = await page.evaluate(() =>
                    performance.getEntriesByType("resource").map((entry) => entry.name),
                );
                for (const url of [...fetched, ...requests])
                    assert.match(url, /^(file|data):/, url);
                const csp = await attribute(
                    page,
                    "meta[http-equiv=Content-Security-Policy]",
                    "content",
                );
                assert.doesNotMatch(csp, /'unsafe-eval'|'unsafe-inline'/);
                // The caption font inside the file is the one the captions are drawn in.
                assert.equal(await captionFont(page), "Quillomet Caption loaded");
                assert.deepEqual(problems, []);
                await context.close();
            });
        });
    });
}

// What only Chromium's driver can do: the accessibility tree, input-method composition, emulated
// zoom, media and phones.
if (engines().includes("chromium")) {
    describe("the page (Chromium)", () => {
        let browser;
        before(async () => {
            browser = await launch("chromium");
        });
        after(async () => {
            await browser?.close();
        });

        for (const [edition, url] of kEditions) {
            describe(`${edition} (Chromium)`, () => {
                const open = (options) => desktopPage(browser, url(), options);

                test("a screen reader sees seven named boxes and a button, and a mark's reason", async () => {
                    const { context, page } = await open();
                    await page.keyboard.type("18x");
                    const cdp = await context.newCDPSession(page);
                    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
                    const controls = nodes
                        .filter((n) => !n.ignored && ["textbox", "button"].includes(n.role?.value))
                        .map((n) => ({
                            role: n.role.value,
                            name: n.name?.value,
                            description: n.description?.value ?? "",
                            invalid:
                                n.properties?.find((p) => p.name === "invalid")?.value.value ??
                                "false",
                        }));
                    const expected = table.controls
                        .filter((c) => c.kind !== "label")
                        .sort((a, b) => a.tabIndex - b.tabIndex)
                        .map((c) => [c.kind === "button" ? "button" : "textbox", c.accessibleName]);
                    assert.deepEqual(
                        controls.map((c) => [c.role, c.name]),
                        expected,
                    );
                    const marked = controls.find(
                        (c) =>
                            c.name ===
                            table.controls.find((t) => t.name === "Text1").accessibleName,
                    );
                    assert.ok(
                        marked.description.startsWith(table.reasonWords.notANumber),
                        marked.description,
                    );
                    assert.equal(marked.invalid, "true");
                    assert.ok(
                        nodes.some((n) => n.role?.value === "status"),
                        "a live region for the total",
                    );
                    // The description is what a screen reader gives for the box.
                    const snapshot = await page.locator("#Text1").ariaSnapshot();
                    assert.match(snapshot, /第一排钢筋 钢筋直径/);
                    await context.close();
                });

                test("an input method: no Change while composing, the committed text is read", async () => {
                    const { context, page } = await open();
                    const cdp = await context.newCDPSession(page);
                    // Text1's 18 is selected; the composition replaces it.
                    await cdp.send("Input.imeSetComposition", {
                        text: "ｘ",
                        selectionStart: 1,
                        selectionEnd: 1,
                    });
                    await cdp.send("Input.imeSetComposition", {
                        text: "ｘｙ",
                        selectionStart: 2,
                        selectionEnd: 2,
                    });
                    assert.equal(await value(page, "Text1"), "ｘｙ");
                    // A Change of "ｘｙ" would mark the box; while composing there is none.
                    assert.equal(await page.getAttribute("#Text1", "aria-invalid"), null);
                    await cdp.send("Input.insertText", { text: "２５" });
                    assert.equal(await value(page, "Text1"), "２５");
                    assert.equal(await page.getAttribute("#Text1", "aria-invalid"), null);
                    await page.click("#Command1");
                    assert.equal(await value(page, "Text5"), "981.72"); // 25 × 25 × 3.1415 ÷ 4 × 2
                    // Chinese punctuation, committed the same way.
                    await page.click("#Text1");
                    await page.keyboard.press("Control+A");
                    await cdp.send("Input.imeSetComposition", {
                        text: "18",
                        selectionStart: 2,
                        selectionEnd: 2,
                    });
                    await cdp.send("Input.insertText", { text: "１８。０" });
                    await page.click("#Command1");
                    assert.equal(await value(page, "Text5"), "508.92");
                    await context.close();
                });

                test("the controls' rectangles at 200 % zoom are the table's in CSS px", async () => {
                    // Chromium's zoom is a change of the device's pixels per CSS pixel: at 200 % the
                    // page lays out the same in CSS px, each drawn twice as large.
                    const { context, page } = await open({ deviceScaleFactor: 2 });
                    assert.equal(await page.evaluate(() => devicePixelRatio), 2);
                    await assertControlsStandWhereTheTablePutsThem(page);
                    const shot = await page.locator("#form").screenshot();
                    assert.equal(shot.readUInt32BE(16), table.clientWidth * 2);
                    await context.close();
                });

                test("under a dark scheme and in forced colours every box and the button stay visible", async () => {
                    for (const media of [
                        { colorScheme: "dark" },
                        { colorScheme: "dark", forcedColors: "active" },
                        { colorScheme: "light", forcedColors: "active" },
                    ]) {
                        const { context, page } = await open(media);
                        await page.emulateMedia(media);
                        const looks = await page.evaluate(() => {
                            const rgb = (text) => text.match(/[\d.]+/g).map(Number);
                            const luminance = ([r, g, b]) =>
                                [r, g, b]
                                    .map((v) => {
                                        const c = v / 255;
                                        return c <= 0.03928
                                            ? c / 12.92
                                            : ((c + 0.055) / 1.055) ** 2.4;
                                    })
                                    .reduce(
                                        (sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i],
                                        0,
                                    );
                            return [...document.querySelectorAll("#form input, #form button")].map(
                                (el) => {
                                    const style = getComputedStyle(el);
                                    const back = rgb(style.backgroundColor);
                                    const ink = rgb(style.color);
                                    const [l1, l2] = [luminance(back), luminance(ink)].sort(
                                        (a, b) => b - a,
                                    );
                                    return {
                                        id: el.id,
                                        opaque: back.length === 3 || back[3] === 1,
                                        contrast: (l1 + 0.05) / (l2 + 0.05),
                                        border: parseFloat(style.borderTopWidth),
                                    };
                                },
                            );
                        });
                        // The browser's bar takes the page's own colour under a dark scheme.
                        if (!media.forcedColors) {
                            const themed = await page.evaluate(() => {
                                const meta = [
                                    ...document.querySelectorAll("meta[name=theme-color]"),
                                ].find((m) => !m.media || matchMedia(m.media).matches);
                                const probe = document.createElement("span");
                                probe.style.color = meta.content;
                                document.body.append(probe);
                                const colour = getComputedStyle(probe).color;
                                probe.remove();
                                return [colour, getComputedStyle(document.body).backgroundColor];
                            });
                            assert.equal(
                                themed[0],
                                themed[1],
                                "the theme colour under a dark scheme",
                            );
                        }
                        for (const look of looks) {
                            assert.ok(look.opaque, `${look.id} ${JSON.stringify(media)}`);
                            assert.ok(look.contrast >= 4.5, `${look.id} ${JSON.stringify(media)}`);
                            assert.ok(look.border >= 1, `${look.id} ${JSON.stringify(media)}`);
                        }
                        await context.close();
                    }
                });

                test("on a phone: the form takes the width, keeps its proportions, 16 px text, taps", async () => {
                    const { context, page } = await open({
                        viewport: { width: 390, height: 844 },
                        deviceScaleFactor: 3,
                        isMobile: true,
                        hasTouch: true,
                    });
                    const form = await page.$eval("#form", (f) => {
                        const r = f.getBoundingClientRect();
                        return {
                            width: r.width,
                            height: r.height,
                            page: document.documentElement.clientWidth,
                            scroll: document.documentElement.scrollWidth,
                        };
                    });
                    assert.ok(Math.abs(form.width - form.page) < 0.5, JSON.stringify(form));
                    assert.ok(form.scroll <= form.page, "no sideways scrolling");
                    assert.ok(
                        Math.abs(
                            form.height / form.width - table.clientHeight / table.clientWidth,
                        ) < 1e-3,
                    );
                    const sizes = await page.$$eval("#form input, #form button", (all) =>
                        all.map((el) => {
                            const r = el.getBoundingClientRect();
                            return {
                                id: el.id,
                                font: parseFloat(getComputedStyle(el).fontSize),
                                w: r.width,
                                h: r.height,
                            };
                        }),
                    );
                    for (const size of sizes) {
                        assert.ok(size.font >= 16, `${size.id} text ${size.font} px`);
                        assert.ok(
                            size.w >= 24 && size.h >= 24,
                            `${size.id} target ${size.w}×${size.h}`,
                        );
                    }
                    assert.equal(await page.getAttribute("#Text1", "inputmode"), "decimal");
                    assert.equal(await page.getAttribute("#Text2", "inputmode"), "text");
                    await page.tap("#Text3");
                    await page.keyboard.press("Control+A");
                    await page.keyboard.type("18");
                    await page.tap("#Text4");
                    await page.keyboard.press("Control+A");
                    await page.keyboard.type("-2");
                    await page.tap("#Command1");
                    assert.equal(await value(page, "Text5"), "0");
                    const scale = await page.evaluate(() => visualViewport.scale);
                    assert.equal(scale, 1, "focusing a box does not zoom");
                    // A keyboard coming up makes the window shorter: the form keeps its size.
                    await page.tap("#Text1");
                    await page.setViewportSize({ width: 390, height: 420 });
                    assert.equal(
                        await page.$eval("#form", (f) => f.getBoundingClientRect().width),
                        form.width,
                    );
                    // On its side, the form fits the screen's height.
                    await page.setViewportSize({ width: 844, height: 390 });
                    const wide = await page.$eval("#form", (f) =>
                        f.getBoundingClientRect().toJSON(),
                    );
                    assert.ok(wide.height <= 390 + 0.5 && wide.width <= 844, JSON.stringify(wide));
                    assert.ok(
                        Math.abs(
                            wide.height / wide.width - table.clientHeight / table.clientWidth,
                        ) < 1e-3,
                    );
                    await context.close();
                });
            });
        }
    });
}
