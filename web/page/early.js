// Runs as soon as the form is parsed, before its first paint and long before the page's script
// (start.js and its modules) and the core arrive on a slow link: the window's start (the focus in
// the first box, its start text selected, so that typing replaces it), the boxes' compositions
// followed, and the button taking presses, which start.js carries out once the core is ready. The
// page as written has the button disabled, for good without JavaScript.
(() => {
    const first = document.querySelector("#form [data-first-focus]");
    first.focus();
    first.select();
    // A box in an input method's composition is read once it ends (data-composing, for start.js).
    for (const input of document.querySelectorAll("#form input")) {
        input.addEventListener("compositionstart", () => input.setAttribute("data-composing", ""));
        input.addEventListener("compositionend", () => input.removeAttribute("data-composing"));
    }
    const button = document.querySelector("#form button");
    // A press before the core is ready stays drawn held down until start.js carries it out; once
    // the page is ready, or its core failed to load, none is held.
    button.addEventListener("click", () => {
        if (!document.documentElement.dataset.ready) button.classList.add("held");
    });
    button.disabled = false;
})();
