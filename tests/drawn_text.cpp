#include "tests/drawn_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QTextOption>
#include <QWidget>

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
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb ink = drawn.pixel(x, y);
                const QRgb paper = empty.pixel(x, y);
                m_ink.push_back(Contrast(ink, paper) >= 2);
                const double darkness =
                    (qGray(paper) - qGray(ink)) / std::max(1.0, qGray(paper) * 1.0);
                m_darkness.push_back(float(std::clamp(darkness, 0.0, 1.0)));
            }
        }
        m_baseline = -1;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (At(x, y))
                    m_baseline = y;
    }

    bool At(int x, int y) const { return m_ink[Index(x, y)]; }
    // How much of the pixel the glyph covers, from its antialiased shade: 0 to 1.
    float Darkness(int x, int y) const { return m_darkness[Index(x, y)]; }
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
    std::size_t Index(int x, int y) const
    {
        return std::size_t(y) * std::size_t(m_width) + std::size_t(x);
    }

    int m_width;
    int m_height;
    int m_baseline;
    std::vector<bool> m_ink;
    std::vector<float> m_darkness;
};

// A glyph: the ink of some columns, cropped, with its place above the baseline.
struct Glyph
{
    int width = 0;
    int height = 0;
    int bottom = 0; // rows between the glyph's lowest ink and the baseline
    std::vector<float> ink; // the darkness of each pixel, row by row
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
            glyph.ink.push_back(mask.Darkness(x, y));
    return glyph;
}

// How unlike two glyphs are: the shade that differs, against the shade of both, with their
// bottom left corners laid together, give or take a pixel each way, as a glyph may fall a
// fraction of a pixel off; 1 for glyphs of another size or height above the baseline.
double Unlikeness(const Glyph &a, const Glyph &b)
{
    if (a.ink.empty() || b.ink.empty() || std::abs(a.width - b.width) > 1
        || std::abs(a.height - b.height) > 1 || std::abs(a.bottom - b.bottom) > 1)
        return 1;
    const auto at = [](const Glyph &g, int x, int y) { // y counts up from the glyph's bottom
        const bool inside = x >= 0 && x < g.width && y >= 0 && y < g.height;
        return inside ? g.ink[std::size_t(g.height - 1 - y) * std::size_t(g.width) + std::size_t(x)]
                      : 0.0f;
    };
    const int width = std::max(a.width, b.width) + 1;
    const int height = std::max(a.height, b.height) + 1;
    double least = 1;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            double differing = 0;
            double shade = 0;
            for (int y = -1; y < height; ++y) {
                for (int x = -1; x < width; ++x) {
                    const float first = at(a, x, y);
                    const float second = at(b, x + dx, y + dy);
                    differing += std::abs(first - second);
                    shade += first + second;
                }
            }
            least = std::min(least, differing / std::max(shade, 1e-9));
        }
    }
    return least;
}

// The characters of a number, and the ellipsis, whose first dot reads as a point: three of them
// in a row are the ellipsis again.
const QString kAlphabet = QStringLiteral("0123456789.-+E\u2026");

// A line of text drawn as a widget draws it, so that grabbing it goes the way that grabbing the
// box went: the same density and the same rendering of glyphs.
class TextSheet : public QWidget
{
public:
    TextSheet(const QFont &font, QSize size, const QString &text, QPointF offset = {})
        : m_text(text)
        , m_offset(offset)
    {
        setFont(font);
        resize(size);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        QTextOption leftToRight(Qt::AlignCenter);
        leftToRight.setTextDirection(Qt::LeftToRight);
        painter.drawText(QRectF(rect()).translated(m_offset), m_text, leftToRight);
    }

private:
    QString m_text;
    QPointF m_offset;
};

struct Template
{
    QChar character;
    Glyph glyph;
};

// Each character of a number drawn alone, followed by a 0 that sets the baseline, at each quarter
// of a pixel across and half a pixel down, as antialiasing shades a glyph by where it falls.
std::vector<Template> Templates(const QFont &font, qreal devicePixelRatio)
{
    const QSize size(QFontMetrics(font).height() * 4, QFontMetrics(font).height() * 2);
    std::vector<Template> templates;
    const QImage white = TextSheet(font, size, QString()).grab().toImage();
    for (const QChar character : kAlphabet) {
        for (const qreal across : {0.0, 0.25, 0.5, 0.75}) {
            for (const qreal down : {0.0, 0.5}) {
                const QPointF offset = QPointF(across, down) / devicePixelRatio;
                const QImage sheet =
                    TextSheet(font, size, QString(character) + QStringLiteral("  0"), offset)
                        .grab()
                        .toImage();
                const InkMask mask(sheet, white, sheet.rect());
                int left = 0;
                while (left < mask.Width() && !mask.ColumnInked(left))
                    ++left;
                int right = left;
                while (right + 1 < mask.Width() && mask.ColumnInked(right + 1))
                    ++right;
                if (left < mask.Width())
                    templates.push_back(
                        {character == QChar(0x2026) ? u'.' : character, Crop(mask, left, right)});
            }
        }
    }
    return templates;
}

struct Reading
{
    QString text;
    double unlikeness = 0;
};

