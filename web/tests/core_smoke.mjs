// The core's binding under Node with a fake page, and the window's facts that the page is built
// from:   node web/tests/core_smoke.mjs <quillomet_core.mjs> <window-facts.json>
import assert from "node:assert/strict";
import fs from "node:fs";
import loadCore from "../node_core.mjs";

const core = await loadCore(process.argv[2] ?? "build-web/web/quillomet_core.mjs");
const facts = JSON.parse(fs.readFileSync(process.argv[3] ?? "build-web/window-facts.json", "utf8"));
// The reasons' words, from the one place that holds them.
const words = facts.reasonWords;
const inUse = (value) => `${words.stillInUse}${value}`;

// The page's boxes as a map; what the core asks of them is logged.
function fakePage() {
    const page = {
        texts: new Map(),
        reasons: new Map(),
        announced: [],
        log: [],
        text(box) {
            return page.texts.get(box) ?? "";
        },
        setText(box, text) {
            page.log.push(`setText ${box} ${text}`);
            page.texts.set(box, text);
        },
        showStart(box) {
            page.log.push(`showStart ${box}`);
        },
        showReason(box, reason) {
            page.log.push(`showReason ${box} ${reason}`);
            page.reasons.set(box, reason);
        },
        announce(said) {
            page.announced.push(said);
        },
    };
    return page;
}

// What the user does: types a whole text into a box, which raises its Change.
function type(calculator, page, box, text) {
    page.texts.set(box, text);
    calculator.change(box);
}

let failures = 0;
function check(name, test) {
    const page = fakePage();
    const calculator = new core.Calculator(page);
    try {
        test(calculator, page);
        console.log(`ok ${name}`);
    } catch (error) {
        ++failures;
        console.log(`FAIL ${name}\n${error.stack}`);
    } finally {
        calculator.delete();
    }
}

check("load fills the six boxes, each Change running before the next box", (calculator, page) => {
    calculator.load();
    assert.deepEqual(
        page.log,
        [
            ["Text1", "18"],
            ["Text2", "2"],
            ["Text3", "20"],
            ["Text4", "0"],
            ["Text6", "22"],
            ["Text7", "0"],
        ].flatMap(([box, text]) => [
            `setText ${box} ${text}`,
            `showReason ${box} `,
            `showStart ${box}`,
        ]),
    );
});

check("load then click gives 508.92", (calculator, page) => {
    calculator.load();
    page.log.length = 0;
    calculator.click();
    assert.equal(page.text("Text5"), "508.92");
    assert.deepEqual(page.log, ["setText Text5 508.92", "showStart Text5", "showReason Text5 "]);
    calculator.click();
    assert.deepEqual(page.announced, ["最终钢筋面积 508.92", "最终钢筋面积 508.92"]);
});

check("the nested Change during load fills the model", (calculator, page) => {
    calculator.load();
    type(calculator, page, "Text4", "3"); // 3 bars of 20 in the second row, the rest from load
    calculator.click();
    assert.equal(page.text("Text5"), "1451.37"); // 2 × 18² and 3 × 20², × 3.1415 / 4
});

check("a text already shown is not set again, and raises no Change", (calculator, page) => {
    page.texts.set("Text1", "18");
    calculator.load();
    assert.ok(!page.log.includes("setText Text1 18"));
    assert.ok(!page.log.includes("showReason Text1 "));
});

check("a bad text gives the reason, and the last good value stays in use", (calculator, page) => {
    calculator.load();
    type(calculator, page, "Text1", "1x");
    assert.equal(page.reasons.get("Text1"), words.notANumber + inUse(18));
    type(calculator, page, "Text2", "2.5");
    assert.equal(page.reasons.get("Text2"), words.countOutOfRange + inUse(2));
    type(calculator, page, "Text3", "1e400");
    assert.equal(page.reasons.get("Text3"), words.beyondCalculation + inUse(20));
    calculator.click();
    assert.equal(page.text("Text5"), "508.92");
    type(calculator, page, "Text1", "１８．５"); // full-width, as a Chinese input method types
    assert.equal(page.reasons.get("Text1"), "");
});

check("1e300 then click: the overflow's reason, no previous total", (calculator, page) => {
    calculator.load();
    type(calculator, page, "Text1", "1e300");
    assert.equal(page.reasons.get("Text1"), "");
    page.log.length = 0;
    calculator.click();
    assert.equal(page.text("Text5"), "");
    assert.deepEqual(page.log, [`showReason Text5 ${words.totalOutOfRange}`]);
    assert.deepEqual(page.announced, [words.totalOutOfRange]);
});

check("overflow after a total: the box shows the previous result", (calculator, page) => {
    calculator.load();
    calculator.click();
    type(calculator, page, "Text1", "1e300");
    calculator.click();
    assert.equal(page.text("Text5"), "508.92");
    assert.equal(page.reasons.get("Text5"), words.totalOutOfRange + words.showingPrevious);
});

check("a box of a million digits: no length limit, the memory grows", (calculator, page) => {
    calculator.load();
    const started = performance.now();
    type(calculator, page, "Text1", "9".repeat(1000000));
    assert.equal(page.reasons.get("Text1"), words.beyondCalculation + inUse(18));
    type(calculator, page, "Text1", "0." + "0".repeat(1000000) + "18e1000002");
    assert.equal(page.reasons.get("Text1"), "");
    type(calculator, page, "Text2", "2" + "0".repeat(1000000) + "e-1000000");
    assert.equal(page.reasons.get("Text2"), "");
    calculator.click();
    assert.equal(page.text("Text5"), "508.92");
    console.log(`  (${Math.round(performance.now() - started)} ms)`);
});

