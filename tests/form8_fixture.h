#pragma once

// What the window's tests share: a window of its own for each test, its controls found by their
// control names, and the ways a test reads a box's drawing or composes in it.

#include "window/form8.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTest>

#include <memory>

// The inside of a box's frame, where the toolkit lays out and clips its text.
QRect InsideFrame(const QLineEdit *box);

// Which edges of a box, drawn, show the sign of a cut: "left", "right", "both" or "none".
QString EdgesSigned(const QImage &drawn, const QImage &empty, const QRect &inside);

// Sends a box what an input method sends as the user composes: the text being composed, with the
// input method's cursor at its end, and what it commits.
void Compose(QLineEdit *box, const QString &preedit, const QString &commit = {});

// Each test gets the window anew, shown and active.
class Form8Fixture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

protected:
    // Row 1 alone, the button pressed: the result box, in the given point size (0 keeps the
    // toolkit's).
    QLineEdit *ShowTotalOf(const QString &diameter, const QString &count, int pointSize);

    template<typename T>
    T *Find(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QString::fromUtf8(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QLineEdit *Box(const char *name) const { return Find<QLineEdit>(name); }
    QPushButton *Button() const { return Find<QPushButton>("Command1"); }

    std::unique_ptr<Form8> m_window;
};

// A test's main: the window on the offscreen platform, unless another platform is asked for.
template<typename Test>
int RunWindowTest(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
