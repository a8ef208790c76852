// Reading a page's own pixels back: a screenshot's PNG decoded by the browser itself (an image
// bitmap drawn on a canvas), so that every engine's tests read pixels the same way.

// The screenshot's pixels: { width, height, rgb } with rgb a flat array of red, green and blue.
export async function readPixels(page, png) {
    return page.evaluate(async (data) => {
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
        const canvas = document.createElement("canvas");
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        const context = canvas.getContext("2d");
        context.drawImage(bitmap, 0, 0);
        const { data: rgba } = context.getImageData(0, 0, bitmap.width, bitmap.height);
        return {
            width: bitmap.width,
            height: bitmap.height,
            rgb: Array.from(rgba).filter((_, i) => i % 4 !== 3),
        };
    }, png.toString("base64"));
}

// For each column, whether a pixel in it is ink: darker than the threshold (0..255 on the mean
// of red, green and blue), or lighter where `light` is set (white text on a highlight).
export function inkColumns({ width, height, rgb }, { threshold = 128, light = false } = {}) {
    const columns = [];
    for (let x = 0; x < width; ++x) {
        let ink = false;
        for (let y = 0; y < height && !ink; ++y) {
            const i = (y * width + x) * 3;
            const level = (rgb[i] + rgb[i + 1] + rgb[i + 2]) / 3;
            ink = light ? level > threshold : level < threshold;
        }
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
