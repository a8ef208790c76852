// A new build on the server never mixes with the one before in a browser, with the files served
// as the plainest static server serves them (`python3 -m http.server`: Last-Modified, no
// Cache-Control, so the browser's cache keeps files by its own guess), and it shows when the
// docs/web.md says; and through a deploy that copies the page and the worker before the rest, on the
// shipped nginx, no visitor is left with a dead page or a build that never comes. Build B is made by the page generator itself from sources that differ in each
// file the page runs (page, script, style, the core's loader and its .wasm), each but the .wasm
// leaving a mark that the page reads back. Run after the web build:
//   node --test web/tests/new_build.test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { inChromium, launch, openPage, siteDir, waitUntil } from "./helpers.mjs";
import { serveSite } from "./nginx_server.mjs";
import { makeMarkedBuild } from "./marked_build.mjs";
import { servePython } from "./python_server.mjs";

let browser;
let work;
let site;
let nextSite;
let steps;

// Build A as a server has held it for ten days: a browser's cache may then keep its files for a
// day without asking (a tenth of their age), as it may for any file the server sends without a
// Cache-Control.
function deployedBuild() {
    site = path.join(work, "deployed");
    fs.cpSync(siteDir, site, { recursive: true });
    const then = new Date(Date.now() - 10 * 24 * 3600 * 1000);
    for (const name of fs.readdirSync(site)) fs.utimesSync(path.join(site, name), then, then);
}

// Build B: the generator run on a copy of the page's sources and of the core, each file marked.
function makeNextBuild() {
    nextSite = makeMarkedBuild(work);
}

// A deploy of build B over build A in two steps, as a plain copy or sync may make it: first the
// page and the worker, then the rest. Each file goes with its .gz and .br, or without them where B
// has none (nginx then compresses it as it goes).
function deploySteps() {
    const copy = (target, names) => {
        for (const name of names)
            for (const suffix of ["", ".gz", ".br"]) {
                const from = path.join(nextSite, name + suffix);
                fs.rmSync(path.join(target, name + suffix), { force: true });
                if (fs.existsSync(from)) fs.copyFileSync(from, path.join(target, name + suffix));
            }
    };
    const half = path.join(work, "half");
    fs.cpSync(siteDir, half, { recursive: true });
    copy(half, ["index.html", "sw.js"]);
    const complete = path.join(work, "complete");
    fs.cpSync(half, complete, { recursive: true });
    copy(complete, fs.readdirSync(nextSite));
    // Another order: the worker alone first.
    const workerFirst = path.join(work, "worker-first");
    fs.cpSync(siteDir, workerFirst, { recursive: true });
    copy(workerFirst, ["sw.js"]);
    return { half, workerFirst, complete };
}

