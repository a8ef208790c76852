// Writes the window's facts as JSON, for the build's scripts that are not C++: the web page's
// generator (web/page/make_page.mjs), the page's tests (web/tests/helpers.mjs), the captions'
// contrast check (tests/check_contrast.py) and the package check (.ci/package-check.sh). Built
// natively with events/ and model/, no Qt, so that every front end and script reads the same
// table the desktop window is built from; the web build makes it with the build machine's
// compiler.
//
//   window_facts <file>     writes <file>; the build writes <build>/window-facts.json
//
// The JSON, one object:
//   title                               the window's title, "Quillomet"
//   clientWidth, clientHeight           the client area in CSS pixels (the Pixels() rule)
//   clientWidthTwips, clientHeightTwips, twipsPerPixel
//   captionFamilies                     the captions' typeface by its names, ["宋体", "SimSun"]
//   labelPointSize, buttonPointSize     the captions' sizes in points
//   smallestTotalPointSize              the type a wide total shrinks to at the least
//   colours { controlFace, selection, markBackground, markText }            "#rrggbb"
//   reasonWords { notANumber, beyondCalculation, countOutOfRange, stillInUse,
//                 totalOutOfRange, showingPrevious }          the words the reasons are made of
//   resultBox "Text5"                   the box that shows the total and feeds no value
//   firstFocus "Text1"                  the box with the focus at the start, its text selected
//   startTexts { "Text1": "18", ... }   the six input boxes' start texts, as Load fills them
//   iconSizes [16, ..., 256]            the sizes of assets/icon-<size>.png that the desktop uses
//   webIconSizes [512]                  the larger ones that only the web page's manifest lists
//   maskableIconSizes [512]             the sizes of assets/icon-maskable-<size>.png
//   controls [ { name, kind: "label" | "textbox" | "button", caption,
//                left, top, width, height,                     CSS pixels
//                leftTwips, topTwips, widthTwips, heightTwips,
//                colour: "#rrggbb" or null (the front end's default),
//                tabIndex, accessibleName,
//                labelledBy: ["Label5", "Label1"]              the labels that name a box
//                input: { row: 1..3, quantity: "diameter" | "count", startText } or null
//              }, ... ]                 in the table's order (labels lie beneath the rest)
#include "events/accessible_names.h"
#include "events/form8_events.h"
#include "events/reasons.h"
#include "events/shortened_total.h"
#include "form/boxes.h"
#include "form/control_table.h"
#include "model/float_chars.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// The sizes come from the build: the CMake lists of the same names, in the top CMakeLists.txt.
constexpr int kIconSizes[] = {QUILLOMET_ICON_SIZES};
constexpr int kWebIconSizes[] = {QUILLOMET_WEB_ICON_SIZES};
constexpr int kMaskableIconSizes[] = {QUILLOMET_MASKABLE_ICON_SIZES};

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            std::array<char, 8> escape {};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", static_cast<unsigned>(c));
            quoted += escape.data();
        } else {
            quoted += c; // UTF-8 as it is
        }
    }
    return quoted + "\"";
}

std::string Number(double value)
{
    return float_chars::ShortestFixed(value);
}

