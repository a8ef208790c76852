// The service worker's cache is named after the whole build: a change to any one file the site
// ships, the page alone included, names a new cache, which a returning visitor's worker then fills
// anew; the same sources name the same cache. Run after the web build, in Node alone:
//   node --test web/tests/cache_name.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, test } from "node:test";
import { kMarkable, makeMarkedBuild } from "./marked_build.mjs";

const work = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-cache-name-"));
after(() => fs.rmSync(work, { recursive: true, force: true }));

function cacheOf(marked) {
    const folder = fs.mkdtempSync(path.join(work, "build-"));
    const worker = fs.readFileSync(path.join(makeMarkedBuild(folder, marked), "sw.js"), "utf8");
    const name = /const kCache = "([^"]+)"/.exec(worker);
    assert.ok(name, "the worker names no cache");
    return name[1];
}

test("the worker's cache is named anew by a change to any one shipped file, and only then", () => {
    const unchanged = cacheOf([]);
    assert.equal(cacheOf([]), unchanged, "the same sources name another cache");
    for (const file of kMarkable)
        assert.notEqual(cacheOf([file]), unchanged, `a change to ${file} alone keeps the cache`);
});
