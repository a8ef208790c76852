// A page's own pixels read back: PNG pictures as the browsers' screenshots give them (8 bits a
// channel, not interlaced) read to RGBA pixels, cut to a rectangle and written again, so that
// every engine's screenshot is clipped and read the same way; and where their ink lies.
import zlib from "node:zlib";

const kSignature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

// { width, height, data }: data holds 4 bytes (red, green, blue, alpha) a pixel, row by row.
export function decodePng(png) {
    const buffer = Buffer.from(png);
    if (!buffer.subarray(0, 8).equals(kSignature)) throw new Error("not a PNG picture");
    let width, height, depth, colourType, interlace;
    const compressed = [];
    for (let at = 8; at < buffer.length;) {
        const length = buffer.readUInt32BE(at);
        const type = buffer.toString("latin1", at + 4, at + 8);
        const body = buffer.subarray(at + 8, at + 8 + length);
        if (type === "IHDR") {
            [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
            [depth, colourType, interlace] = [body[8], body[9], body[12]];
        } else if (type === "IDAT") {
            compressed.push(body);
        }
        at += 12 + length;
    }
    const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colourType];
    if (depth !== 8 || interlace !== 0 || channels === undefined)
        throw new Error(
            `a PNG of depth ${depth}, colour type ${colourType}, interlace ${interlace}`,
        );
    const raw = zlib.inflateSync(Buffer.concat(compressed));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = rows.subarray(y * stride, (y + 1) * stride);
        const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? out[i - channels] : 0;
            const b = above[i];
            const c = i >= channels ? above[i - channels] : 0;
            let predicted = 0;
            if (filter === 1) predicted = a;
            else if (filter === 2) predicted = b;
            else if (filter === 3) predicted = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            out[i] = (line[i] + predicted) & 0xff;
        }
    }
    const data = Buffer.alloc(width * height * 4);
    for (let p = 0; p < width * height; ++p) {
        const s = rows.subarray(p * channels, (p + 1) * channels);
        const grey = channels <= 2;
        data[p * 4] = s[0];
        data[p * 4 + 1] = grey ? s[0] : s[1];
        data[p * 4 + 2] = grey ? s[0] : s[2];
        data[p * 4 + 3] = channels === 2 ? s[1] : channels === 4 ? s[3] : 255;
    }
    return { width, height, data };
}

function crc32(bytes) {
    let crc = ~0;
    for (const byte of bytes) {
        crc ^= byte;
        for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
    }
    return ~crc >>> 0;
}

function chunk(type, body) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, "latin1");
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, tail]);
}

export function encodePng({ width, height, data }) {
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header.set([8, 6, 0, 0, 0], 8);
    const raw = Buffer.alloc((width * 4 + 1) * height);
    for (let y = 0; y < height; ++y)
        data.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
    return Buffer.concat([
        kSignature,
        chunk("IHDR", header),
        chunk("IDAT", zlib.deflateSync(raw)),
        chunk("IEND", Buffer.alloc(0)),
    ]);
}

// The rectangle { x, y, width, height } of a picture, in its own pixels, kept inside it.
export function cropPicture(picture, { x, y, width, height }) {
    const left = Math.max(0, Math.round(x));
    const top = Math.max(0, Math.round(y));
    const w = Math.min(picture.width - left, Math.round(width));
    const h = Math.min(picture.height - top, Math.round(height));
    const data = Buffer.alloc(w * h * 4);
    for (let row = 0; row < h; ++row)
        picture.data.copy(
            data,
            row * w * 4,
            ((top + row) * picture.width + left) * 4,
            ((top + row) * picture.width + left + w) * 4,
        );
    return { width: w, height: h, data };
}

// The red, green and blue of the pixel at (x, y).
export function colourAt({ width, data }, x, y) {
    const at = (y * width + x) * 4;
    return [data[at], data[at + 1], data[at + 2]];
}

// Whether the pixel at (x, y) is ink: darker than the threshold (0..255 on the mean of red, green
// and blue), or lighter where `light` is set (white text on a highlight).
export function isInk(picture, x, y, { threshold = 128, light = false } = {}) {
    const [r, g, b] = colourAt(picture, x, y);
    const level = (r + g + b) / 3;
    return light ? level > threshold : level < threshold;
}

// For each column, whether a pixel in it is ink.
export function inkColumns(picture, options = {}) {
    const columns = [];
    for (let x = 0; x < picture.width; ++x) {
        let ink = false;
        for (let y = 0; y < picture.height && !ink; ++y) ink = isInk(picture, x, y, options);
        columns.push(ink);
    }
    return columns;
}

// The runs of ink columns, as [first, last] pairs: the glyphs of a line of digits.
export function inkRuns(columns) {
    const runs = [];
    columns.forEach((ink, x) => {
        if (!ink) return;
        if (runs.length && runs[runs.length - 1][1] === x - 1) runs[runs.length - 1][1] = x;
        else runs.push([x, x]);
    });
    return runs;
}

// WCAG's contrast of two colours, each [r, g, b] or "rgb(r, g, b)" as a style gives it.
export function contrast(one, other) {
    const luminance = (colour) =>
        (typeof colour === "string"
            ? colour
                  .match(/[\d.]+/g)
                  .slice(0, 3)
                  .map(Number)
            : colour
        )
            .map((v) => {
                const c = v / 255;
                return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
            })
            .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
    const [l1, l2] = [luminance(one), luminance(other)].sort((a, b) => b - a);
    return (l1 + 0.05) / (l2 + 0.05);
}