std::string Colour(Rgb rgb)
{
    std::array<char, 8> text {};
    std::snprintf(text.data(), text.size(), "#%06x", static_cast<unsigned>(rgb & 0xFFFFFFu));
    return Quoted(text.data());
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

// A space-separated list of names, as a JSON array.
std::string Names(std::string_view names)
{
    std::string array = "[";
    std::size_t start = 0;
    while (start < names.size()) {
        const std::size_t end = std::min(names.find(' ', start), names.size());
        if (end > start)
            array += (array.size() > 1 ? ", " : "") + Quoted(names.substr(start, end - start));
        start = end + 1;
    }
    return array + "]";
}

template<std::size_t N>
std::string Sizes(const int (&sizes)[N])
{
    std::string array = "[";
    for (const int size : sizes)
        array += (array.size() > 1 ? ", " : "") + std::to_string(size);
    return array + "]";
}

std::string ControlJson(const Control &control)
{
    std::string input = "null";
    if (const std::optional<Box> box = Box::Named(control.name))
        if (const std::optional<InputBox> feeds = InputFor(*box))
            input = "{ \"row\": " + std::to_string(feeds->row) + ", \"quantity\": "
                + Quoted(feeds->quantity == Quantity::Diameter ? "diameter" : "count")
                + ", \"startText\": " + Quoted(feeds->startText) + " }";
    std::ostringstream json;
    json << "    { \"name\": " << Quoted(control.name)
         << ", \"kind\": " << Quoted(KindName(control.kind))
         << ", \"caption\": " << Quoted(control.caption) << ",\n"
         << "      \"left\": " << Pixels(control.left) << ", \"top\": " << Pixels(control.top)
         << ", \"width\": " << Pixels(control.width) << ", \"height\": " << Pixels(control.height)
         << ",\n"
         << "      \"leftTwips\": " << control.left << ", \"topTwips\": " << control.top
         << ", \"widthTwips\": " << control.width << ", \"heightTwips\": " << control.height
         << ",\n"
         << "      \"colour\": " << (control.colour == 0 ? "null" : Colour(control.colour))
         << ", \"tabIndex\": " << control.tabIndex
         << ", \"accessibleName\": " << Quoted(AccessibleName(control))
         << ", \"labelledBy\": " << Names(control.labelledBy) << ",\n"
         << "      \"input\": " << input << " }";
    return json.str();
}

std::string FactsJson()
{
    std::ostringstream json;
    json << "{\n"
         << "  \"title\": " << Quoted(kWindowTitle) << ",\n"
         << "  \"clientWidth\": " << Pixels(kClientWidth)
         << ", \"clientHeight\": " << Pixels(kClientHeight) << ",\n"
         << "  \"clientWidthTwips\": " << kClientWidth
         << ", \"clientHeightTwips\": " << kClientHeight
         << ", \"twipsPerPixel\": " << kTwipsPerPixel << ",\n";
    json << "  \"captionFamilies\": [";
    for (std::size_t i = 0; i < std::size(kCaptionFamilies); ++i)
        json << (i ? ", " : "") << Quoted(kCaptionFamilies[i]);
    json << "],\n"
         << "  \"labelPointSize\": " << Number(kLabelPointSize)
         << ", \"buttonPointSize\": " << Number(kButtonPointSize)
         << ", \"smallestTotalPointSize\": " << Number(kSmallestTotalPointSize) << ",\n"
         << "  \"colours\": { \"controlFace\": " << Colour(kControlFace)
         << ", \"selection\": " << Colour(kSelection)
         << ", \"markBackground\": " << Colour(kMarkBackground)
         << ", \"markText\": " << Colour(kMarkText) << " },\n"
         << "  \"reasonWords\": {\n"
         << "    \"notANumber\": " << Quoted(kNotANumber) << ",\n"
         << "    \"beyondCalculation\": " << Quoted(kBeyondCalculation) << ",\n"
         << "    \"countOutOfRange\": " << Quoted(kCountOutOfRange) << ",\n"
         << "    \"stillInUse\": " << Quoted(kStillInUse) << ",\n"
         << "    \"totalOutOfRange\": " << Quoted(kTotalOutOfRange) << ",\n"
         << "    \"showingPrevious\": " << Quoted(kShowingPrevious) << "\n"
         << "  },\n";
    json << "  \"resultBox\": " << Quoted(kResultBox.Name())
         << ", \"firstFocus\": " << Quoted(kFirstFocus.Name()) << ",\n";
    json << "  \"startTexts\": {";
    for (std::size_t i = 0; i < std::size(kInputBoxes); ++i)
        json << (i ? ", " : " ") << Quoted(kInputBoxes[i].box.Name()) << ": "
             << Quoted(kInputBoxes[i].startText);
    json << " },\n"
         << "  \"iconSizes\": " << Sizes(kIconSizes) << ",\n"
         << "  \"webIconSizes\": " << Sizes(kWebIconSizes) << ",\n"
         << "  \"maskableIconSizes\": " << Sizes(kMaskableIconSizes) << ",\n"
         << "  \"controls\": [\n";
    for (std::size_t i = 0; i < std::size(kControls); ++i)
        json << (i ? ",\n" : "") << ControlJson(kControls[i]);
    json << "\n  ]\n}\n";
    return json.str();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::cerr << "usage: window_facts <file to write>\n";
        return 2;
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << FactsJson();
    file.close();
    if (!file) {
        std::cerr << "window_facts: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
