// Long random use of the real window, checked against a reference calculator of the test's own.
// The reference is written apart from model/: a strict pattern for the syntax, the C library's
// strtod for the value, and decimal strings for the rounding and the shortest text, so the two
// must be wrong in the same way to agree on a wrong total.
//
// A failure names the seed and the step; QUILLOMET_SEED=<seed> replays the same run.
#include "window/form8.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <locale.h>
#include <optional>
#include <random>
#include <regex>
#include <string>

namespace {

// ---- The reference calculator -------------------------------------------------------------

// The C library reads and writes numbers by the process's locale, which the application sets
// from the environment; the reference always works in "C".
class CNumericLocale
{
public:
    CNumericLocale()
        : m_c(newlocale(LC_ALL_MASK, "C", nullptr))
        , m_previous(uselocale(m_c))
    { }
    ~CNumericLocale()
    {
        uselocale(m_previous);
        freelocale(m_c);
    }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    locale_t m_c;
    locale_t m_previous;
};

// The full-width forms a Chinese input method types for the keys of a number.
std::string AsciiForms(const QString &text)
{
    std::string ascii;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'\uFF10' && u <= u'\uFF19')
            ascii += char('0' + (u - u'\uFF10'));
        else if (u == u'\uFF0B')
            ascii += '+';
        else if (u == u'\uFF0D')
            ascii += '-';
        else if (u == u'\uFF0E' || u == u'\u3002')
            ascii += '.';
        else if (u == u'\uFF45')
            ascii += 'e';
        else if (u == u'\uFF25')
            ascii += 'E';
        else if (u == u'\u3000')
            ascii += ' ';
        else if (u < 0x80)
            ascii += char(u);
        else
            ascii += '?'; // anything else is no part of a number
    }
    return ascii;
}

// Spaces, a sign, digits with at most one point and at least one digit, an exponent, spaces.
struct NumberParts
{
    std::string number; // without the spaces
    std::string mantissaDigits;
    long long exponent = 0; // as written, clamped far beyond any count
};

std::optional<NumberParts> Parts(const QString &text)
{
    static const std::regex pattern(
        R"(^ *(([+-]?)([0-9]*)(?:\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?) *$)");
    const std::string ascii = AsciiForms(text);
    std::smatch match;
    if (!std::regex_match(ascii, match, pattern))
        return std::nullopt;
    NumberParts parts;
    parts.number = match[1];
    const std::string whole = match[3];
    const std::string fraction = match[4];
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    parts.mantissaDigits = whole + fraction;
    if (match[5].matched) {
        const std::string exponent = match[5];
        const bool negative = exponent[0] == '-';
        for (const char c : exponent)
            if (c >= '0' && c <= '9')
                parts.exponent = std::min(1'000'000LL, parts.exponent * 10 + (c - '0'));
        if (negative)
            parts.exponent = -parts.exponent;
    }
    // The value is mantissaDigits x 10^(exponent - digits after the point).
    parts.exponent -= static_cast<long long>(fraction.size());
    return parts;
}

std::optional<double> ReferenceDiameter(const QString &text)
{
    const std::optional<NumberParts> parts = Parts(text);
    if (!parts)
        return std::nullopt;
    const CNumericLocale c;
    const double value = std::strtod(parts->number.c_str(), nullptr);
    const bool writtenZero = parts->mantissaDigits.find_first_not_of('0') == std::string::npos;
    // Beyond the float range either way: too large, or too small to be told from zero.
    if (std::isinf(value) || (value == 0 && !writtenZero))
        return std::nullopt;
    return value;
}

std::optional<int> ReferenceCount(const QString &text)
{
    const std::optional<NumberParts> parts = Parts(text);
    if (!parts)
        return std::nullopt;
    std::string digits = parts->mantissaDigits;
    long long exponent = parts->exponent;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty())
        return 0;
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (exponent < 0 || static_cast<long long>(digits.size()) + exponent > 5)
        return std::nullopt; // a fraction, or six digits or more
    long value = std::stol(digits);
    for (long long i = 0; i < exponent; ++i)
        value *= 10;
    if (parts->number[0] == '-')
        value = -value;
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<int>(value);
}

// The sum brought to 15 significant digits, then to hundredths, half away from zero.
double ReferenceRounding(double sum)
{
    const CNumericLocale c;
    std::array<char, 64> buffer {};
    std::snprintf(buffer.data(), buffer.size(), "%.14e", std::fabs(sum));
    const std::string scientific = buffer.data(); // d.dddddddddddddde+XX
    const std::string digits = scientific.substr(0, 1) + scientific.substr(2, 14);
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    // In sum x 100 the point stands after this many of the digits.
    const int point = exponent + 3;
    std::string hundredths;
    char firstDropped = '0';
    if (point <= 0) {
        hundredths = "0";
        firstDropped = point == 0 ? digits[0] : '0';
    } else if (point >= static_cast<int>(digits.size())) {
        hundredths = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        hundredths = digits.substr(0, static_cast<std::size_t>(point));
        firstDropped = digits[static_cast<std::size_t>(point)];
    }
    if (firstDropped >= '5') {
        std::size_t i = hundredths.size();
        while (i > 0 && hundredths[i - 1] == '9')
            hundredths[--i] = '0';
        if (i == 0)
            hundredths.insert(0, "1");
        else
            ++hundredths[i - 1];
    }
    while (hundredths.size() < 3)
        hundredths.insert(0, "0");
    hundredths.insert(hundredths.size() - 2, ".");
    if (sum < 0)
        hundredths.insert(0, "-");
    return std::strtod(hundredths.c_str(), nullptr);
}

