// Key names as the tests write them (Playwright's: "Tab", "Shift+Tab", "Control+A", " ", "End"),
// split into the modifiers held and the key pressed, for the drivers that take them apart.
const kModifiers = new Set(["Shift", "Control", "Alt", "Meta"]);

// "Control+A" → { modifiers: ["Control"], key: "a" }; "+" alone and " " stay as they are.
export function parseKey(combination) {
    const parts = combination.length > 1 ? combination.split("+") : [combination];
    const key = parts.pop() || "+";
    for (const modifier of parts)
        if (!kModifiers.has(modifier))
            throw new Error(`unknown modifier ${modifier} in ${combination}`);
    const named = key === "Space" ? " " : key;
    // With a modifier a letter names the key, not the character: Control+A selects all.
    return {
        modifiers: parts,
        key: named.length === 1 && parts.length > 0 ? named.toLowerCase() : named,
    };
}

// The code points of W3C WebDriver's key actions for the keys that are not characters.
const kWebDriverKeys = {
    Backspace: "\uE003",
    Tab: "\uE004",
    Enter: "\uE007",
    Shift: "\uE008",
    Control: "\uE009",
    Alt: "\uE00A",
    Escape: "\uE00C",
    PageUp: "\uE00E",
    PageDown: "\uE00F",
    End: "\uE010",
    Home: "\uE011",
    ArrowLeft: "\uE012",
    ArrowUp: "\uE013",
    ArrowRight: "\uE014",
    ArrowDown: "\uE015",
    Insert: "\uE016",
    Delete: "\uE017",
    Meta: "\uE03D",
};

export function webDriverKey(name) {
    if ([...name].length === 1) return name;
    const value = kWebDriverKeys[name];
    if (value === undefined) throw new Error(`no WebDriver key for ${name}`);
    return value;
}
