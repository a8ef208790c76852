// What a screen reader says after a press of the button: the core's words, said anew at each
// press. A live region says only what changed, so the same words a second time differ by a space
// that is not read.
export function announcer() {
    const region = document.getElementById("announce");
    let announced = "";
    return (words) => {
        let text = words;
        if (text === announced) text += "\u00a0";
        announced = text;
        region.textContent = text;
    };
}
