// How fast the window answers, in process, on the offscreen platform: a keystroke until its value
// is stored, a Click until Text5 holds the total, and the Change of a box holding long texts.
#include "events/form8_events.h"
#include "window/form8.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {

// One window for all the benchmarks, made on first use; it goes before the application does.
std::unique_ptr<Form8> g_window;

Form8 &Window()
{
    if (!g_window) {
        g_window = std::make_unique<Form8>();
        g_window->show();
        QCoreApplication::processEvents();
    }
    return *g_window;
}

QLineEdit *BoxOf(Box box)
{
    return Window().findChild<QLineEdit *>(QString::fromUtf8(box.Name()));
}

// Counts the paint events of one widget, to wait until a change is on the screen.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// False when nothing was painted within a second: the change never reached the screen.
bool ProcessUntilPainted(const PaintCounter &counter, int before)
{
    const QDeadlineTimer deadline(1000);
    while (counter.paints == before) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// One key at a time into Text1, which goes from 18 to 185 and back; each one raises Change and
// stores the new diameter.
void TypeAndErase(benchmark::State &state, bool untilPainted)
{
    QLineEdit *box = BoxOf(Box("Text1"));
    box->setText(QStringLiteral("18"));
    box->setFocus();
    box->end(false);
    const PaintCounter counter(box);
    QCoreApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        const int before = counter.paints;
        QTest::keyClick(box, typed ? Qt::Key_Backspace : Qt::Key_5);
        typed = !typed;
        benchmark::DoNotOptimize(Window().Model().Row(1).Diameter);
        if (untilPainted && !ProcessUntilPainted(counter, before)) {
            state.SkipWithError("the box was not repainted");
            return;
        }
    }
    if (Window().Model().Row(1).Diameter != (typed ? 185 : 18))
        state.SkipWithError("the keystroke did not reach the model");
}

void BM_KeystrokeToStoredValue(benchmark::State &state)
{
    TypeAndErase(state, false);
}

void BM_KeystrokeToPaintedBox(benchmark::State &state)
{
    TypeAndErase(state, true);
}

// Each Click computes a new total: between Clicks, out of the timing, row 1 changes its count.
void ClickForTotal(benchmark::State &state, bool untilPainted)
{
    Window();
    BoxOf(Box("Text1"))->setText(QStringLiteral("18"));
    QLineEdit *count = BoxOf(Box("Text2"));
    QLineEdit *total = BoxOf(Box("Text5"));
    auto *button = Window().findChild<QPushButton *>(QStringLiteral("Command1"));
    total->clear(); // so that the first Click changes it too
    const PaintCounter counter(total);
    int bars = 2;
    for (auto _ : state) {
        state.PauseTiming();
        bars = bars == 2 ? 3 : 2;
        count->setText(QString::number(bars));
        QCoreApplication::processEvents();
        const int before = counter.paints;
        state.ResumeTiming();
        QTest::mouseClick(button, Qt::LeftButton);
        benchmark::DoNotOptimize(total->text());
        if (untilPainted && !ProcessUntilPainted(counter, before)) {
            state.SkipWithError("Text5 was not repainted");
            return;
        }
    }
    // 3.1415 × 18² ÷ 4 per bar, with rows 2 and 3 as the window starts.
    const QString expected = bars == 2 ? QStringLiteral("508.92") : QStringLiteral("763.38");
    if (total->text() != expected)
        state.SkipWithError("Text5 does not show the total");
}

void BM_ClickToTotalText(benchmark::State &state)
{
    ClickForTotal(state, false);
}

void BM_ClickToPaintedTotal(benchmark::State &state)
{
    ClickForTotal(state, true);
}

// A text of the given length: digits, or digits with junk (letters, a comma, a Chinese
// character) strewn among them. The first character differs between the two variants, so every
// replacement is a Change even where a box keeps only the start of a long text.
std::string LongText(std::size_t bytes, bool junk, char first)
{
    static constexpr std::string_view kJunk[] = {"x", ",", "\u4E2D", "e", "\uFF11"};
    std::string text(1, first);
    for (std::size_t i = 1; text.size() < bytes; ++i) {
        if (junk && i % 8 == 0)
            text += kJunk[(i / 8) % std::size(kJunk)];
        else
            text += char('0' + i % 10);
    }
    return text;
}

// The Change of Text1 in the real window, raised by replacing its whole text, as when a user
// pastes such a text. The box keeps a text of any length.
void BM_WindowChange(benchmark::State &state)
{
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const bool junk = state.range(1) != 0;
    const std::array texts = {QString::fromStdString(LongText(bytes, junk, '1')),
        QString::fromStdString(LongText(bytes, junk, '2'))};
    QLineEdit *box = BoxOf(Box("Text1"));
    // Every timed Change replaces a long text with another: the box already holds one.
    box->setText(texts[1]);
    std::size_t next = 0;
    for (auto _ : state) {
        box->setText(texts[next]);
        next ^= 1;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<benchmark::IterationCount>(bytes));
    state.counters["box_chars"] = double(box->text().size());
    box->setText(QStringLiteral("18"));
    QCoreApplication::processEvents();
}

// The same Change where the whole text reaches the event procedure: the procedures and the model
// with a window that keeps any length.
class HeldTexts : public WindowTexts
{
public:
    std::string Text(Box box) const override { return m_texts[box.Index()]; }
    void SetText(Box box, const std::string &text) override { m_texts[box.Index()] = text; }
    void ShowStart(Box) override { }
    void ShowReason(Box, const std::string &) override { }
    void Announce(const std::string &) override { }

private:
    std::array<std::string, kBoxCount> m_texts;
};

void BM_EventsChange(benchmark::State &state)
{
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const bool junk = state.range(1) != 0;
    const std::array texts = {LongText(bytes, junk, '1'), LongText(bytes, junk, '2')};
    BarAreaModel model;
    HeldTexts window;
    Form8Events events(model, window);
    std::size_t next = 0;
    for (auto _ : state) {
        window.SetText(Box("Text1"), texts[next]);
        next ^= 1;
        benchmark::DoNotOptimize(events.Change(Box("Text1")));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<benchmark::IterationCount>(bytes));
}

void TextSizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"bytes", "junk"});
    for (const int junk : {0, 1})
        for (const int bytes : {1 << 10, 100 << 10, 1 << 20})
            benchmark->Args({bytes, junk});
}

} // namespace

BENCHMARK(BM_KeystrokeToStoredValue);
BENCHMARK(BM_KeystrokeToPaintedBox);
BENCHMARK(BM_ClickToTotalText);
BENCHMARK(BM_ClickToPaintedTotal);
BENCHMARK(BM_WindowChange)->Apply(TextSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EventsChange)->Apply(TextSizes)->Unit(benchmark::kMicrosecond);

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window.reset();
    return 0;
}
