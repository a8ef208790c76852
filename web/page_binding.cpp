// The calculator's core for the web page: the model and the event procedures of the desktop
// window, bound with embind into an ES module (web/CMakeLists.txt builds quillomet_core.mjs and
// quillomet_core.wasm; `import createQuillometCore from "./quillomet_core.mjs"`, then
// `const core = await createQuillometCore()`).
//
// The API, as the page uses it; a box is named as in the control table, "Text1" ... "Text7":
//
//   new core.Calculator(page)
//       page is a JS object with
//         text(box) -> string        the box's whole text
//         setText(box, text)         shows a text in the box (raising no event of its own)
//         showCue(box, cue)          the box's cue (tooltip, accessible description and mark);
//                                    an empty cue clears the mark
//       A text the core sets in a box (at load, and the total at a click) goes through
//       page.setText only when it differs from page.text(box), and that box's Change then runs
//       to its end, cue included, before the call returns, as the desktop window's setText does.
//   calculator.load()      Form8's Load: fills the six input boxes with their start texts
//                          (18, 2, 20, 0, 22, 0); each box's Change stores its value.
//   calculator.change(box) the box's Change, then page.showCue(box, cue); call it on every
//                          `input` event outside an IME composition and on `compositionend`.
//                          The result box Text5 feeds nothing: for it change does nothing.
//   calculator.click()     Command1's Click: the total into Text5 when it is in range, then
//                          page.showCue("Text5", cue); the cue says when the total is out of range.
//   calculator.delete()    frees the calculator (embind's rule for every bound object).
//
//   core.shortenedTotal(total, fits) -> string
//       the longest form of a total that fits the result box; fits is a JS function
//       (text) => boolean that says whether a text, drawn as the box draws it, fits inside it.
//
//   core.fitTotal(total, ownPointSize, fitsAt) -> { pointSize, text }
//       the total as the result box draws it (FitTotal in events/result_box_rules.h); fitsAt is a
//       JS function (text, pointSize) => boolean: whether the text, drawn in the box's face at
//       that size in points, fits inside the box.
//   core.drawsFittedTotal(focused, hasSelection, selectedWhole) -> boolean
//   core.pressSelectsWholeTotal(hadFocus) -> boolean
//   core.hintForResult(cue, total, drawnWhole) -> { toolTip, description }
//       the result box's rules of events/result_box_rules.h, as they are named there.
//
//   core.controlTable() -> object, everything the page generator needs of the window:
//       { clientWidth, clientHeight,               CSS pixels (the Pixels() rule of the table)
//         clientWidthTwips, clientHeightTwips, twipsPerPixel,
//         title: "Quillomet",                      the window's title
//         captionFamilies: ["宋体", "SimSun"],      the captions' typeface, by its names
//         labelPointSize, buttonPointSize,         the captions' size in points
//         smallestTotalPointSize,                  the type a wide total shrinks to at the least
//         colours: { controlFace, selection, markBackground, markText },   "#rrggbb"
//         cueWords: { notANumber, beyondCalculation, countOutOfRange, stillInUse,
//                     totalOutOfRange, showingPrevious },   the words the cues are made of
//         startTexts: { Text1: "18", ... },        the six input boxes' start texts
//         controls: [ { name, kind: "label" | "textbox" | "button", caption,
//                       left, top, width, height,                      CSS pixels
//                       leftTwips, topTwips, widthTwips, heightTwips,
//                       colour: "#rrggbb" or null (the page's default), tabIndex, accessibleName,
//                       input: { row: 1..3, quantity: "diameter" | "count", startText } or null
//                     }, ... ] }               in the table's order (labels lie beneath the rest)
//
// Under Node (the page generator, the tests) pass the .wasm file's bytes as
// createQuillometCore({ wasmBinary }): Emscripten 3.1.6 would fetch() it, which Node cannot do for
// a file path.
#include "events/control_table.h"
#include "events/form8_events.h"
#include "events/input_cues.h"
#include "events/result_box_rules.h"
#include "events/shortened_total.h"
#include "events/window_texts.h"
#include "model/bar_area_model.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

using emscripten::val;

namespace {

std::string BoxString(Box box)
{
    return std::string(BoxName(box));
}

// The window's texts live in the page.
class PageTexts final : public WindowTexts
{
public:
    PageTexts(val page, BarAreaModel &model)
        : m_page(std::move(page))
        , m_model(model)
        , m_events(model, *this)
    { }

    std::string Text(Box box) const override
    {
        return m_page.call<std::string>("text", BoxString(box));
    }

    void SetText(Box box, const std::string &text) override
    {
        if (text == Text(box))
            return;
        m_page.call<void>("setText", BoxString(box), text);
        Change(box);
    }

    // The box's Change to its end: the value stored, then the cue shown.
    void Change(Box box)
    {
        if (!InputFor(box))
            return;
        const ModelResult result = m_events.Change(box);
        m_page.call<void>("showCue", BoxString(box), ChangeCue(box, result, *this, m_model));
    }

    void Click()
    {
        const ModelResult result = m_events.Command1Click();
        m_page.call<void>("showCue", BoxString(Box::Text5), ClickCue(result, *this, m_model));
    }

    void Load() { m_events.Load(); }

private:
    val m_page;
    BarAreaModel &m_model;
    Form8Events m_events;
};

class Calculator
{
public:
    explicit Calculator(val page)
        : m_texts(std::move(page), m_model)
    { }

