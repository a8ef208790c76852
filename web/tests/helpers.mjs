// What the browser tests and the benchmark share: where the built site is, a plain static server
// for it on 127.0.0.1, and the three browser engines the page is tested in (Debian's chromium
// through playwright-core, firefox-esr through puppeteer-core over WebDriver BiDi, WebKitGTK's
// MiniBrowser through WebKitWebDriver), each behind the same part of Playwright's Page.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { launchFirefox } from "./browsers/firefox.mjs";
import { launchWebKit } from "./browsers/webkit.mjs";

export const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");

// The build's web folder (build-web/web by default): the site in site/, the single file beside it.
export const webBuildDir = path.resolve(
    process.env.QUILLOMET_WEB_BUILD ?? path.join(sourceDir, "build-web", "web"),
);
export const siteDir = path.join(webBuildDir, "site");
export const singleFile = path.join(webBuildDir, "quillomet.html");
// The window's facts as the build writes them (tools/window_facts.cpp): <build>/window-facts.json.
export const windowFactsFile = path.resolve(
    process.env.QUILLOMET_WINDOW_FACTS ?? path.join(webBuildDir, "..", "window-facts.json"),
);

const kTypes = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".jpg": "image/jpeg",
    ".png": "image/png",
    ".otf": "font/otf",
    ".webmanifest": "application/manifest+json",
};

// The site as the shipped nginx configuration serves it, on a free port of 127.0.0.1: serveSite(dir,
// { isolated }) gives { origin, url, served, serveFrom(dir), stop(), resume(), close() }.
export { serveSite } from "./nginx_server.mjs";

