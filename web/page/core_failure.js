// The page saying why the core did not come.

// Where the core does not come (its script or its .wasm missing, the network gone) or the
// browser cannot run it, the page says which, above the form, and a press made meanwhile is let
// go; the boxes keep what was typed.
export async function sayWhyTheCoreFailed(button) {
    // No press is held from now on (early.js holds one only while the page is loading).
    document.documentElement.dataset.ready = "failed";
    button.classList.remove("held");
    const failed = (await canRunWebAssembly()) ? "core-failed" : "no-webassembly";
    document.getElementById(failed).hidden = false;
}

// Whether the browser runs WebAssembly at all: the smallest module there is, its header alone.
async function canRunWebAssembly() {
    try {
        await WebAssembly.instantiate(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
        return true;
    } catch {
        return false;
    }
}