    void load() { m_texts.Load(); }

    void change(const std::string &box)
    {
        if (const std::optional<Box> named = BoxNamed(box))
            m_texts.Change(*named);
    }

    void click() { m_texts.Click(); }

private:
    BarAreaModel m_model;
    PageTexts m_texts;
};

std::string shortenedTotal(const std::string &total, val fits)
{
    return ShortenedTotal(
        total, [&fits](const std::string &text) { return fits(text).as<bool>(); });
}

val fitTotal(const std::string &total, double ownPointSize, val fitsAt)
{
    const FittedTotal fitted =
        FitTotal(total, ownPointSize, [&fitsAt](const std::string &text, double pointSize) {
            return fitsAt(text, pointSize).as<bool>();
        });
    val shown = val::object();
    shown.set("pointSize", fitted.pointSize);
    shown.set("text", fitted.text);
    return shown;
}

val hintForResult(const std::string &cue, const std::string &total, bool drawnWhole)
{
    const ResultHint hint = HintForResult(cue, total, drawnWhole);
    val said = val::object();
    said.set("toolTip", hint.toolTip);
    said.set("description", hint.description);
    return said;
}

val Colour(Rgb rgb)
{
    std::array<char, 8> text {};
    std::snprintf(text.data(), text.size(), "#%06x", static_cast<unsigned>(rgb & 0xFFFFFFu));
    return val(std::string(text.data()));
}

const char *KindName(Kind kind)
{
    switch (kind) {
    case Kind::Label:
        return "label";
    case Kind::TextBox:
        return "textbox";
    case Kind::Button:
        return "button";
    }
    return "";
}

val controlTable()
{
    val table = val::object();
    table.set("clientWidth", Pixels(kClientWidth));
    table.set("clientHeight", Pixels(kClientHeight));
    table.set("clientWidthTwips", kClientWidth);
    table.set("clientHeightTwips", kClientHeight);
    table.set("twipsPerPixel", kTwipsPerPixel);
    table.set("title", std::string(kWindowTitle));
    val families = val::array();
    for (const char *family : kCaptionFamilies)
        families.call<void>("push", std::string(family));
    table.set("captionFamilies", families);
    table.set("labelPointSize", kLabelPointSize);
    table.set("buttonPointSize", kButtonPointSize);
    table.set("smallestTotalPointSize", kSmallestTotalPointSize);

    val colours = val::object();
    colours.set("controlFace", Colour(kControlFace));
    colours.set("selection", Colour(kSelection));
    colours.set("markBackground", Colour(kMarkBackground));
    colours.set("markText", Colour(kMarkText));
    table.set("colours", colours);

    val cueWords = val::object();
    cueWords.set("notANumber", std::string(kNotANumber));
    cueWords.set("beyondCalculation", std::string(kBeyondCalculation));
    cueWords.set("countOutOfRange", std::string(kCountOutOfRange));
    cueWords.set("stillInUse", std::string(kStillInUse));
    cueWords.set("totalOutOfRange", std::string(kTotalOutOfRange));
    cueWords.set("showingPrevious", std::string(kShowingPrevious));
    table.set("cueWords", cueWords);

    val startTexts = val::object();
    for (const InputBox &input : kInputBoxes)
        startTexts.set(BoxString(input.box), std::string(input.startText));
    table.set("startTexts", startTexts);

    val controls = val::array();
    for (const Control &control : kControls) {
        val entry = val::object();
        entry.set("name", std::string(control.name));
        entry.set("kind", std::string(KindName(control.kind)));
        entry.set("caption", std::string(control.caption));
        entry.set("left", Pixels(control.left));
        entry.set("top", Pixels(control.top));
        entry.set("width", Pixels(control.width));
        entry.set("height", Pixels(control.height));
        entry.set("leftTwips", control.left);
        entry.set("topTwips", control.top);
        entry.set("widthTwips", control.width);
        entry.set("heightTwips", control.height);
        entry.set("colour", control.colour == 0 ? val::null() : Colour(control.colour));
        entry.set("tabIndex", control.tabIndex);
        entry.set("accessibleName", std::string(control.accessibleName));
        val input = val::null();
        if (const std::optional<Box> box = BoxNamed(control.name))
            if (const std::optional<InputBox> feeds = InputFor(*box)) {
                input = val::object();
                input.set("row", feeds->row);
                input.set("quantity",
                    std::string(feeds->quantity == Quantity::Diameter ? "diameter" : "count"));
                input.set("startText", std::string(feeds->startText));
            }
        entry.set("input", input);
        controls.call<void>("push", entry);
    }
    table.set("controls", controls);
    return table;
}

} // namespace

EMSCRIPTEN_BINDINGS(quillomet_core)
{
    emscripten::class_<Calculator>("Calculator")
        .constructor<val>()
        .function("load", &Calculator::load)
        .function("change", &Calculator::change)
        .function("click", &Calculator::click);
    emscripten::function("shortenedTotal", &shortenedTotal);
    emscripten::function("fitTotal", &fitTotal);
    emscripten::function("hintForResult", &hintForResult);
    emscripten::function("drawsFittedTotal", &DrawsFittedTotal);
    emscripten::function("pressSelectsWholeTotal", &PressSelectsWholeTotal);
    emscripten::function("controlTable", &controlTable);
}
