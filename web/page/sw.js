// The service worker: the page's files in one cache named after the build, so that after one
// visit the page opens with no network. make_page.mjs writes the build's name and its files in
// the two lines below; a new build is a new script, which caches its own files and, once active,
// deletes the caches of the builds before it.
const kCache = "@CACHE@";
const kFiles = [/* @FILES@ */];

// The page is asked of the server anew ("no-cache": the browser's HTTP cache may answer only what
// the server confirms). Every other file's name carries its content, so whatever cache holds that
// name holds the right bytes, and the files the page has just loaded are not downloaded again.
// An install that fails (a file of the build not on the server yet, in the middle of a deploy)
// takes its cache with it; the browser tries again at a later visit.
self.addEventListener("install", (event) => {
    event.waitUntil(
        caches
            .open(kCache)
            .then((cache) =>
                cache.addAll(
                    kFiles.map(
                        (file) =>
                            new Request(file, { cache: file === "./" ? "no-cache" : "default" }),
                    ),
                ),
            )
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
    event.respondWith(
        caches
            .open(kCache)
            .then((cache) => cache.match(key, { ignoreSearch: true }))
            .then((cached) => cached ?? fetch(request)),
    );
});