check("the result box has no Change", (calculator, page) => {
    type(calculator, page, "Text5", "x");
    calculator.change("NoSuchBox");
    calculator.change("Label1");
    assert.deepEqual(page.log, []);
});

check("a total typed over is no previous result", (calculator, page) => {
    calculator.load();
    calculator.click();
    type(calculator, page, "Text5", "508.92");
    type(calculator, page, "Text1", "1e300");
    calculator.click();
    assert.equal(page.reasons.get("Text5"), words.totalOutOfRange);
});

check("the result box's rules", () => {
    assert.equal(core.resultBox(), "Text5");
    const state = { focused: true, hasSelection: true, selectedWhole: true, fitsWhole: false };
    assert.equal(core.drawsFittedTotal(state), true);
    assert.equal(core.drawsFittedTotal({ ...state, fitsWhole: true }), false);
    assert.equal(core.drawsFittedTotal({ ...state, selectedWhole: false }), false);
    assert.deepEqual(
        [
            [6, 0, 6],
            [6, 0, 5],
            [0, 0, 0],
        ].map((args) => core.wholeTextSelected(...args)),
        [true, false, false],
    );
    assert.equal(core.resultToolTip("", "23560778777.36", false), "23560778777.36");
    assert.equal(core.resultToolTip("", "508.92", true), "");
});

check("the shorter forms of fitTotal, with a character-count measure", () => {
    // A measure that no size changes: the whole total, else its shorter form at the smallest.
    const shortenedTotal = (total, fits) => core.fitTotal(total, 9, fits).text;
    const fits = (width) => (text) => [...text].length <= width;
    assert.equal(shortenedTotal("508.92", fits(6)), "508.92");
    assert.equal(shortenedTotal("837832689.87", fits(11)), "837832689…");
    // A proportional measure, where "…" is narrower than two digits.
    const narrowEllipsis = (width) => (text) => text.replace("…", "").length + 0.5 <= width;
    assert.equal(shortenedTotal("837832689.87", narrowEllipsis(11.5)), "837832689.8…");
    assert.equal(shortenedTotal("837832689.87", fits(10)), "837832689…");
    assert.equal(shortenedTotal("23560778777.36", fits(10)), "2.3561E+10");
    assert.equal(shortenedTotal("7.85375E+299", fits(9)), "7.8…E+299");
    // The sign and the leading digit stay: where even that is too wide, it comes back wider.
    assert.deepEqual(core.fitTotal("-7.85375E-299", 9, fits(7)), {
        pointSize: 7,
        text: "-7…E-299",
        wider: true,
        whole: false,
    });
    assert.deepEqual(core.fitTotal("7.85375E+299", 9, fits(1)), {
        pointSize: 7,
        text: "7…E+299",
        wider: true,
        whole: false,
    });
    assert.equal(core.fitTotal("7.85375E+299", 9, fits(9)).wider, false);
    assert.equal(core.fitTotal("508.92", 9, fits(6)).whole, true);
    assert.equal(core.fitTotal("837832689.87", 9, fits(11)).whole, false);
    assert.equal(shortenedTotal("", fits(0)), "");
});

check("the core holds no build-time facts", () => {
    assert.equal(core.controlTable, undefined);
});

check("the window's facts", () => {
    const table = facts;
    assert.equal(table.controls.length, 18);
    assert.equal(table.clientWidth, 356);
    assert.equal(table.clientHeight, 333);
    const text1 = table.controls.find((control) => control.name === "Text1");
    assert.deepEqual(
        [text1.kind, text1.left, text1.top, text1.width, text1.height, text1.leftTwips],
        ["textbox", 96, 56, 65, 25, 1440],
    );
    assert.deepEqual(text1.input, { row: 1, quantity: "diameter", startText: "18" });
    assert.equal(text1.colour, null);
    assert.equal(text1.accessibleName, "第一排钢筋 钢筋直径");
    assert.deepEqual(text1.labelledBy, ["Label5", "Label1"]);
    const label3 = table.controls.find((control) => control.name === "Label3");
    assert.equal(label3.colour, "#ffff00");
    const button = table.controls.find((control) => control.kind === "button");
    assert.deepEqual([button.name, button.caption, button.tabIndex], ["Command1", "计  算", 5]);
    assert.deepEqual([button.accessibleName, button.labelledBy], ["计算", []]);
    assert.deepEqual([label3.accessibleName, label3.labelledBy], ["", []]);
    assert.deepEqual(table.startTexts, {
        Text1: "18",
        Text2: "2",
        Text3: "20",
        Text4: "0",
        Text6: "22",
        Text7: "0",
    });
    assert.equal(table.colours.markBackground, "#ffe0e0");
    assert.equal(table.title, "Quillomet");
    assert.deepEqual([table.resultBox, table.firstFocus], ["Text5", "Text1"]);
    assert.deepEqual(table.captionFamilies, ["宋体", "SimSun"]);
    assert.deepEqual([table.labelPointSize, table.buttonPointSize], [14.25, 12]);
    assert.deepEqual(table.iconSizes, [16, 32, 48, 64, 128, 256]);
});

// A box's labels, read out in order, say what its accessible name says.
check("each box is named by its labels' captions", () => {
    const byName = Object.fromEntries(facts.controls.map((control) => [control.name, control]));
    for (const box of facts.controls.filter((control) => control.kind === "textbox")) {
        assert.ok(box.labelledBy.length > 0, box.name);
        for (const label of box.labelledBy)
            assert.equal(byName[label]?.kind, "label", `${box.name}: ${label}`);
        assert.equal(
            box.labelledBy.map((label) => byName[label].caption).join(" "),
            box.accessibleName,
            box.name,
        );
    }
});

if (failures) {
    console.log(`${failures} failed`);
    process.exit(1);
}
