// The service worker: the page's files in one cache named after the build, so that after one
// visit the page opens with no network. make_page.mjs writes the build's name, its page's SHA-256
// and its files in the three lines below; a new build is a new script, which caches its own files
// and, once active, deletes the caches of the builds before it.
const kCache = "@CACHE@";
const kPage = "@PAGE@";
const kFiles = [/* @FILES@ */];
// Files that only some screens use (the picture at twice the resolution): cached when the page
// first asks for one, as it has the same name and bytes for good.
const kOnRequest = [/* @ON_REQUEST@ */].map((file) => new URL(file, self.location).href);

// The page of this build: as the browser's cache holds it, where it is this one (the visit that
// registers the worker has just loaded it), else as the server has it now. Any other page, as in
// the middle of a deploy, is refused.
async function thisBuildsPage() {
    for (const cache of ["force-cache", "no-cache"]) {
        const page = await fetch("./", { cache });
        const digest = await crypto.subtle.digest("SHA-256", await page.clone().arrayBuffer());
        const hex = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0"));
        if (page.ok && hex.join("") === kPage) return page;
    }
    throw new Error("the page on the server is not of this build");
}

// Every file's name but the page's carries its content, so whatever cache holds that name holds
// the right bytes, and the files the page has just loaded are not downloaded again. An install
// that fails (a file of the build not on the server yet) takes its cache with it; the browser
// tries again at a later visit.
self.addEventListener("install", (event) => {
    event.waitUntil(
        caches
            .open(kCache)
            .then(async (cache) => {
                const page = await thisBuildsPage();
                await cache.addAll(kFiles);
                await cache.put("./", page);
            })
            .catch((error) =>
                caches.delete(kCache).then(() => {
                    throw error;
                }),
            )
            .then(() => self.skipWaiting()),
    );
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((names) =>
                Promise.all(
                    names
                        .filter((name) => name.startsWith("quillomet-") && name !== kCache)
                        .map((name) => caches.delete(name)),
                ),
            )
            .then(() => self.clients.claim()),
    );
});

// The page's own files from the cache, the page also by its file's name; anything else, and a file
// of a build not yet cached, from the network as usual. The page asks for nothing of another
// origin.
const kPageFile = new URL("index.html", self.location).href;
self.addEventListener("fetch", (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== "GET" || url.origin !== self.location.origin) return;
    const key = url.href.split(/[?#]/)[0] === kPageFile ? "./" : request;
    // A worker whose cache the next build's has just deleted finds nothing there, and asks the
    // network; opening the cache would make it anew.
    event.respondWith(
        caches
            .match(key, { cacheName: kCache, ignoreSearch: true })
            .catch(() => undefined)
            .then((cached) => cached ?? fetch(request).then(keepOnRequest)),
    );
    // A file that only some screens use goes into this build's cache when first asked for, while
    // that cache is there.
    function keepOnRequest(response) {
        const name = url.origin + url.pathname;
        if (response.ok && kOnRequest.includes(name)) {
            const copy = response.clone();
            event.waitUntil(
                caches
                    .has(kCache)
                    .then((kept) => kept && caches.open(kCache).then((c) => c.put(name, copy))),
            );
        }
        return response;
    }
});
