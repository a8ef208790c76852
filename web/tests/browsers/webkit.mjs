// WebKit as iPhones have it: Debian's WebKitWebDriver driving WebKitGTK's MiniBrowser on an Xvfb
// of our own, over W3C WebDriver. A context is a session (its own MiniBrowser, its own storage);
// its one page offers the part of Playwright's Page that the page tests use. Keys and clicks are
// WebDriver actions, which WebKit turns into the platform's own input events.
import { cropPicture, decodePng, encodePng } from "../pixels.mjs";
import { parseKey, webDriverKey } from "./keys.mjs";
import { startDriver } from "./webdriver.mjs";
import { startXvfb } from "./xvfb.mjs";

export function miniBrowserPath() {
    return (
        process.env.QUILLOMET_MINIBROWSER ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
    );
}

// The script that runs fn(arg) in the page and hands back its (awaited) value or its error. The
// function's own source is the script, so the page's policy (no eval) does not stand in the way.
function evaluation(fn) {
    return `const [arg, done] = arguments;
        Promise.resolve().then(() => (${fn.toString()})(arg)).then(
            (value) => done({ value }),
            (error) => done({ error: String(error?.stack ?? error) }));`;
}

// WebDriver's numbers of the mouse buttons.
const kButtons = { left: 0, middle: 1, right: 2 };

function webKitPage(session) {
    async function evaluate(fn, arg) {
        const answer = await session.call("POST", "/execute/async", {
            script: evaluation(fn),
            args: [arg ?? null],
        });
        if (answer?.error !== undefined) throw new Error(`in the page: ${answer.error}`);
        return answer?.value;
    }
    const keys = (actions) =>
        session.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
    const pointer = (x, y, clicks, button = 0) =>
        session.call("POST", "/actions", {
            actions: [
                {
                    type: "pointer",
                    id: "mouse",
                    parameters: { pointerType: "mouse" },
                    actions: [
                        {
                            type: "pointerMove",
                            x: Math.round(x),
                            y: Math.round(y),
                            origin: "viewport",
                        },
                        ...Array.from({ length: clicks }, () => [
                            { type: "pointerDown", button },
                            { type: "pointerUp", button },
                        ]).flat(),
                    ],
                },
            ],
        });
    async function centreOf(selector) {
        const centre = await evaluate((s) => {
            const element = document.querySelector(s);
            if (!element) return null;
            element.scrollIntoView({ block: "nearest", inline: "nearest" });
            const r = element.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        }, selector);
        if (!centre) throw new Error(`no element ${selector} to click`);
        return centre;
    }
    return {
        goto: (url) => session.call("POST", "/url", { url }),
        reload: () => session.call("POST", "/refresh", {}),
        close: async () => {},
        evaluate,
        keyboard: {
            type: (text) =>
                keys(
                    [...text].flatMap((c) => [
                        { type: "keyDown", value: c },
                        { type: "keyUp", value: c },
                    ]),
                ),
            press: (combination) => {
                const { modifiers, key } = parseKey(combination);
                const held = modifiers.map(webDriverKey);
                return keys([
                    ...held.map((value) => ({ type: "keyDown", value })),
                    { type: "keyDown", value: webDriverKey(key) },
                    { type: "keyUp", value: webDriverKey(key) },
                    ...held.reverse().map((value) => ({ type: "keyUp", value })),
                ]);
            },
        },
        click: async (selector) => pointer(...(await centreOf(selector)), 1),
        dblclick: async (selector) => pointer(...(await centreOf(selector)), 2),
        mouse: {
            click: (x, y, { button = "left" } = {}) => pointer(x, y, 1, kButtons[button]),
        },
        async screenshot({ clip } = {}) {
            const png = Buffer.from(await session.call("GET", "/screenshot"), "base64");
            if (!clip) return png;
            const scale = await evaluate(() => devicePixelRatio);
            return encodePng(
                cropPicture(decodePng(png), {
                    x: clip.x * scale,
                    y: clip.y * scale,
                    width: clip.width * scale,
                    height: clip.height * scale,
                }),
            );
        },
        // WebDriver's HTTP protocol reports no console messages or errors of the page.
        onProblem: () => {},
    };
}

export async function launchWebKit() {
    // Each context has a driver of its own, since a WebKitWebDriver holds one session at a time,
    // and an X server of its own, so that no other window takes its focus.
    const open = new Set();
    return {
        engine: "webkit",
        // pageLoadStrategy "none": a script runs in the page while it loads, instead of the driver
        // waiting for its load event first (as it does for a navigation too).
        async newContext({ viewport = { width: 800, height: 600 }, pageLoadStrategy } = {}) {
            const x = await startXvfb();
            const driver = await startDriver("WebKitWebDriver", {
                ...process.env,
                DISPLAY: x.display,
            }).catch(async (error) => {
                await x.close();
                throw error;
            });
            const session = await driver
                .newSession({
                    alwaysMatch: {
                        browserName: "MiniBrowser",
                        ...(pageLoadStrategy ? { pageLoadStrategy } : {}),
                        "webkitgtk:browserOptions": {
                            binary: miniBrowserPath(),
                            args: ["--automation"],
                        },
                    },
                })
                .catch(async (error) => {
                    await driver.close();
                    await x.close();
                    throw error;
                });
            const ends = async () => {
                open.delete(ends);
                await session.close();
                await driver.close();
                await x.close();
            };
            open.add(ends);
            const page = webKitPage(session);
            // The window's size, corrected by what its frame takes, gives the viewport asked for.
            let size = { width: viewport.width, height: viewport.height };
            for (let i = 0; i < 3; ++i) {
                await session.call("POST", "/window/rect", size);
                const inner = await page.evaluate(() => [innerWidth, innerHeight]);
                if (inner[0] === viewport.width && inner[1] === viewport.height) break;
                size = {
                    width: size.width + viewport.width - inner[0],
                    height: size.height + viewport.height - inner[1],
                };
            }
            let opened = false;
            return {
                async newPage() {
                    if (opened) throw new Error("a WebKit context has one page");
                    opened = true;
                    return page;
                },
                close: ends,
            };
        },
        async close() {
            for (const ends of [...open]) await ends();
        },
    };
}
