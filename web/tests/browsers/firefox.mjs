// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi (Firefox has no CDP, and no
// geckodriver is packaged). A context is a BiDi user context (its own storage); its pages offer
// the part of Playwright's Page that the page tests use. Keys and clicks are BiDi input actions,
// which Firefox dispatches as the platform's own input.
import puppeteer from "puppeteer-core";
import { parseKey } from "./keys.mjs";

export function firefoxPath() {
    return process.env.FIREFOX ?? "/usr/bin/firefox-esr";
}

function firefoxPage(page) {
    const mouseClicks = (clickCount) => async (selector) => {
        const element = await page.$(selector);
        if (!element)
            throw new Error(`no element ${selector} to click`);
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
                const { modifiers, key } = parseKey(combination);
                for (const modifier of modifiers)
                    await page.keyboard.down(modifier);
                await page.keyboard.press(key);
                for (const modifier of [...modifiers].reverse())
                    await page.keyboard.up(modifier);
            },
        },
        click: mouseClicks(1),
        dblclick: mouseClicks(2),
        mouse: { click: (x, y) => page.mouse.click(x, y) },
        screenshot: async (options) => Buffer.from(await page.screenshot(options)),
        onProblem(report) {
            page.on("pageerror", (error) => report(String(error)));
            page.on("console", (message) => {
                if (message.type() === "error")
                    report(message.text());
            });
        },
    };
}

export async function launchFirefox() {
    const browser = await puppeteer.launch({
        browser: "firefox",
        executablePath: firefoxPath(),
        headless: true,
        extraPrefsFirefox: { "intl.accept_languages": "zh-CN, zh" },
    });
    return {
        engine: "firefox",
        async newContext({ viewport = { width: 800, height: 600 } } = {}) {
            const context = await browser.createBrowserContext();
            return {
                async newPage() {
                    const page = await context.newPage();
                    await page.setViewport(viewport);
                    return firefoxPage(page);
                },
                close: () => context.close(),
            };
        },
        close: () => browser.close(),
    };
}
