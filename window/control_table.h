#pragma once

#include <QRect>
#include <QRgb>
#include <QSize>

// Positions and sizes in twips (1/1440 inch; 15 twips = 1 px at 96 dpi).
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kClientWidth = 5340;
inline constexpr int kClientHeight = 4995;

// Twips in the toolkit's pixels, rounded to the nearest; Qt scales those on displays of other dpi.
constexpr int Pixels(int twips)
{
    return (2 * twips + kTwipsPerPixel) / (2 * kTwipsPerPixel);
}

constexpr QSize ClientSize()
{
    return {Pixels(kClientWidth), Pixels(kClientHeight)};
}

enum class Kind { Label, TextBox, Button };

struct Control
{
    const char *name;
    Kind kind;
    const char *caption;
    int left, top, width, height;
    QRgb colour; // 0 where the toolkit's default applies
    int tabIndex;
    const char *accessibleName; // what a screen reader says for a box or the button
};

// In the order of the form, top to bottom; the window lays labels beneath the rest.
// clang-format off
inline constexpr Control kControls[] = {
    { "Label5",   Kind::Label,   "第一排钢筋",   840,  240, 2175, 375, qRgb(0, 0, 192),     6, "" },
    { "Label6",   Kind::Label,   "第二排钢筋",  3240,  240, 2175, 375, qRgb(64, 0, 0),      7, "" },
    { "Label1",   Kind::Label,   "钢筋直径",     120,  840, 1815, 375, qRgb(64, 0, 64),     0, "" },
    { "Text1",    Kind::TextBox, "",           1440,  840,  975, 375, 0,                   1, "第一排钢筋 钢筋直径" },
    { "Label7",   Kind::Label,   "钢筋直径",    2640,  840, 1815, 375, qRgb(64, 0, 0),      8, "" },
    { "Text3",    Kind::TextBox, "",           3960,  840,  975, 375, 0,                  10, "第二排钢筋 钢筋直径" },
    { "Label2",   Kind::Label,   "钢筋根数",     120, 1440, 1815, 375, qRgb(64, 0, 64),     2, "" },
    { "Text2",    Kind::TextBox, "",           1440, 1440,  975, 375, 0,                   3, "第一排钢筋 钢筋根数" },
    { "Label8",   Kind::Label,   "钢筋根数",    2640, 1440, 1215, 375, qRgb(64, 0, 0),      9, "" },
    { "Text4",    Kind::TextBox, "",           3960, 1440,  975, 375, 0,                  11, "第二排钢筋 钢筋根数" },
    { "Label4",   Kind::Label,   "第三排钢筋",   960, 2160, 2175, 375, qRgb(0, 0, 192),    13, "" },
    { "Label9",   Kind::Label,   "钢筋直径",     120, 2640, 1215, 375, qRgb(64, 0, 64),    14, "" },
    { "Text6",    Kind::TextBox, "",           1440, 2640,  975, 375, 0,                  16, "第三排钢筋 钢筋直径" },
    { "Label10",  Kind::Label,   "钢筋根数",     120, 3240, 1215, 375, qRgb(64, 0, 64),    15, "" },
    { "Text7",    Kind::TextBox, "",           1440, 3240,  975, 375, 0,                  17, "第三排钢筋 钢筋根数" },
    { "Command1", Kind::Button,  "计  算",     3360, 4080, 1215, 500, 0,                   5, "计算" },
    { "Label3",   Kind::Label,   "最终钢筋面积",  120, 4200, 2175, 375, qRgb(255, 255, 0),   4, "" },
    { "Text5",    Kind::TextBox, "",           1920, 4200,  975, 375, 0,                  12, "最终钢筋面积" },
};
// clang-format on

constexpr QRect PixelRect(const Control &control)
{
    return {
        Pixels(control.left), Pixels(control.top), Pixels(control.width), Pixels(control.height)};
}

inline constexpr double kLabelPointSize = 14.25;
inline constexpr double kButtonPointSize = 12;
