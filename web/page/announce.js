// What a screen reader says of a press of the button.

// For screen readers, each press anew (a live region says only what changed): the new total by
// the box's name, or the reason there is none, never the box's text as a total. Gives the
// function that says it, after the press's Click.
export function pressAnnouncer(core, cues, result) {
    const announcer = document.getElementById("announce");
    let announced = "";
    return () => {
        let text = core.clickAnnouncement(cues[result.id], result.value);
        if (text === announced) text += "\u00a0";
        announced = text;
        announcer.textContent = text;
    };
}
