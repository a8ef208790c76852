// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi (Firefox has no CDP, and no
// geckodriver is packaged). A context is a BiDi user context (its own storage); its pages offer
// the part of Playwright's Page that the page tests use. Keys and clicks are BiDi input actions,
// which Firefox dispatches as the platform's own input.
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import puppeteer from "puppeteer-core";
import { parseKey } from "./keys.mjs";
import { startXvfb } from "./xvfb.mjs";

const run = promisify(execFile);

// How long a helper program (xdotool) may take before it counts as stuck.
const kToolTimeout = 10000;

// Runs an X helper program on the display, and fails naming it if it does not end in time (a
// --sync that waits for a window which never gets the focus, say).
async function xTool(display, args) {
    try {
        return await run("xdotool", args, {
            env: { ...process.env, DISPLAY: display },
            timeout: kToolTimeout,
        });
    } catch (error) {
        if (!error.killed) throw error;
        throw new Error(`xdotool ${args.join(" ")} did not end within ${kToolTimeout} ms`);
    }
}

// Sets the page's viewport and waits until the page has it. Puppeteer sends a screen orientation
// override along with the viewport, which Firefox ESR 140 (Debian 12's point release) does not
// know; that one is not needed here, the viewport itself is.
async function setViewport(page, viewport) {
    try {
        await page.setViewport(viewport);
    } catch (error) {
        if (!String(error?.message).includes("emulation.setScreenOrientationOverride")) throw error;
    }
    const deadline = Date.now() + kToolTimeout;
    for (;;) {
        const inner = await page.evaluate(() => [innerWidth, innerHeight]);
        if (inner[0] === viewport.width && inner[1] === viewport.height) return;
        if (Date.now() > deadline)
            throw new Error(
                `waited ${kToolTimeout} ms for a viewport of ${viewport.width}x${viewport.height}; last saw ${inner.join("x")}`,
            );
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// xdotool's names of the keys the tests press.
const kXKeys = {
    " ": "space",
    Enter: "Return",
    Control: "ctrl",
    Shift: "shift",
    Alt: "alt",
    Meta: "super",
};

export function firefoxPath() {
    return process.env.FIREFOX ?? "/usr/bin/firefox-esr";
}

function firefoxPage(page, display) {
    // A key pressed while the focus is in the browser's own controls (past the page's last box)
    // never gets there as a BiDi action, which goes to the page: there it is an X key event from
    // the X server's keyboard (XTEST) into the focused Firefox window, as a user's key.
    async function xKey(combination) {
        const { modifiers, key } = parseKey(combination);
        const name = [...modifiers, key].map((k) => kXKeys[k] ?? k).join("+");
        const { stdout } = await xTool(display, ["search", "--onlyvisible", "--class", "firefox"]);
        const window = stdout.trim().split("\n").at(-1);
        await xTool(display, ["windowfocus", "--sync", window, "key", "--clearmodifiers", name]);
    }

    const mouseClicks = (clickCount) => async (selector) => {
        const element = await page.$(selector);
        if (!element) throw new Error(`no element ${selector} to click`);
        await element.click({ count: clickCount });
    };
    return {
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        close: () => page.close(),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        keyboard: {
            type: (text) => page.keyboard.type(text),
            async press(combination) {
                if (!(await page.evaluate(() => document.hasFocus()))) return xKey(combination);
                const { modifiers, key } = parseKey(combination);
                for (const modifier of modifiers) await page.keyboard.down(modifier);
                await page.keyboard.press(key);
                for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
            },
        },
        click: mouseClicks(1),
        dblclick: mouseClicks(2),
        mouse: { click: (x, y, options) => page.mouse.click(x, y, options) },
        screenshot: async (options) => Buffer.from(await page.screenshot(options)),
        onProblem(report) {
            page.on("pageerror", (error) => report(String(error)));
            page.on("console", (message) => {
                if (message.type() === "error") report(message.text());
            });
        },
    };
}

// prefs: more of Firefox's own preferences for the profile it starts with (its per-language fonts,
// say), over the ones every test has.
export async function launchFirefox({ prefs = {} } = {}) {
    // Headed, on an X server of its own, so that it has its own controls and X input reaches them.
    const x = await startXvfb();
    const browser = await puppeteer
        .launch({
            browser: "firefox",
            executablePath: firefoxPath(),
            headless: false,
            // Each page gets its viewport from newContext (setViewport, below).
            defaultViewport: null,
            env: { ...process.env, DISPLAY: x.display },
            extraPrefsFirefox: { "intl.accept_languages": "zh-CN, zh", ...prefs },
        })
        .catch(async (error) => {
            await x.close();
            throw error;
        });
    return {
        engine: "firefox",
        async newContext({ viewport = { width: 800, height: 600 } } = {}) {
            const context = await browser.createBrowserContext();
            return {
                async newPage() {
                    const page = await context.newPage();
                    await setViewport(page, viewport);
                    await page.bringToFront();
                    return firefoxPage(page, x.display);
                },
                close: () => context.close(),
            };
        },
        async close() {
            await browser.close();
            await x.close();
        },
    };
}