// Fewest significant digits that read back as the same value; plain below 10^15.
std::string ReferenceText(double value)
{
    if (value == 0)
        return "0";
    const CNumericLocale c;
    std::array<char, 64> buffer {};
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, std::fabs(value));
        if (std::strtod(buffer.data(), nullptr) == std::fabs(value))
            break;
    }
    const std::string scientific = buffer.data();
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1);
    if (e > 1)
        digits += scientific.substr(2, e - 2);
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string text = value < 0 ? "-" : "";
    if (exponent >= 15) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        std::snprintf(buffer.data(), buffer.size(), "E+%02d", exponent);
        return text + buffer.data();
    }
    if (exponent < 0)
        return text + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits)
        return text + digits + std::string(integerDigits - digits.size(), '0');
    return text + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

struct ReferenceRow
{
    double diameter = 0;
    int count = 0;
};

// The text Text5 shows after a press, or nothing when the total overflows.
std::optional<std::string> ReferenceTotal(const std::array<ReferenceRow, 3> &rows)
{
    std::array<double, 3> areas {};
    for (std::size_t r = 0; r < 3; ++r)
        areas[r] = double(rows[r].count) * 3.1415 * rows[r].diameter * rows[r].diameter / 4;
    const double sum = (areas[1] + areas[0]) + areas[2];
    if (!std::isfinite(sum))
        return std::nullopt;
    const double rounded = ReferenceRounding(sum);
    if (!std::isfinite(rounded))
        return std::nullopt;
    return ReferenceText(rounded);
}

// ---- The random user ----------------------------------------------------------------------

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
constexpr std::array kAllBoxNames = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"};

// What one user action is: a key on the keyboard, a character the input method commits, a paste
// of the given text, or a click into a box or on the button.
struct Gesture
{
    enum Kind { Key, Commit, Paste, ClickBox, ClickButton } kind;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text; // the character of a typed Key or a Commit, the clipboard's text for a Paste
    const char *box = nullptr; // for ClickBox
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
            return QStringLiteral("click into %1 at x=%2").arg(QLatin1String(box)).arg(x);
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
        return {Gesture::Key, key, modifiers, {}, nullptr, 0};
    }

    // One character as the user types it: ASCII from the keyboard, the rest from the input
    // method.
    static Gesture Typing(QChar c)
    {
        if (c.unicode() >= 0x80)
            return {Gesture::Commit, Qt::Key_unknown, Qt::NoModifier, QString(c), nullptr, 0};
        // QTest finds the key for an ASCII character; Space is the one that matters here.
        const Qt::Key key = c == u' ' ? Qt::Key_Space : Qt::Key_unknown;
        return {Gesture::Key, key, Qt::NoModifier, QString(c), nullptr, 0};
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
            m_plan.push_back({Gesture::Paste, Qt::Key_V, Qt::ControlModifier, pasted, nullptr, 0});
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
                kAllBoxNames[Below(kAllBoxNames.size())], 2 + Below(60)});
        } else if (roll < 94) {
            m_plan.push_back(
                {Gesture::ClickButton, Qt::Key_unknown, Qt::NoModifier, {}, nullptr, 0});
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
    void referenceReadsText_data();
    void referenceReadsText();
    void referenceTotal_data();
    void referenceTotal();
    void clipboardWorks();
    void randomUseMatchesReference();
};

