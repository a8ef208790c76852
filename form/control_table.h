#pragma once

#include <cstdint>

// The window's controls as data, for every front end: the desktop window and the web page are
// both built from this table. Positions and sizes in twips (1/1440 inch; 15 twips = 1 px at
// 96 dpi).
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kClientWidth = 5340;
inline constexpr int kClientHeight = 4995;

// Twips in the front end's pixels (the toolkit's or CSS's), rounded to the nearest; the toolkit
// or the browser scales those on displays of other densities.
constexpr int Pixels(int twips)
{
    return (2 * twips + kTwipsPerPixel) / (2 * kTwipsPerPixel);
}

// An opaque colour as 0xAARRGGBB, the layout of Qt's QRgb.
using Rgb = std::uint32_t;
constexpr Rgb MakeRgb(int red, int green, int blue)
{
    return 0xFF000000u | static_cast<Rgb>(red) << 16 | static_cast<Rgb>(green) << 8
        | static_cast<Rgb>(blue);
}

enum class Kind { Label, TextBox, Button };

struct Control
{
    const char *name;
    Kind kind;
    const char *caption;
    int left, top, width, height;
    Rgb colour; // 0 where the front end's default applies
    int tabIndex;
    const char *labelledBy; // the labels whose captions name a box, space-separated
};

// In the order of the form, top to bottom; the front ends lay labels beneath the rest.
// clang-format off
inline constexpr Control kControls[] = {
    { "Label5",   Kind::Label,   "第一排钢筋",   840,  240, 2175, 375, MakeRgb(0, 0, 192),     6, "" },
    { "Label6",   Kind::Label,   "第二排钢筋",  3240,  240, 2175, 375, MakeRgb(64, 0, 0),      7, "" },
    { "Label1",   Kind::Label,   "钢筋直径",     120,  840, 1815, 375, MakeRgb(64, 0, 64),     0, "" },
    { "Text1",    Kind::TextBox, "",           1440,  840,  975, 375, 0,                      1, "Label5 Label1" },
    { "Label7",   Kind::Label,   "钢筋直径",    2640,  840, 1815, 375, MakeRgb(64, 0, 0),      8, "" },
    { "Text3",    Kind::TextBox, "",           3960,  840,  975, 375, 0,                     10, "Label6 Label7" },
    { "Label2",   Kind::Label,   "钢筋根数",     120, 1440, 1815, 375, MakeRgb(64, 0, 64),     2, "" },
    { "Text2",    Kind::TextBox, "",           1440, 1440,  975, 375, 0,                      3, "Label5 Label2" },
    { "Label8",   Kind::Label,   "钢筋根数",    2640, 1440, 1215, 375, MakeRgb(64, 0, 0),      9, "" },
    { "Text4",    Kind::TextBox, "",           3960, 1440,  975, 375, 0,                     11, "Label6 Label8" },
    { "Label4",   Kind::Label,   "第三排钢筋",   960, 2160, 2175, 375, MakeRgb(0, 0, 192),    13, "" },
    { "Label9",   Kind::Label,   "钢筋直径",     120, 2640, 1215, 375, MakeRgb(64, 0, 64),    14, "" },
    { "Text6",    Kind::TextBox, "",           1440, 2640,  975, 375, 0,                     16, "Label4 Label9" },
    { "Label10",  Kind::Label,   "钢筋根数",     120, 3240, 1215, 375, MakeRgb(64, 0, 64),    15, "" },
    { "Text7",    Kind::TextBox, "",           1440, 3240,  975, 375, 0,                     17, "Label4 Label10" },
    { "Command1", Kind::Button,  "计  算",     3360, 4080, 1215, 500, 0,                      5, "" },
    { "Label3",   Kind::Label,   "最终钢筋面积",  120, 4200, 2175, 375, MakeRgb(255, 255, 0),   4, "" },
    { "Text5",    Kind::TextBox, "",           1920, 4200,  975, 375, 0,                     12, "Label3" },
};
// clang-format on

// The window's title.
inline constexpr const char *kWindowTitle = "Quillomet";

// The captions' typeface by its names, the Chinese first, as the front ends ask for it; a machine
// without it falls back to another Song face.
inline constexpr const char *kCaptionFamilies[] = {"宋体", "SimSun"};

// The captions' sizes, in points.
inline constexpr double kLabelPointSize = 14.25;
inline constexpr double kButtonPointSize = 12;

// The picture and the captions' colours are fixed, so the controls on them keep light colours
// under any desktop theme or colour scheme: a dark theme's boxes and button vanish on the
// picture's dark band. A light grey face, white boxes, black text; a selection in a light blue.
inline constexpr Rgb kControlFace = MakeRgb(239, 239, 239);
inline constexpr Rgb kSelection = MakeRgb(48, 140, 198);
// A box whose text is not used: dark text on light red, about 15:1.
inline constexpr Rgb kMarkBackground = MakeRgb(255, 224, 224);
inline constexpr Rgb kMarkText = MakeRgb(32, 32, 32);
