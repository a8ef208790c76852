// The service worker caches what the page uses, under a name that changes with any file of the
// site (the names carry their contents; the page's own bytes are added), and knows its page by
// its SHA-256. The manifest's larger icons are for installing, which needs the network anyway.
// The picture at twice the resolution is only for a screen that draws it: the worker caches it
// once such a screen asks for it, and a screen at scale 1 never downloads it.
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";

// sw.js from its source with the build's cache name, page and files filled in, once every other
// file of the site is written; returns the cache's name and the count of files before the worker.
export function writeWorker(site, pageSources, { favicon, onRequest, write, shortened }) {
    const files = fs.readdirSync(site).sort();
    const page = fs.readFileSync(path.join(site, "index.html"));
    const build = createHash("sha256").update(files.join("\0")).update(page);
    const cached = files.filter(
        (name) =>
            name !== "index.html" &&
            (!/^icon-/.test(name) || name === favicon) &&
            !onRequest.includes(name),
    );
    const cacheName = `quillomet-${build.digest("hex").slice(0, 16)}`;
    const worker = fs
        .readFileSync(path.join(pageSources, "sw.js"), "utf8")
        .replace("@CACHE@", cacheName)
        .replace("@PAGE@", createHash("sha256").update(page).digest("hex"))
        .replace("[/* @FILES@ */]", JSON.stringify(cached))
        .replace("[/* @ON_REQUEST@ */]", JSON.stringify(onRequest));
    write("sw.js", shortened(worker, { module: false }));
    return { cacheName, fileCount: files.length };
}