void TestRandomUse::referenceReadsText_data()
{
    // The reference itself is checked on the forms the program documents, so a mismatch in the
    // long run points at the window or the model, not at the reference.
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("diameter");
    QTest::addColumn<std::optional<int>>("count");
    const std::optional<double> noDiameter;
    const std::optional<int> noCount;
    QTest::newRow("plain") << "18" << std::optional(18.0) << std::optional(18);
    QTest::newRow("plus and spaces") << " +18 " << std::optional(18.0) << std::optional(18);
    QTest::newRow("leading point") << ".5" << std::optional(0.5) << noCount;
    QTest::newRow("trailing point") << "5." << std::optional(5.0) << std::optional(5);
    QTest::newRow("exponent") << "2.5e1" << std::optional(25.0) << std::optional(25);
    QTest::newRow("full-width digits")
        << "\uFF11\uFF18" << std::optional(18.0) << std::optional(18);
    QTest::newRow("ideographic point") << "18\u30025" << std::optional(18.5) << noCount;
    QTest::newRow("full-width minus") << "\uFF0D\uFF13" << std::optional(-3.0) << std::optional(-3);
    QTest::newRow("ideographic space") << "\u30007\u3000" << std::optional(7.0) << std::optional(7);
    QTest::newRow("empty") << "" << noDiameter << noCount;
    QTest::newRow("point alone") << "." << noDiameter << noCount;
    QTest::newRow("decimal comma") << "1,5" << noDiameter << noCount;
    QTest::newRow("infinity word") << "inf" << noDiameter << noCount;
    QTest::newRow("hexadecimal") << "0x10" << noDiameter << noCount;
    QTest::newRow("exponent without digits") << "2e" << noDiameter << noCount;
    QTest::newRow("too large") << "1e400" << noDiameter << noCount;
    QTest::newRow("too small") << "1e-400" << noDiameter << noCount;
    QTest::newRow("subnormal") << "4e-320" << std::optional(4e-320) << noCount;
    QTest::newRow("zero with huge exponent")
        << "0e999999" << std::optional(0.0) << std::optional(0);
    QTest::newRow("largest count") << "32767" << std::optional(32767.0) << std::optional(32767);
    QTest::newRow("count beyond") << "32768" << std::optional(32768.0) << noCount;
    QTest::newRow("smallest count") << "-32768" << std::optional(-32768.0) << std::optional(-32768);
    QTest::newRow("whole with fraction zeros") << "2.000" << std::optional(2.0) << std::optional(2);
    QTest::newRow("count in exponent form") << "0.3e2" << std::optional(30.0) << std::optional(30);
}

void TestRandomUse::referenceReadsText()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, diameter);
    QFETCH(std::optional<int>, count);
    QCOMPARE(ReferenceDiameter(text), diameter);
    QCOMPARE(ReferenceCount(text), count);
}

void TestRandomUse::referenceTotal_data()
{
    QTest::addColumn<double>("d1");
    QTest::addColumn<int>("n1");
    QTest::addColumn<double>("d2");
    QTest::addColumn<int>("n2");
    QTest::addColumn<double>("d3");
    QTest::addColumn<int>("n3");
    QTest::addColumn<QString>("shown");
    QTest::newRow("start values") << 18.0 << 2 << 20.0 << 0 << 22.0 << 0 << "508.92";
    QTest::newRow("3.1415, not pi") << 25.0 << 4 << 0.0 << 0 << 0.0 << 0 << "1963.44";
    QTest::newRow("second decimal zero") << 20.0 << 2 << 20.0 << 0 << 22.0 << 0 << "628.3";
    QTest::newRow("three rows") << 18.0 << 2 << 20.0 << 3 << 22.0 << 2 << "2211.62";
    QTest::newRow("rounds up") << 1.0 << 1 << 0.0 << 0 << 0.0 << 0 << "0.79";
    QTest::newRow("whole total") << 200.0 << 1 << 0.0 << 0 << 0.0 << 0 << "31415";
    QTest::newRow("negative count") << 18.0 << -2 << 20.0 << 0 << 22.0 << 0 << "-508.92";
    QTest::newRow("tie at 15 digits rounds away from zero")
        << 30.0 << 26 << 0.0 << 0 << 0.0 << 0 << "18377.78";
    QTest::newRow("negative tie rounds away from zero")
        << 30.0 << -26 << 0.0 << 0 << 0.0 << 0 << "-18377.78";
    QTest::newRow("tiny negative has no sign") << 0.01 << -1 << 0.0 << 0 << 0.0 << 0 << "0";
    QTest::newRow("exponent form") << 1e10 << 4 << 0.0 << 0 << 0.0 << 0 << "3.1415E+20";
    QTest::newRow("overflow") << 1e160 << 1 << 0.0 << 0 << 0.0 << 0 << "";
}

void TestRandomUse::referenceTotal()
{
    QFETCH(double, d1);
    QFETCH(int, n1);
    QFETCH(double, d2);
    QFETCH(int, n2);
    QFETCH(double, d3);
    QFETCH(int, n3);
    QFETCH(QString, shown);
    const std::optional<std::string> total = ReferenceTotal({{{d1, n1}, {d2, n2}, {d3, n3}}});
    QCOMPARE(QString::fromStdString(total.value_or("")), shown);
}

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
    std::array<ReferenceRow, 3> rows {{{18, 2}, {20, 0}, {22, 0}}};
    for (const InputBoxName &input : kInputNames) {
        auto *box = window.findChild<QLineEdit *>(QString::fromLatin1(input.name));
        QVERIFY(box);
        connect(box, &QLineEdit::textChanged, &window, [&rows, input](const QString &text) {
            ReferenceRow &row = rows[static_cast<std::size_t>(input.row)];
            if (input.isCount) {
                if (const std::optional<int> count = ReferenceCount(text))
                    row.count = *count;
            } else if (const std::optional<double> diameter = ReferenceDiameter(text)) {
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
            auto *box = window.findChild<QLineEdit *>(QString::fromLatin1(gesture.box));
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

        const std::optional<std::string> total = ReferenceTotal(rows);
        if (!total)
            ++overflows;
        const QString expected = total ? QString::fromStdString(*total) : text5Before;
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
