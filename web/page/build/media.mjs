// The picture as the page shows it: only the form's corner of it, as WebP of the desktop JPEG's
// own quality (85; a thirteenth of the JPEG's bytes, each colour within a few levels of it), and
// the same corner of the picture at twice the resolution; the caption font as WOFF2. All from
// Debian's tools, which give the same bytes for the same input.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fail } from "./fail.mjs";
import { run } from "./tools.mjs";

export const kFontFile = "NotoSerifCJKsc-Subset.otf";

// The two pictures' and the font's bytes, and the picture's shade (shadeOf).
export function convertMedia(table, assets) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "quillomet-page-"));
    const corner = { width: table.clientWidth, height: table.clientHeight };
    const background = formCorner(work, assets, "background.jpg", corner, 1);
    const sharpBackground = formCorner(work, assets, "background@2x.jpg", corner, 2);
    const ppm = path.join(work, "background.ppm");
    run("dwebp", ["-quiet", path.join(work, "background.webp"), "-ppm", "-o", ppm]);
    const backgroundShade = shadeOf(fs.readFileSync(ppm));
    fs.copyFileSync(path.join(assets, "fonts", kFontFile), path.join(work, kFontFile));
    run("woff2_compress", [path.join(work, kFontFile)]);
    const font = fs.readFileSync(path.join(work, kFontFile.replace(/\.otf$/, ".woff2")));
    fs.rmSync(work, { recursive: true });
    return { background, sharpBackground, backgroundShade, font };
}

function formCorner(work, assets, picture, { width, height }, scale) {
    const webp = path.join(work, picture.replace(/\.jpg$/, ".webp"));
    run("cwebp", [
        ...["-quiet", "-q", "85", "-m", "6", "-metadata", "none"],
        ...["-crop", "0", "0", String(width * scale), String(height * scale)],
        ...[path.join(assets, picture), "-o", webp],
    ]);
    return fs.readFileSync(webp);
}

// What stands in the picture's place until it arrives: its mean colour in each of a few bands from
// top to bottom, as a gradient, so that a caption is drawn on about the colour it will stand on;
// a band within a few levels of the one above it joins that one, which keeps the style short.
// From the picture as dwebp decodes it, a binary PPM (P6, 8 bits).
export function shadeOf(ppm) {
    const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.toString("latin1", 0, 64));
    if (!header) fail("dwebp wrote no 8-bit PPM");
    const [width, height] = [Number(header[1]), Number(header[2])];
    const pixels = ppm.subarray(header[0].length);
    const kBands = 24;
    const kLevels = 8;
    const stops = [];
    for (let band = 0; band < kBands; ++band) {
        const [top, bottom] = [band, band + 1].map((b) => Math.round((b * height) / kBands));
        const sum = [0, 0, 0];
        for (let i = top * width * 3; i < bottom * width * 3; ++i) sum[i % 3] += pixels[i];
        const colour = sum.map((v) => Math.round(v / ((bottom - top) * width)));
        const above = stops.at(-1);
        if (above && colour.every((level, i) => Math.abs(level - above.colour[i]) <= kLevels))
            above.bottom = bottom;
        else stops.push({ colour, top, bottom });
    }
    const hex = (colour) => colour.map((v) => v.toString(16).padStart(2, "0")).join("");
    return `linear-gradient(${stops.map((b) => `#${hex(b.colour)} ${b.top}px ${b.bottom}px`).join(", ")})`;
}
