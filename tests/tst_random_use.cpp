// Long random use of the real window, checked against the reference calculator of the tests and
// the fuzzers (tests/reference/), which is written apart from model/: the two must be wrong in the
// same way to agree on a wrong total.
//
// A failure names the seed and the step; QUILLOMET_SEED=<seed> replays the same run.
#include "tests/reference/reference_number.h"
#include "tests/reference/reference_total.h"
#include "window/form8.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>

namespace {

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr int kSteps = 10'000;

// The six input boxes, with the row and the quantity each feeds.
struct InputBoxName
{
    const char *name;
    int row;
    bool isCount;
};
constexpr std::array kInputNames = {
    InputBoxName {"Text1", 0, false},
    InputBoxName {"Text2", 0, true},
    InputBoxName {"Text3", 1, false},
    InputBoxName {"Text4", 1, true},
    InputBoxName {"Text6", 2, false},
    InputBoxName {"Text7", 2, true},
};

// What one user action is: a key on the keyboard, a character the input method commits, a paste
// of the given text, or a click into a box or on the button.
struct Gesture
{
    enum Kind { Key, Commit, Paste, ClickBox, ClickButton } kind;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text; // the character of a typed Key or a Commit, the clipboard's text for a Paste
    Box box = Box("Text1"); // for ClickBox
    int x = 0; // for ClickBox, from the box's left edge

    QString Describe() const
    {
        switch (kind) {
        case Key:
            if (!text.isEmpty())
                return QStringLiteral("types \"%1\"").arg(text);
            return QStringLiteral("key %1").arg(QKeySequence(key | modifiers).toString());
        case Commit:
            return QStringLiteral("input method commits \"%1\"").arg(text);
        case Paste:
            return QStringLiteral("Ctrl+V of \"%1\"").arg(text);
        case ClickBox:
            return QStringLiteral("click into %1 at x=%2")
                .arg(QString::fromUtf8(box.Name()))
                .arg(x);
        case ClickButton:
            return QStringLiteral("click on Command1");
        }
        return {};
    }
};

class RandomUser
{
public:
    explicit RandomUser(std::uint64_t seed)
        : m_random(seed)
    { }

    // The next action; some plans (retyping a box) take several.
    Gesture Next(bool buttonHasFocus)
    {
        if (m_plan.empty())
            Plan(buttonHasFocus);
        Gesture next = m_plan.front();
        m_plan.pop_front();
        return next;
    }

private:
    int Below(int n) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    static Gesture KeyOf(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return {Gesture::Key, key, modifiers, {}, Box("Text1"), 0};
    }

    // One character as the user types it: ASCII from the keyboard, the rest from the input
    // method.
    static Gesture Typing(QChar c)
    {
        if (c.unicode() >= 0x80)
            return {Gesture::Commit, Qt::Key_unknown, Qt::NoModifier, QString(c), Box("Text1"), 0};
        // QTest finds the key for an ASCII character; Space is the one that matters here.
        const Qt::Key key = c == u' ' ? Qt::Key_Space : Qt::Key_unknown;
        return {Gesture::Key, key, Qt::NoModifier, QString(c), Box("Text1"), 0};
    }

    QChar AnyCharacter()
    {
        static const QString characters =
            QStringLiteral("0123456789012345678901234567890123456789++--...eeeE  xa,i"
                           "\uFF11\uFF18\uFF10\uFF15\uFF0D\uFF0E\u3002\uFF45\u3000");
        return characters.at(Below(static_cast<int>(characters.size())));
    }

    static QString Wide(QChar c)
    {
        switch (c.toLatin1()) {
        case '-':
            return QStringLiteral("\uFF0D");
        case '+':
            return QStringLiteral("\uFF0B");
        case '.':
            return QStringLiteral("\u3002");
        case 'e':
            return QStringLiteral("\uFF45");
        case ' ':
            return QStringLiteral("\u3000");
        default:
            if (c.isDigit())
                return QChar(char16_t(u'\uFF10' + (c.unicode() - u'0')));
            return QString(c);
        }
    }

    QString Digits(int most)
    {
        QString digits;
        for (int i = 0, n = 1 + Below(most); i < n; ++i)
            digits += QChar(u'0' + Below(10));
        return digits;
    }

