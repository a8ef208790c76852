#include "tests/drawn_text.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

double Luminance(QRgb rgb)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

// The ink of an area as a mask: where the drawn image stands out from the empty one. The faint
// edges of antialiased glyphs are left out, so that neighbours rarely touch.
class InkMask
{
public:
    InkMask(const QImage &drawn, const QImage &empty, const QRect &area)
        : m_width(area.width())
        , m_height(area.height())
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                m_ink.push_back(Contrast(drawn.pixel(x, y), empty.pixel(x, y)) >= 2);
        m_baseline = -1;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (At(x, y))
                    m_baseline = y;
    }

    bool At(int x, int y) const { return m_ink[std::size_t(y * m_width + x)]; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Baseline() const { return m_baseline; } // the lowest inked row; -1 without ink
    bool ColumnInked(int x) const
    {
        for (int y = 0; y < m_height; ++y)
            if (At(x, y))
                return true;
        return false;
    }

private:
    int m_width;
    int m_height;
    int m_baseline;
    std::vector<bool> m_ink;
};

// A glyph: the ink of some columns, cropped, with its place above the baseline.
struct Glyph
{
    int width = 0;
    int height = 0;
    int bottom = 0; // rows between the glyph's lowest ink and the baseline
    std::vector<bool> ink;
};

Glyph Crop(const InkMask &mask, int left, int right)
{
    int top = mask.Height();
    int bottom = -1;
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = left; x <= right; ++x)
            if (mask.At(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Glyph glyph;
    if (bottom < 0)
        return glyph;
    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    glyph.bottom = mask.Baseline() - bottom;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            glyph.ink.push_back(mask.At(x, y));
    return glyph;
}

// How unlike two glyphs are: the share of pixels that differ with their left and bottom edges
// laid together; 1 for glyphs of another size or height above the baseline.
double Unlikeness(const Glyph &a, const Glyph &b)
{
    if (a.ink.empty() || b.ink.empty() || std::abs(a.width - b.width) > 1
        || std::abs(a.height - b.height) > 1 || std::abs(a.bottom - b.bottom) > 1)
        return 1;
    const int width = std::max(a.width, b.width);
    const int height = std::max(a.height, b.height);
    const auto at = [height](const Glyph &g, int x, int y) {
        const int row = y - (height - g.height);
        return x < g.width && row >= 0 && g.ink[std::size_t(row * g.width + x)];
    };
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differing += at(a, x, y) != at(b, x, y);
    return double(differing) / (width * height);
}

const QString kAlphabet = QStringLiteral("0123456789.-+E");

// Each character of a number drawn alone, followed by a 0 that sets the baseline.
std::vector<Glyph> Templates(const QFont &font, QSize size)
{
    std::vector<Glyph> templates;
    QImage white(size, QImage::Format_RGB32);
    white.fill(Qt::white);
    for (const QChar character : kAlphabet) {
        QImage sheet = white;
        QPainter painter(&sheet);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(sheet.rect(), Qt::AlignCenter, QString(character) + QStringLiteral("  0"));
        painter.end();
        const InkMask mask(sheet, white, sheet.rect());
        int left = 0;
        while (left < mask.Width() && !mask.ColumnInked(left))
            ++left;
        int right = left;
        while (right + 1 < mask.Width() && mask.ColumnInked(right + 1))
            ++right;
        templates.push_back(left < mask.Width() ? Crop(mask, left, right) : Glyph {});
    }
    return templates;
}

struct Reading
{
    QString text;
    double unlikeness = 0;
};

// The likeliest characters for the inked columns from left to right: as one glyph, or as a glyph
// that touches the next one, split where the two together match best.
Reading ReadRun(const InkMask &mask, int left, int right, const std::vector<Glyph> &templates,
    std::map<std::pair<int, int>, Reading> &known)
{
    if (const auto found = known.find({left, right}); found != known.end())
        return found->second;
    Reading best {QStringLiteral("?"), 1.0};
    const Glyph whole = Crop(mask, left, right);
    for (qsizetype i = 0; i < kAlphabet.size(); ++i) {
        const double unlikeness = Unlikeness(whole, templates[std::size_t(i)]);
        if (unlikeness < best.unlikeness)
            best = {QString(kAlphabet[i]), unlikeness};
    }
    if (best.unlikeness > 0.15) {
        for (int split = left + 1; split < right; ++split) {
            const Reading first = ReadRun(mask, left, split - 1, templates, known);
            const Reading rest = ReadRun(mask, split, right, templates, known);
            const double unlikeness = std::max(first.unlikeness, rest.unlikeness);
            if (unlikeness < best.unlikeness)
                best = {first.text + rest.text, unlikeness};
        }
    }
    known[{left, right}] = best;
    return best;
}

} // namespace

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

InkColumns FindInk(const QImage &drawn, const QImage &empty, const QRect &area)
{
    InkColumns ink {area.right() + 1, area.left() - 1};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Contrast(drawn.pixel(x, y), empty.pixel(x, y)) >= 1.5) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    if (ink.right < ink.left)
        return {};
    return ink;
}

QString ReadDrawnNumber(const QImage &drawn, const QImage &empty, const QRect &area, QFont font)
{
    const InkMask mask(drawn, empty, area);
    if (mask.Baseline() < 0)
        return {};
    Reading best {QString(), std::numeric_limits<double>::max()};
    for (double size = font.pointSizeF(); size >= 6.75; size -= 0.25) {
        font.setPointSizeF(size);
        const std::vector<Glyph> templates = Templates(font, area.size() * 2);
        Reading read;
        for (int x = 0; x < mask.Width();) {
            if (!mask.ColumnInked(x)) {
                ++x;
                continue;
            }
            int right = x;
            while (right + 1 < mask.Width() && mask.ColumnInked(right + 1))
                ++right;
            std::map<std::pair<int, int>, Reading> known;
            const Reading run = ReadRun(mask, x, right, templates, known);
            read.text += run.text;
            read.unlikeness += run.unlikeness;
            x = right + 1;
        }
        if (read.unlikeness < best.unlikeness)
            best = read;
    }
    best.text.replace(QStringLiteral("..."), QString(QChar(0x2026)));
    return best.text;
}
