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
//       to its end, cue included, before the call returns, as the desktop window's setText does:
//       CuedWindow (events/cued_window.h), the path the tests' fake window and the differential
//       program take too.
//   calculator.load()      Form8's Load: fills the six input boxes with their start texts
//                          (18, 2, 20, 0, 22, 0); each box's Change stores its value.
//   calculator.change(box) the box's Change, then page.showCue(box, cue); call it on every
//                          `input` event outside an IME composition and on `compositionend`.
//                          The result box Text5 feeds nothing: for it change does nothing.
//   calculator.click()     Command1's Click: the total into Text5 when it is in range, then
//                          page.showCue("Text5", cue); the cue says when the total is out of range.
//   calculator.delete()    frees the calculator (embind's rule for every bound object).
//
//   core.fitTotal(total, ownPointSize, fitsAt) -> { pointSize, text, wider }
//       the total as the result box draws it (FitTotal in events/result_box_rules.h), wider where
//       even that form does not fit and is drawn narrowed; fitsAt is a JS function
//       (text, pointSize) => boolean: whether the text, drawn in the box's face at that size in
//       points, fits inside the box.
//   core.drawsFittedTotal(focused, hasSelection, selectedWhole) -> boolean
//   core.pressSelectsWholeTotal(hadFocus) -> boolean
//   core.hintForResult(cue, total, drawnWhole) -> { toolTip, description }
//       the result box's rules of events/result_box_rules.h, as they are named there.
//   core.cutEdges(textWidth, scrolledBy, room) -> { left, right }
//       the edges of a box that cut its text (CutEdgesOf in events/text_cut.h), in CSS px: the
//       text's width, how far the box is scrolled from its start, and the room it is seen in.
//   core.clickAnnouncement(cue, total) -> string
//       what a screen reader hears after a press (events/accessible_names.h): the result box's
//       name and the total, or the result box's cue alone.
//
// The window's facts that the page is built from (positions, captions, colours, the cues' words)
// are no part of the core: tools/window_facts.cpp writes them as JSON at build time.
//
// Under Node (the page generator, the tests) pass the .wasm file's bytes as
// createQuillometCore({ wasmBinary }): Emscripten 3.1.6 would fetch() it, which Node cannot do for
// a file path.
#include "events/accessible_names.h"
#include "events/cued_window.h"
#include "events/form8_events.h"
#include "events/reasons.h"
#include "events/result_box_rules.h"
#include "events/text_cut.h"
#include "events/window_texts.h"
#include "model/bar_area_model.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>

using emscripten::val;

namespace {

std::string BoxString(Box box)
{
    return std::string(BoxName(box));
}

// The window's texts and cues live in the page.
class PageBoxes final : public BoxTextStore, public CueSink
{
public:
    explicit PageBoxes(val page)
        : m_page(std::move(page))
    { }

    std::string Text(Box box) const override
    {
        return m_page.call<std::string>("text", BoxString(box));
    }

    void Store(Box box, const std::string &text) override
    {
        m_page.call<void>("setText", BoxString(box), text);
    }

    void ShowCue(Box box, ModelResult, const std::string &cue) override
    {
        m_page.call<void>("showCue", BoxString(box), cue);
    }

private:
    val m_page;
};

class Calculator
{
public:
    explicit Calculator(val page)
        : m_boxes(std::move(page))
    { }

    void load() { m_window.Load(); }

    void change(const std::string &box)
    {
        if (const std::optional<Box> named = BoxNamed(box))
            m_window.Change(*named);
    }

    void click() { m_window.Click(); }

private:
    BarAreaModel m_model;
    PageBoxes m_boxes;
    CuedWindow m_window {m_model, m_boxes, m_boxes};
};

val fitTotal(const std::string &total, double ownPointSize, val fitsAt)
{
    const FittedTotal fitted =
        FitTotal(total, ownPointSize, [&fitsAt](const std::string &text, double pointSize) {
            return fitsAt(text, pointSize).as<bool>();
        });
    val shown = val::object();
    shown.set("pointSize", fitted.pointSize);
    shown.set("text", fitted.text);
    shown.set("wider", fitted.wider);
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

val cutEdges(double textWidth, double scrolledBy, double room)
{
    const CutEdges cut = CutEdgesOf(textWidth, scrolledBy, room);
    val edges = val::object();
    edges.set("left", cut.left);
    edges.set("right", cut.right);
    return edges;
}

} // namespace

EMSCRIPTEN_BINDINGS(quillomet_core)
{
    emscripten::class_<Calculator>("Calculator")
        .constructor<val>()
        .function("load", &Calculator::load)
        .function("change", &Calculator::change)
        .function("click", &Calculator::click);
    emscripten::function("fitTotal", &fitTotal);
    emscripten::function("hintForResult", &hintForResult);
    emscripten::function("drawsFittedTotal", &DrawsFittedTotal);
    emscripten::function("pressSelectsWholeTotal", &PressSelectsWholeTotal);
    emscripten::function("cutEdges", &cutEdges);
    emscripten::function("clickAnnouncement", &ClickAnnouncement);
}