    // Mostly numbers a user means, now and then one of the forms at the edges of what is read.
    QString NumberText()
    {
        QString text;
        if (Chance(50)) {
            static const char *const counts[] = {"0", "1", "2", "3", "4", "7", "10", "-2", "2.0",
                "3e1", "2.5", "32767", "32768", "-32768", "-32769", "1e5", "0.5e1", "+3", " 4 ",
                "1e-400", "4e-320", "7.", ".5", "1e400", "1,5", "0x10", "inf", "-0", "00012"};
            text = QString::fromLatin1(counts[Below(std::size(counts))]);
            if (Chance(40))
                text = QString::number(Below(200) - 40);
        } else {
            if (Chance(10))
                text += Chance(70) ? '-' : '+';
            switch (Below(4)) {
            case 0:
                text += Digits(3);
                break;
            case 1:
                text += Digits(3) + '.' + Digits(3);
                break;
            case 2:
                text += '.' + Digits(2);
                break;
            default:
                text += Digits(2) + '.';
                break;
            }
            if (Chance(12)) {
                text += 'e';
                if (Chance(40))
                    text += Chance(50) ? '-' : '+';
                text += Chance(30) ? QString::number(150 + Below(200)) : Digits(2);
            }
            if (Chance(8))
                text = ' ' + text + ' ';
        }
        if (Chance(20)) {
            QString wide;
            for (const QChar c : text)
                wide += Chance(60) ? Wide(c) : QString(c);
            text = wide;
        }
        return text;
    }

    void Plan(bool buttonHasFocus)
    {
        const int roll = Below(100);
        if (roll < 28) {
            m_plan.push_back(Typing(AnyCharacter()));
        } else if (roll < 40) {
            m_plan.push_back(KeyOf(Qt::Key_Backspace));
        } else if (roll < 42) {
            m_plan.push_back(KeyOf(Qt::Key_Delete));
        } else if (roll < 46) {
            static const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
            m_plan.push_back(KeyOf(moves[Below(4)]));
        } else if (roll < 50) {
            m_plan.push_back(KeyOf(Qt::Key_A, Qt::ControlModifier));
            m_plan.push_back(KeyOf(Qt::Key_Delete));
        } else if (roll < 58) {
            if (Chance(50))
                m_plan.push_back(KeyOf(Qt::Key_A, Qt::ControlModifier));
            QString pasted = NumberText();
            if (Chance(25))
                pasted += AnyCharacter();
            m_plan.push_back(
                {Gesture::Paste, Qt::Key_V, Qt::ControlModifier, pasted, Box("Text1"), 0});
        } else if (roll < 70) {
            m_plan.push_back(KeyOf(Qt::Key_A, Qt::ControlModifier));
            for (const QChar c : NumberText())
                m_plan.push_back(Typing(c));
        } else if (roll < 78) {
            m_plan.push_back(KeyOf(Qt::Key_Tab));
        } else if (roll < 80) {
            m_plan.push_back(KeyOf(Qt::Key_Backtab, Qt::ShiftModifier));
        } else if (roll < 86) {
            m_plan.push_back({Gesture::ClickBox, Qt::Key_unknown, Qt::NoModifier, {},
                Box::At(static_cast<std::size_t>(Below(static_cast<int>(kBoxCount)))),
                2 + Below(60)});
        } else if (roll < 94) {
            m_plan.push_back(
                {Gesture::ClickButton, Qt::Key_unknown, Qt::NoModifier, {}, Box("Text1"), 0});
        } else if (roll < 98 || buttonHasFocus) {
            m_plan.push_back(Typing(' '));
        } else {
            m_plan.push_back(KeyOf(Qt::Key_Return));
        }
    }

    std::mt19937_64 m_random;
    std::deque<Gesture> m_plan;
};

std::uint64_t Seed()
{
    bool ok = false;
    const qulonglong seed = qEnvironmentVariable("QUILLOMET_SEED").toULongLong(&ok);
    return ok ? seed : kDefaultSeed;
}

} // namespace

class TestRandomUse : public QObject
{
    Q_OBJECT

private slots:
    void clipboardWorks();
    void randomUseMatchesReference();
};