// The likeliest characters for a run of inked columns, left to right: one glyph where it reads as
// one. Glyphs of a small or narrow face touch, so another run is cut where the glyphs read best:
// each glyph costs its unlikeness for each of its columns, and more for being one, so that a
// glyph is not read as slivers of narrower ones. Neighbours may share a column of their
// antialiased edges.
Reading ReadRun(const InkMask &mask, int left, int right, const std::vector<Template> &templates)
{
    const auto nearestOf = [&templates](const Glyph &glyph) {
        Reading nearest {QStringLiteral("?"), 1};
        for (const Template &known : templates)
            if (const double unlikeness = Unlikeness(glyph, known.glyph);
                unlikeness < nearest.unlikeness)
                nearest = {QString(known.character), unlikeness};
        return nearest;
    };
    if (const Reading whole = nearestOf(Crop(mask, left, right)); whole.unlikeness < 0.35)
        return whole;
    int widest = 0;
    for (const Template &known : templates)
        widest = std::max(widest, known.glyph.width);
    constexpr double kGlyphCost = 1.5; // as much as one and a half columns read wrong
    const int width = right - left + 1;
    // best[i]: the reading of the run's first i columns.
    std::vector<Reading> best(std::size_t(width + 1), Reading {QString(), 1e9});
    best[0] = {QString(), 0};
    for (int end = 1; end <= width; ++end) {
        for (int start = std::max(0, end - widest - 1); start < end; ++start) {
            for (const int shared : {0, 1}) {
                const int from = start - shared;
                if (from < 0 || best[std::size_t(start)].unlikeness >= 1e9)
                    continue;
                const Reading nearest = nearestOf(Crop(mask, left + from, left + end - 1));
                const double cost = best[std::size_t(start)].unlikeness
                    + nearest.unlikeness * (end - start) + kGlyphCost;
                if (cost < best[std::size_t(end)].unlikeness)
                    best[std::size_t(end)] = {best[std::size_t(start)].text + nearest.text, cost};
            }
        }
    }
    Reading read = best[std::size_t(width)];
    read.unlikeness = std::min(1.0, read.unlikeness / width);
    return read;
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
    // The face the box's font resolves to, by name: a painter on an image of another density may
    // otherwise resolve the same request to another face.
    font.setFamily(QFontInfo(font).family());
    Reading best {QString(), std::numeric_limits<double>::max()};
    // Drawing the characters is most of the work, and the same for every box of a test.
    static std::map<QString, std::vector<Template>> drawnBefore;
    for (double size = font.pointSizeF(); size >= 6.75; size -= 0.25) {
        font.setPointSizeF(size);
        const QString key = font.key() + QString::number(drawn.devicePixelRatio());
        if (!drawnBefore.contains(key))
            drawnBefore[key] = Templates(font, drawn.devicePixelRatio());
        const std::vector<Template> &templates = drawnBefore[key];
        Reading read;
        for (int x = 0; x < mask.Width();) {
            if (!mask.ColumnInked(x)) {
                ++x;
                continue;
            }
            int right = x;
            while (right + 1 < mask.Width() && mask.ColumnInked(right + 1))
                ++right;
            const Reading run = ReadRun(mask, x, right, templates);
            read.text += run.text;
            read.unlikeness += run.unlikeness * (right - x + 1);
            x = right + 1;
        }
        if (read.unlikeness < best.unlikeness)
            best = read;
    }
    best.text.replace(QStringLiteral("..."), QString(QChar(0x2026)));
    return best.text;
}

QImage Unhighlighted(const QImage &drawn, const QPalette &palette, QPalette::ColorGroup group)
{
    const QColor highlight = palette.color(group, QPalette::Highlight);
    const QColor lit = palette.color(group, QPalette::HighlightedText);
    const QColor base = palette.color(group, QPalette::Base);
    const QColor text = palette.color(group, QPalette::Text);
    // The highlight is one rectangle filled without antialiasing, the glyphs drawn over it.
    int left = drawn.width(), right = -1, top = drawn.height(), bottom = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y).rgb() == highlight.rgb()) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QImage plain = drawn.convertToFormat(QImage::Format_RGB32);
    plain.setDevicePixelRatio(drawn.devicePixelRatio());
    const double along[] = {lit.redF() - highlight.redF(), lit.greenF() - highlight.greenF(),
        lit.blueF() - highlight.blueF()};
    const double length = along[0] * along[0] + along[1] * along[1] + along[2] * along[2];
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const QColor shade = drawn.pixelColor(x, y);
            const double t = std::clamp(((shade.redF() - highlight.redF()) * along[0]
                                            + (shade.greenF() - highlight.greenF()) * along[1]
                                            + (shade.blueF() - highlight.blueF()) * along[2])
                    / length,
                0.0, 1.0);
            const auto mix = [t](double paper, double ink) { return paper + (ink - paper) * t; };
            plain.setPixelColor(x, y,
                QColor::fromRgbF(float(mix(base.redF(), text.redF())),
                    float(mix(base.greenF(), text.greenF())),
                    float(mix(base.blueF(), text.blueF()))));
        }
    }
    return plain;
}

QImage DrawnEmpty(QLineEdit *box)
{
    box->clear();
    // A read-only box draws no caret, and otherwise as before.
    const bool readOnly = box->isReadOnly();
    box->setReadOnly(true);
    const QImage empty = box->grab().toImage();
    box->setReadOnly(readOnly);
    return empty;
}
