// Moving the focus with Tab and Shift+Tab, in the page and out of it: into a browser's own
// controls (a headed browser has them) and back, where the page learns of the move only after
// the key has gone.
import assert from "node:assert/strict";
import { waitUntil } from "./helpers.mjs";

export const outsideThePage = "outside the page";

// Presses the key and waits for the focus to leave `from` (a box's id, or outsideThePage); gives
// where it went. Among the browser's own controls the page sees no move, so from outside the page
// a key has a second to bring the focus back in, and then the focus is taken as still outside.
export async function pressFrom(page, key, from) {
    await page.keyboard.press(key);
    const outside = from === outsideThePage;
    return waitUntil(
        page,
        ([was, away]) => {
            const now = (document.hasFocus() && document.activeElement?.id) || away;
            return now !== was && now;
        },
        [from, outsideThePage],
        { what: `${key} to move the focus from ${from}`, timeout: outside ? 1000 : 10000 },
    ).catch((error) => {
        if (outside) return from;
        throw error;
    });
}

// Out past one end of the page's controls, through the browser's own if it has any, and in again
// at the other end.
export async function roundTheEnd(page, key, from, to) {
    let now = await pressFrom(page, key, from);
    for (let stops = 0; now === outsideThePage && stops < 30; ++stops)
        now = await pressFrom(page, key, now);
    assert.equal(now, to, `${key} from ${from}`);
}
