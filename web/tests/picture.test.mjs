// The form's picture at the screen's scale (Chromium, whose driver sets the device's pixels per
// CSS pixel): at 1 dppx the 800 × 600 picture's corner, at 2 the picture drawn at twice the
// resolution, each read back from the screen's pixels against the project's own pictures, and
// only the file that the screen draws downloaded (the worker's files included).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { pathToFileURL } from "node:url";
import { inChromium, openPage, singleFile, siteDir, sourceDir, waitUntil } from "./helpers.mjs";
import { sharedSite } from "./shared_site.mjs";

const site = sharedSite();

// The screens, and what each must draw and download. In the picture's own rows 0 to 249 the
// paper and its grid, whose lines are one pixel wide at 1 dppx: there a picture enlarged from
// 1 dppx is soft.
const kScreens = [
    { edition: "the site", scale: 1, picture: "background.jpg", file: "background" },
    { edition: "the site", scale: 2, picture: "background@2x.jpg", file: "background@2x" },
    { edition: "the single file", scale: 2, picture: "background@2x.jpg" },
];
const kPaperRows = 250;

// The mean difference of the colour channels (0 to 255) between a screenshot of the form and a
// picture of the project, over the form's width and the paper's rows, in the screen's pixels.
// Both are decoded by the browser.
function meanDifference(page, screenshot, ownPicture, area) {
    return page.evaluate(
        async ({ shot, picture, width, height }) => {
            const pixels = async (base64, type) => {
                const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
                const bitmap = await createImageBitmap(new Blob([bytes], { type }));
                const canvas = document.createElement("canvas");
                canvas.width = width;
                canvas.height = height;
                const context = canvas.getContext("2d");
                context.drawImage(bitmap, 0, 0);
                return context.getImageData(0, 0, width, height).data;
            };
            const drawn = await pixels(shot, "image/png");
            const own = await pixels(picture, "image/jpeg");
            let sum = 0;
            for (let i = 0; i < drawn.length; i += 4)
                for (let c = 0; c < 3; ++c) sum += Math.abs(drawn[i + c] - own[i + c]);
            return sum / (3 * width * height);
        },
        {
            shot: screenshot.toString("base64"),
            picture: ownPicture.toString("base64"),
            width: area.width,
            height: area.height,
        },
    );
}

// The paths of the pictures that the page itself asked for (not its worker).
const picturesFetched = (page) =>
    page.evaluate(() =>
        performance
            .getEntriesByType("resource")
            .map((entry) => new URL(entry.name).pathname)
            .filter((name) => name.startsWith("/background")),
    );

// In the page: the paths of the pictures in the worker's cache once one matches the pattern.
async function picturesCachedWith(pattern) {
    const cached = [];
    for (const name of await caches.keys())
        for (const request of await (await caches.open(name)).keys())
            cached.push(new URL(request.url).pathname);
    const pictures = cached.filter((name) => name.startsWith("/background"));
    return pictures.some((name) => new RegExp(pattern).test(name)) && pictures;
}

describe("the form's picture at the screen's scale (Chromium)", { skip: !inChromium }, () => {
    for (const { edition, scale, picture, file } of kScreens) {
        test(`${edition} at ${scale} dppx draws ${picture} in the screen's pixels`, async () => {
            const context = await site.browser.newContext({
                viewport: { width: 800, height: 600 },
                deviceScaleFactor: scale,
            });
            try {
                const onSite = edition === "the site";
                const url = onSite ? site.server.url : pathToFileURL(singleFile).href;
                const servedBefore = site.server.served.length;
                const { page, problems } = await openPage(context, url);
                const named = new RegExp(`^/${file}\\.[0-9a-f]{12}\\.webp$`);
                if (onSite) {
                    // Once the worker controls the page it has cached its files.
                    await waitUntil(
                        page,
                        () => navigator.serviceWorker.controller !== null,
                        undefined,
                        { what: "the worker to control the page" },
                    );
                    const fetched = await picturesFetched(page);
                    assert.equal(fetched.length, 1, fetched.join(" "));
                    assert.match(fetched[0], named);
                }

                // The form's picture alone, in the screen's pixels.
                await page.evaluate(() => {
                    for (const control of document.querySelectorAll("#form > *"))
                        control.style.visibility = "hidden";
                });
                await waitUntil(
                    page,
                    () =>
                        new Promise((resolve) =>
                            requestAnimationFrame(() => requestAnimationFrame(() => resolve(true))),
                        ),
                    undefined,
                    { what: "a frame without the controls" },
                );
                const shot = await page.locator("#form").screenshot();
                assert.equal(shot.readUInt32BE(16), site.table.clientWidth * scale);
                const own = fs.readFileSync(path.join(sourceDir, "assets", picture));
                const difference = await meanDifference(page, shot, own, {
                    width: site.table.clientWidth * scale,
                    height: kPaperRows * scale,
                });
                // The WebP lies 1.5 to 1.7 levels from its picture; the 800 × 600 one enlarged,
                // 3.4 from the picture at twice the resolution.
                assert.ok(difference < 2.5, `${difference.toFixed(2)} levels from ${picture}`);

                if (onSite) {
                    // Asked through the worker again, the picture is cached by it; a screen at
                    // 1 dppx has downloaded no other picture, through the worker or not.
                    await page.reload();
                    const cached = await waitUntil(page, picturesCachedWith, named.source, {
                        what: `the worker to cache ${file}`,
                    });
                    if (scale === 1) {
                        const sharp = fs
                            .readdirSync(siteDir)
                            .filter((name) => /^background@2x\.[0-9a-f]{12}\.webp$/.test(name));
                        assert.equal(sharp.length, 1, "the site has one picture for 2 dppx");
                        const served = site.server.served.slice(servedBefore);
                        const pictures = [...served, ...cached].filter((name) =>
                            name.startsWith("/background"),
                        );
                        assert.ok(
                            pictures.every((name) => named.test(name)),
                            pictures.join(" "),
                        );
                    }
                }
                assert.deepEqual(problems, []);
            } finally {
                await context.close();
            }
        });
    }
});