void TestRandomUse::clipboardWorks()
{
    QApplication::clipboard()->setText(QStringLiteral("12.5"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12.5"));
}

void TestRandomUse::randomUseMatchesReference()
{
    const std::uint64_t seed = Seed();
    Form8 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto *button = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    auto *text5 = window.findChild<QLineEdit *>(QStringLiteral("Text5"));
    QVERIFY(button && text5);

    // The reference follows every change of every input box, as the window's own Change does.
    ReferenceRows rows {{{18, 2}, {20, 0}, {22, 0}}};
    for (const InputBoxName &input : kInputNames) {
        auto *box = window.findChild<QLineEdit *>(QString::fromLatin1(input.name));
        QVERIFY(box);
        connect(box, &QLineEdit::textChanged, &window, [&rows, input](const QString &text) {
            ReferenceRow &row = rows[static_cast<std::size_t>(input.row)];
            const std::string utf8 = text.toStdString();
            if (input.isCount) {
                if (const std::optional<std::int16_t> count = ReferenceCount(utf8))
                    row.count = *count;
            } else if (const std::optional<double> diameter = ReferenceDiameter(utf8)) {
                row.diameter = *diameter;
            }
        });
    }
    int presses = 0;
    connect(button, &QPushButton::clicked, &window, [&presses] { ++presses; });

    RandomUser user(seed);
    std::deque<QString> recent;
    int expectedPresses = 0;
    int overflows = 0;
    for (int step = 1; step <= kSteps; ++step) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(
            focus, qPrintable(QStringLiteral("seed %1 step %2: no focus").arg(seed).arg(step)));
        const bool buttonHasFocus = focus == button;
        const Gesture gesture = user.Next(buttonHasFocus);
        recent.push_back(
            QStringLiteral("%1: %2 in %3").arg(step).arg(gesture.Describe(), focus->objectName()));
        if (recent.size() > 25)
            recent.pop_front();

        const QString text5Before = text5->text();
        bool pressesButton = false;
        switch (gesture.kind) {
        case Gesture::Key:
            // A typed character goes with its own text, as the keyboard layout would give it.
            if (gesture.text.isEmpty())
                QTest::keyClick(focus, gesture.key, gesture.modifiers);
            else
                QTest::keyClick(focus, gesture.text.at(0).toLatin1());
            // Only Space presses the button from the keyboard; Enter never does.
            pressesButton = buttonHasFocus && gesture.key == Qt::Key_Space;
            break;
        case Gesture::Commit:
            if (focus->testAttribute(Qt::WA_InputMethodEnabled)) {
                QInputMethodEvent commit;
                commit.setCommitString(gesture.text);
                QApplication::sendEvent(focus, &commit);
            }
            break;
        case Gesture::Paste:
            QApplication::clipboard()->setText(gesture.text);
            QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
            break;
        case Gesture::ClickBox: {
            auto *box = window.findChild<QLineEdit *>(QString::fromUtf8(gesture.box.Name()));
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(gesture.x, box->height() / 2));
            break;
        }
        case Gesture::ClickButton:
            QTest::mouseClick(button, Qt::LeftButton);
            pressesButton = true;
            break;
        }
        if (pressesButton)
            ++expectedPresses;

        const auto failure = [&](const QString &what) {
            QString model;
            for (int r = 1; r <= 3; ++r) {
                const BarRow &row = window.Model().Row(r);
                const ReferenceRow &reference = rows[static_cast<std::size_t>(r - 1)];
                model += QStringLiteral("\n  row %1: window %2/%3, reference %4/%5")
                             .arg(r)
                             .arg(row.Diameter, 0, 'g', 17)
                             .arg(row.Count)
                             .arg(reference.diameter, 0, 'g', 17)
                             .arg(reference.count);
            }
            return QStringLiteral("seed %1 step %2: %3%4\n last steps:\n  %5\n"
                                  "replay with QUILLOMET_SEED=%1")
                .arg(seed)
                .arg(step)
                .arg(what, model, QStringList(recent.begin(), recent.end()).join("\n  "));
        };
        QVERIFY2(presses == expectedPresses,
            qPrintable(failure(QStringLiteral("the button was pressed %1 times, expected %2")
                                   .arg(presses)
                                   .arg(expectedPresses))));
        if (!pressesButton)
            continue;

        // The text Text5 shows after a press; an overflowing total leaves it as it was.
        const std::optional<double> total = ReferenceRoundedTotal(ReferenceSum(rows));
        if (!total)
            ++overflows;
        const QString expected =
            total ? QString::fromStdString(ReferenceText(*total)) : text5Before;
        QVERIFY2(text5->text() == expected,
            qPrintable(failure(QStringLiteral("Text5 shows \"%1\", expected \"%2\"")
                                   .arg(text5->text(), expected))));
        // Now and then let the window paint and run what it has queued, as between real keys.
        if (presses % 16 == 0)
            QCoreApplication::processEvents();
    }
    qInfo("seed %llu: %d steps, %d presses of the button, %d of them overflowing",
        static_cast<unsigned long long>(seed), kSteps, presses, overflows);
    // A run that hardly pressed the button would prove little.
    QVERIFY(presses > kSteps / 20);
}

QTEST_MAIN(TestRandomUse)
#include "tst_random_use.moc"
