// The calculator's core for the web page: the model and the event procedures of the desktop
// window, bound with embind into an ES module (web/CMakeLists.txt builds quillomet_core.mjs and
// quillomet_core.wasm; `import createQuillometCore from "./quillomet_core.mjs"`, then
// `const core = await createQuillometCore()`).
//
// The API, as the page uses it; a box is named as in the control table, "Text1" ... "Text7":
//
//   new core.Calculator(page)
//       page is a JS object with the window's operations of events/window_texts.h:
//         text(box) -> string        the box's whole text
//         setText(box, text)         shows a different text in the box (raising no event)
//         showStart(box)             the caret at the text's start, scrolled there
//         showReason(box, reason)    the box's reason (tooltip, description, visible line) and
//                                    mark; an empty reason takes the mark away
//         announce(words)            says the words to screen readers, as news each time
//   calculator.load()      Form8's Load: fills the six input boxes with their start texts
//                          (18, 2, 20, 0, 22, 0), each stored by its Change.
//   calculator.change(box) the box's Change, after the user changed its text: call it on every
//                          `input` event outside an IME composition and on `compositionend`.
//                          A change of the result box makes what it shows the user's.
//   calculator.click()     Command1's Click: the total into the result box when it is in range,
//                          its reason, and the announcement.
//   calculator.delete()    frees the calculator (embind's rule for every bound object).
//
//   core.resultBox() -> "Text5"   the box that shows the total
//   core.fitTotal(total, ownPointSize, fitsAt) -> { pointSize, text, wider, whole }
//       the total as the result box draws it (FitTotal in events/result_box_rules.h): whole where
//       it is the whole total in the box's own size, wider where even the shortest form does not
//       fit and is drawn narrowed; fitsAt is a JS function
//       (text, pointSize) => boolean: whether the text, drawn in the box's face at that size in
//       points, fits inside the box.
//   core.drawsFittedTotal({ focused, hasSelection, selectedWhole, fitsWhole }) -> boolean
//   core.wholeTextSelected(length, selectionStart, selectionEnd) -> boolean
//   core.pressSelectsWholeTotal(hadFocus) -> boolean
//   core.resultToolTip(reason, total, drawnWhole) -> string
//       the result box's rules of events/result_box_rules.h, as they are named there.
//   core.cutEdges(textWidth, scrolledBy, room) -> { left, right }
//       the edges of a box that cut its text (CutEdgesOf in events/text_cut.h), in CSS px: the
//       text's width, how far the box is scrolled from its start, and the room it is seen in.
//
// The window's facts that the page is built from (positions, captions, colours, the reasons' words)
// are no part of the core: tools/window_facts.cpp writes them as JSON at build time.
//
// Under Node (the page generator, the tests) pass the .wasm file's bytes as
// createQuillometCore({ wasmBinary }): Emscripten 3.1.6 would fetch() it, which Node cannot do for
// a file path.
#include "events/form8_events.h"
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

// The window is the page: its boxes, their reasons and the announcer.
class PageWindow final : public WindowTexts
{
public:
    explicit PageWindow(val page)
        : m_page(std::move(page))
    { }

    std::string Text(Box box) const override
    {
        return m_page.call<std::string>("text", std::string(box.Name()));
    }

    void SetText(Box box, const std::string &text) override
    {
        m_page.call<void>("setText", std::string(box.Name()), text);
    }

    void ShowStart(Box box) override { m_page.call<void>("showStart", std::string(box.Name())); }

    void ShowReason(Box box, const std::string &reason) override
    {
        m_page.call<void>("showReason", std::string(box.Name()), reason);
    }

    void Announce(const std::string &words) override { m_page.call<void>("announce", words); }

private:
    val m_page;
};

class Calculator
{
public:
    explicit Calculator(val page)
        : m_window(std::move(page))
    { }

    void load() { m_events.Load(); }

    void change(const std::string &box)
    {
        if (const std::optional<Box> named = Box::Named(box))
            m_events.Change(*named);
    }

    void click() { m_events.Click(); }

private:
    BarAreaModel m_model;
    PageWindow m_window;
    Form8Events m_events {m_model, m_window};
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
    shown.set("whole", fitted.whole);
    return shown;
}

bool drawsFittedTotal(val box)
{
    return DrawsFittedTotal({box["focused"].as<bool>(), box["hasSelection"].as<bool>(),
        box["selectedWhole"].as<bool>(), box["fitsWhole"].as<bool>()});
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
    emscripten::function(
        "resultBox", +[] { return std::string(kResultBox.Name()); });
    emscripten::function("fitTotal", &fitTotal);
    emscripten::function("drawsFittedTotal", &drawsFittedTotal);
    emscripten::function("wholeTextSelected", &WholeTextSelected);
    emscripten::function("pressSelectsWholeTotal", &PressSelectsWholeTotal);
    emscripten::function("resultToolTip", &ResultToolTip);
    emscripten::function("cutEdges", &cutEdges);
}