// A plain static server of Node's own with the same shape, for a test that needs a server nginx
// is not (one that answers in its own way). It counts what it serves.
// With isolated, the page is cross-origin isolated (COOP and COEP).
export async function serveWithNode(dir = siteDir, { isolated = false } = {}) {
    const served = [];
    const state = { dir, stopped: false };
    const server = http.createServer((request, response) => {
        if (state.stopped) {
            request.socket.destroy();
            return;
        }
        const url = new URL(request.url, "http://127.0.0.1");
        let name = decodeURIComponent(url.pathname);
        if (name.endsWith("/")) name += "index.html";
        const file = path.join(state.dir, path.normalize(name));
        served.push(url.pathname);
        if (!file.startsWith(state.dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const headers = {
            "Content-Type": kTypes[path.extname(file)] ?? "application/octet-stream",
        };
        if (isolated) {
            headers["Cross-Origin-Opener-Policy"] = "same-origin";
            headers["Cross-Origin-Embedder-Policy"] = "require-corp";
        }
        response.writeHead(200, headers);
        response.end(fs.readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const origin = `http://127.0.0.1:${server.address().port}`;
    return {
        origin,
        url: `${origin}/`,
        served,
        // Serves another folder from now on, as a web server given a new build.
        serveFrom: (other) => {
            state.dir = other;
        },
        // Answers nothing, as a network that is gone, until resumed.
        stop: () => {
            state.stopped = true;
        },
        resume: () => {
            state.stopped = false;
        },
        close: () =>
            new Promise((resolve) => {
                server.closeAllConnections();
                server.close(resolve);
            }),
    };
}

export function chromiumPath() {
    return process.env.CHROMIUM ?? "/usr/bin/chromium";
}

export const allEngines = ["chromium", "firefox", "webkit"];

// The engines a test file runs in: QUILLOMET_BROWSER names one or several (comma-separated), and
// all three when it is unset. A test file loops over them:
//   for (const engine of engines()) describe(`… (${engine})`, () => { … launch(engine) … });
export function engines() {
    const named = (process.env.QUILLOMET_BROWSER ?? "")
        .split(",")
        .map((e) => e.trim())
        .filter(Boolean);
    for (const engine of named)
        if (!allEngines.includes(engine))
            throw new Error(`QUILLOMET_BROWSER names ${engine}: one of ${allEngines.join(", ")}`);
    return named.length > 0 ? named : allEngines;
}

// A browser of the engine: browser.newContext({ viewport }) gives a context with its own storage,
// context.newPage() a page, and both close(). In Chromium these are Playwright's own objects (so
// a test marked Chromium-only may use the rest of Playwright); in the others they offer goto,
// reload, close, evaluate, keyboard.type/press, click, dblclick, mouse.click and screenshot.
// A Firefox takes prefs for its profile (Firefox's own preference names and values), a Chromium
// too (its Preferences file's nested names: { webkit: { webprefs: { … } } }); WebKit has no
// profile to set, and refuses them.
export async function launch(engine = engines()[0], { prefs } = {}) {
    if (prefs && engine === "webkit") throw new Error(`${engine} takes no prefs`);
    if (engine === "firefox") return launchFirefox({ prefs });
    if (engine === "webkit") return launchWebKit();
    if (engine !== "chromium") throw new Error(`no browser engine ${engine}`);
    // As root, Chromium's sandbox cannot start.
    const root = process.getuid?.() === 0;
    const options = {
        executablePath: chromiumPath(),
        headless: true,
        args: [...(root ? ["--no-sandbox"] : []), "--disable-gpu", "--lang=zh-CN"],
    };
    if (prefs) return launchChromiumProfile(prefs, options);
    const browser = await chromium.launch(options);
    browser.engine = "chromium";
    return browser;
}

// A Chromium whose profile, in a folder of its own, starts with the prefs. Playwright gives such a
// profile one context only (its viewport set here): newContext gives its pages, whose close closes
// the pages it opened; closing the browser closes the context and removes the folder.
async function launchChromiumProfile(prefs, options) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-chromium-"));
    fs.mkdirSync(path.join(profile, "Default"));
    fs.writeFileSync(path.join(profile, "Default", "Preferences"), JSON.stringify(prefs));
    const context = await chromium.launchPersistentContext(profile, {
        ...options,
        viewport: { width: 800, height: 600 },
        serviceWorkers: "block",
    });
    return {
        engine: "chromium",
        newContext: async () => {
            const opened = [];
            return {
                newPage: async () => {
                    const page = await context.newPage();
                    opened.push(page);
                    return page;
                },
                close: () => Promise.all(opened.map((page) => page.close())),
            };
        },
        close: async () => {
            await context.close();
            fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}

// A page of the site, once its core has loaded and the start state is set; problems collects the
// page's errors and console errors where the engine's driver reports them (not WebKit's).
export async function openPage(context, url) {
    const page = await context.newPage();
    const problems = [];
    const report = (text) => problems.push(text);
    if (page.onProblem) {
        page.onProblem(report);
    } else {
        page.on("pageerror", (error) => report(String(error)));
        page.on("console", (message) => {
            if (message.type() === "error") report(message.text());
        });
    }
    await page.goto(url);
    await waitUntil(page, () => document.documentElement.hasAttribute("data-ready"), undefined, {
        what: "the page to be ready",
    });
    return { page, problems };
}

// The model's worked totals, which its own test reads too (tests/worked_totals.tsv): rows of six
// inputs (row 1's diameter and count, then rows 2 and 3) and the total that Text5 shows.
export function modelTable() {
    const lines = fs
        .readFileSync(path.join(sourceDir, "tests", "worked_totals.tsv"), "utf8")
        .split("\n")
        .filter((line) => line !== "" && !line.startsWith("#"));
    const [header, ...rows] = lines.map((line) => line.split("\t"));
    if (header.join(" ") !== "name d1 c1 d2 c2 d3 c3 shown")
        throw new Error(`worked_totals.tsv: unexpected columns ${header.join(" ")}`);
    return rows.map(([name, ...rest]) => ({ name, inputs: rest.slice(0, 6), shown: rest[6] }));
}

// The window's facts as the page generator reads them (the JSON of tools/window_facts.cpp).
export async function controlTable() {
    return JSON.parse(fs.readFileSync(windowFactsFile, "utf8"));
}

// Polls a condition in the page until it holds, and fails with the last value it saw when it
// does not within the time. The condition may be async: its promise is awaited in the page
// before it is judged, so a pending promise never counts as true.
export async function waitUntil(
    page,
    condition,
    arg,
    { timeout = 10000, interval = 50, what } = {},
) {
    const deadline = Date.now() + timeout;
    let last;
    for (;;) {
        last = await page.evaluate(condition, arg);
        if (last) return last;
        if (Date.now() > deadline)
            throw new Error(
                `waited ${timeout} ms for ${what ?? String(condition)}; last saw ${JSON.stringify(last)}`,
            );
        await new Promise((resolve) => setTimeout(resolve, interval));
    }
}

// A server in front of another (an origin such as serveSite's) that holds back its answers to
// the requests whose path matches, until released: a core that arrives late on a slow link.
// It answers 404 to the paths that `refuse` matches (a service worker, whose cache would answer
// in its place where a driver cannot keep workers out), forwards everything else at once, and
// lets the browser cache nothing, so that a reload asks again. Starts released. `requested` lists
// the paths asked for, in order.
// fail(pattern, how) answers the paths that match, the held ones among them, as a broken link
// does: "missing" a 404, "lost" a connection dropped with no answer; fail() ends it.
// withPageScript(code) puts a script before the page's own, from the page's origin, as a browser
// that lacks something the page needs is made; withPageScript() ends it.
export async function holdBack(origin, pattern, { refuse } = {}) {
    let holding = false;
    let failing = null;
    let pageScript = null;
    const pageScriptPath = "/quillomet-test-browser.js";
    const waiting = [];
    const answerFailed = (response) => {
        if (failing.how === "lost") response.socket.destroy();
        else response.writeHead(404).end();
    };
    const requested = [];
    const server = http.createServer((request, response) => {
        const name = new URL(request.url, origin).pathname;
        requested.push(name);
        if (refuse?.test(name)) {
            response.writeHead(404).end();
            return;
        }
        if (pageScript !== null && name === pageScriptPath) {
            response
                .writeHead(200, {
                    "content-type": "text/javascript",
                    "cache-control": "no-store",
                })
                .end(pageScript);
            return;
        }
        if (failing?.pattern.test(name)) {
            answerFailed(response);
            return;
        }
        const forward = () => {
            const headers = { ...request.headers };
            delete headers["if-modified-since"];
            delete headers["if-none-match"];
            const isPage = pageScript !== null && (name.endsWith("/") || name.endsWith(".html"));
            if (isPage) delete headers["accept-encoding"];
            const upstream = http.request(
                new URL(request.url, origin),
                { method: request.method, headers },
                (answer) => {
                    const sent = { ...answer.headers, "cache-control": "no-store" };
                    delete sent["last-modified"];
                    delete sent.etag;
                    if (!isPage) {
                        response.writeHead(answer.statusCode, sent);
                        answer.pipe(response);
                        return;
                    }
                    const chunks = [];
                    answer.on("data", (chunk) => chunks.push(chunk));
                    answer.on("end", () => {
                        const page = Buffer.concat(chunks)
                            .toString("utf8")
                            .replace(
                                "</head>",
                                `<script src="${pageScriptPath}"></script>\n</head>`,
                            );
                        delete sent["content-length"];
                        response.writeHead(answer.statusCode, sent).end(page);
                    });
                },
            );
            upstream.on("error", () => response.destroy());
            request.pipe(upstream);
        };
        if (holding && pattern.test(name)) waiting.push({ name, response, forward });
        else forward();
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const url = `http://127.0.0.1:${server.address().port}/`;
    return {
        url,
        requested,
        hold: () => {
            holding = true;
        },
        release: () => {
            holding = false;
            for (const { forward } of waiting.splice(0)) forward();
        },
        fail: (failingPattern, how = "missing") => {
            failing = failingPattern ? { pattern: failingPattern, how } : null;
            if (!failing) return;
            for (const held of waiting.filter(({ name }) => failing.pattern.test(name))) {
                waiting.splice(waiting.indexOf(held), 1);
                answerFailed(held.response);
            }
        },
        withPageScript: (code = null) => {
            pageScript = code;
        },
        close: () =>
            new Promise((resolve) => {
                server.closeAllConnections();
                server.close(resolve);
            }),
    };
}

// Types a text over a box's whole text, as a user who selects it first.
export async function typeInto(page, box, text) {
    await page.click(`#${box}`);
    await page.keyboard.press("Control+A");
    if (text === "") await page.keyboard.press("Delete");
    else await page.keyboard.type(text);
}

// Whether the tests' browser is Chromium: the first engine QUILLOMET_BROWSER names, Chromium
// where it is unset. A describe of what only Chromium's driver offers is skipped elsewhere.
export const inChromium = engines()[0] === "chromium";
