// The sign of a cut: where a box's text runs past an edge, a small mark at that edge, so that a
// number cut there is not read as a shorter one. Each box gets a layer over its inside, after the
// box and what draws over it, on which style.css draws the sign at each edge that cuts the text,
// by the core's rule: the box scrolled so far from its text's start, the text so wide, seen in so
// much room. drawnWhole(input) says where a box's text is drawn otherwise, uncut. Returns the
// function that shows a box's signs anew, for a box the page draws anew.
export function showCutSigns(core, inputs, drawnWhole) {
    const signs = new Map(
        inputs.map((input) => {
            const sign = document.createElement("span");
            sign.className = "cut";
            sign.setAttribute("aria-hidden", "true");
            const drawer = input.nextElementSibling;
            (drawer?.classList.contains("shown") ? drawer : input).after(sign);
            return [input, sign];
        }),
    );
    function showCut(input) {
        const sign = signs.get(input);
        const cut = drawnWhole(input)
            ? { left: false, right: false }
            : core.cutEdges(input.scrollWidth, input.scrollLeft, input.clientWidth);
        if (cut.left || cut.right) {
            sign.style.left = `${input.offsetLeft + input.clientLeft}px`;
            sign.style.top = `${input.offsetTop + input.clientTop}px`;
            sign.style.width = `${input.clientWidth}px`;
            sign.style.height = `${input.clientHeight}px`;
        }
        sign.classList.toggle("left", cut.left);
        sign.classList.toggle("right", cut.right);
    }
    // Typing, the caret's moves and a selection scroll a box; a late font lays its text anew.
    for (const input of inputs)
        for (const type of ["input", "scroll", "select", "focus", "blur", "keyup", "pointerup"])
            input.addEventListener(type, () => showCut(input));
    const showAll = () => inputs.forEach(showCut);
    addEventListener("resize", showAll);
    document.fonts.ready.then(showAll);
    showAll();
    return showCut;
}
