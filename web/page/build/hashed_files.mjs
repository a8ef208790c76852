// Every file but the page and the worker is named after its content (name.0123456789ab.ext):
// a name is always the same bytes, which any cache may keep for good, and a page of one build
// can only ask for files of that build. A file naming another is written after it.
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";

// The site's folder emptied, and its two ways of writing a file there: as named, and named after
// its content (the name is returned).
export function siteFolder(site) {
    fs.rmSync(site, { recursive: true, force: true });
    fs.mkdirSync(site, { recursive: true });
    const write = (name, data) => fs.writeFileSync(path.join(site, name), data);
    function writeHashed(stem, extension, data) {
        const name = `${stem}.${createHash("sha256").update(data).digest("hex").slice(0, 12)}${extension}`;
        write(name, data);
        return name;
    }
    return { write, writeHashed };
}
