#include "tests/form8_fixture.h"

#include "tests/drawn_text.h"

#include <QInputMethodEvent>
#include <QStyleOptionFrame>

#include <cmath>
#include <vector>

QRect InsideFrame(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    return box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
}

namespace {

// Whether a box, drawn, shows the sign of a cut at one edge of the inside of its frame: a small
// triangle about the middle of the line, pointing past the edge, with nothing else about it. From
// the edge inward: a bare column; four columns whose ink is one run each about the middle, each
// as tall as the one before or taller (the first may be too thin to show), the last five pixels
// at least; a bare column again.
bool ShowsCutSign(const QImage &drawn, const QImage &empty, const QRect &inside, bool leftEdge)
{
    const auto inkRows = [&](int fromEdge) {
        const int x = leftEdge ? inside.left() + fromEdge : inside.right() - fromEdge;
        std::vector<int> rows;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (Contrast(drawn.pixel(x, y), empty.pixel(x, y)) >= 1.5)
                rows.push_back(y);
        return rows;
    };
    if (!inkRows(0).empty() || !inkRows(5).empty())
        return false;
    const double middle = inside.top() + inside.height() / 2.0;
    int tallest = 0;
    for (int fromEdge = 1; fromEdge <= 4; ++fromEdge) {
        const std::vector<int> rows = inkRows(fromEdge);
        if (rows.empty() && fromEdge == 1)
            continue;
        if (rows.empty())
            return false;
        const int run = rows.back() - rows.front() + 1;
        const double centre = (rows.front() + rows.back() + 1) / 2.0;
        if (run != int(rows.size()) || std::abs(centre - middle) > 1.5 || run < tallest)
            return false;
        tallest = run;
    }
    return tallest >= 5;
}

} // namespace

QString EdgesSigned(const QImage &drawn, const QImage &empty, const QRect &inside)
{
    const bool left = ShowsCutSign(drawn, empty, inside, true);
    const bool right = ShowsCutSign(drawn, empty, inside, false);
    return left && right ? QStringLiteral("both")
        : left           ? QStringLiteral("left")
        : right          ? QStringLiteral("right")
                         : QStringLiteral("none");
}

void Compose(QLineEdit *box, const QString &preedit, const QString &commit)
{
    const QList<QInputMethodEvent::Attribute> cursor {
        {QInputMethodEvent::Cursor, int(preedit.size()), 1, {}}};
    QInputMethodEvent event(preedit, cursor);
    if (!commit.isEmpty())
        event.setCommitString(commit);
    QApplication::sendEvent(box, &event);
}

QLineEdit *Form8Fixture::ShowTotalOf(const QString &diameter, const QString &count, int pointSize)
{
    QLineEdit *result = Box("Text5");
    if (pointSize) {
        QFont font = result->font();
        font.setPointSize(pointSize);
        result->setFont(font);
    }
    Box("Text1")->setText(diameter);
    Box("Text2")->setText(count);
    QTest::mouseClick(Button(), Qt::LeftButton);
    return result;
}

void Form8Fixture::init()
{
    m_window = std::make_unique<Form8>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void Form8Fixture::cleanup()
{
    m_window.reset();
}