// Polls what the server has answered, from its request number `from` on, until the requests
// match, within a bound.
async function waitForRequests(server, from, matches, what) {
    const deadline = Date.now() + 10000;
    while (!matches(server.requests.slice(from))) {
        if (Date.now() > deadline) throw new Error(`waited 10 s for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}
const missingFile = (request) =>
    request.status === 404 && /\.[0-9a-f]{8,}\.[a-z0-9]+$/.test(request.path);

// Which build each file the page runs came from: its page, script, style and core.
const builds = (page) =>
    page.evaluate(() => {
        const root = document.documentElement;
        return {
            page: root.dataset.pageBuild ?? "A",
            script: root.dataset.scriptBuild ?? "A",
            style: getComputedStyle(root).getPropertyValue("--style-build").trim() || "A",
            core: globalThis.coreBuild ?? "A",
        };
    });

async function visit(page) {
    await page.reload();
    await waitUntil(page, () => document.documentElement.hasAttribute("data-ready"), undefined, {
        what: "the page ready",
    });
    const seen = await builds(page);
    const kinds = new Set(Object.values(seen));
    assert.equal(kinds.size, 1, `a page of two builds: ${JSON.stringify(seen)}`);
    return [...kinds][0];
}

// The worker's caches: one, named after its build, once it has taken over.
const onlyCache = async () => {
    const names = await caches.keys();
    return navigator.serviceWorker.controller && names.length === 1 ? names[0] : "";
};

before(async () => {
    assert.ok(fs.existsSync(path.join(siteDir, "index.html")), `no built site in ${siteDir}`);
    work = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-build-b-"));
    deployedBuild();
    makeNextBuild();
    steps = deploySteps();
    browser = await launch();
});

after(async () => {
    await browser?.close();
    if (work) fs.rmSync(work, { recursive: true, force: true });
});

describe("a new build on a plain static server", () => {
    test("no page mixes two builds; the new one shows from the second visit after it is out", async () => {
        const server = await servePython(site);
        const context = await browser.newContext();
        try {
            const { page, problems } = await openPage(context, server.url);
            const cacheOfA = await waitUntil(page, onlyCache, undefined, {
                what: "the worker of build A in charge, with its cache",
            });
            for (let i = 0; i < 3; ++i) assert.equal(await visit(page), "A");

            server.serveFrom(nextSite);
            // The first visit after: the worker of A answers it whole from its cache, and
            // meanwhile finds the new worker, which caches B and takes over.
            assert.equal(await visit(page), "A");
            const next = await waitUntil(
                page,
                async (old) => {
                    const names = await caches.keys();
                    return names.length === 1 && names[0] !== old ? names[0] : "";
                },
                cacheOfA,
                { what: "the worker of build B in charge, the cache of A gone" },
            );
            assert.notEqual(next, cacheOfA);
            // Every visit from then on is B, whole.
            for (let i = 0; i < 3; ++i) assert.equal(await visit(page), "B");
            assert.deepEqual(problems, []);
        } finally {
            await context.close();
            await server.close();
        }
    });

    // Only Chromium's driver opens a browser whose service workers are blocked.
    const noWorker = inChromium
        ? {}
        : { skip: "a browser without service workers is Chromium's driver's" };
    test(
        "without a worker, a reload after the new build is out gets it whole",
        noWorker,
        async () => {
            const server = await servePython(site);
            const context = await browser.newContext({ serviceWorkers: "block" });
            try {
                const { page } = await openPage(context, server.url);
                assert.equal(await visit(page), "A");
                server.serveFrom(nextSite);
                // A reload asks for the page anew; the files it names are of its own build, cached
                // or not.
                for (let i = 0; i < 3; ++i) assert.equal(await visit(page), "B");
                // Another browser, whose cache never saw A.
                const fresh = await browser.newContext();
                try {
                    const { page: other } = await openPage(fresh, server.url);
                    assert.deepEqual(await builds(other), {
                        page: "B",
                        script: "B",
                        style: "B",
                        core: "B",
                    });
                } finally {
                    await fresh.close();
                }
            } finally {
                await context.close();
                await server.close();
            }
        },
    );
});

describe("a deploy half done, then complete, on the shipped nginx", () => {
    test("a first visit in the middle of it leaves no dead page once it is complete", async () => {
        const server = await serveSite(steps.half);
        const context = await browser.newContext();
        try {
            // The page of B, whose files are not there yet: it never gets ready, and registers no
            // worker.
            const page = await context.newPage();
            await page.goto(server.url);
            await waitForRequests(
                server,
                0,
                (requests) => requests.some(missingFile),
                "the page asking for files of B that are not there",
            );
            server.serveFrom(steps.complete);
            for (let i = 0; i < 2; ++i) assert.equal(await visit(page), "B");
        } finally {
            await context.close();
            await server.close();
        }
    });

    // How the deploy went, and what shows that the next worker's install was tried: B's files
    // missing, or the page on the server asked for after the worker (and found A's).
    const orders = [
        {
            order: "the page and the worker first",
            half: () => steps.half,
            tried: (requests) => requests.some(missingFile),
        },
        {
            order: "the worker first",
            half: () => steps.workerFirst,
            tried: (requests) =>
                requests.some(
                    (r, i) =>
                        r.path === "/" && requests.slice(0, i).some((q) => q.path === "/sw.js"),
                ),
        },
    ];
    for (const { order, half, tried } of orders)
        test(`with the worker, ${order}: the build before, whole, through it; the new one after`, async () => {
            const server = await serveSite(siteDir);
            const context = await browser.newContext();
            try {
                const { page, problems } = await openPage(context, server.url);
                const cacheOfA = await waitUntil(page, onlyCache, undefined, {
                    what: "the worker of build A in charge, with its cache",
                });
                const from = server.requests.length;
                server.serveFrom(half());
                assert.equal(await visit(page), "A");
                // The new worker cannot cache its build, which is not all there yet: its install
                // fails and leaves no cache behind.
                await waitForRequests(server, from, tried, "the worker of B trying its install");
                await waitUntil(
                    page,
                    async (old) => {
                        const registration = await navigator.serviceWorker.getRegistration();
                        const names = await caches.keys();
                        return (
                            !registration.installing &&
                            !registration.waiting &&
                            names.join() === old &&
                            names
                        );
                    },
                    cacheOfA,
                    { what: "the failed install of B gone, with no cache but A's" },
                );
                assert.deepEqual(problems, []);
                server.serveFrom(steps.complete);
                // Visits one after the other, as quick reloads, until the browser asks for the
                // new worker: Chromium puts its own check off while the page is reloaded, and the
                // page asks at once. The first is still A, from the worker's cache. (A reload that
                // cuts short the page's icon while the workers change over may leave Firefox's
                // message of an intercepted load that failed: no problem is read from here on.)
                const afterDeploy = server.requests.length;
                const asked = () =>
                    server.requests.slice(afterDeploy).some((request) => request.path === "/sw.js");
                const seen = [];
                const deadline = Date.now() + 10000;
                do seen.push(await visit(page));
                while (!asked() && Date.now() < deadline);
                assert.ok(asked(), `${seen.length} quick visits, and no check for a new worker`);
                assert.match(seen.join(""), /^A+B*$/);
                // B's worker takes over a moment later, and the next visit is B.
                await waitUntil(
                    page,
                    async (old) => {
                        const names = await caches.keys();
                        const charge = navigator.serviceWorker.controller;
                        return charge && names.length === 1 && names[0] !== old && names[0];
                    },
                    cacheOfA,
                    { what: "the worker of B in charge, the cache of A gone" },
                );
                assert.equal(await visit(page), "B");
                assert.equal(await visit(page), "B");
            } finally {
                await context.close();
                await server.close();
            }
        });
});
