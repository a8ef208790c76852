// What the window and its controls are called to a screen reader, and the toolkit's own texts in
// the user's language.

#include "app/toolkit_translation.h"
#include "tests/form8_fixture.h"

#include <QAccessible>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QTranslator>

#include <algorithm>
#include <memory>

// Asks the window for the words it gives its user: the context menu of a text box under two
// locales, the accessible names of the boxes and the button, and the window's own role, name and
// children in the accessibility tree. The menu test changes state that the whole application
// shares, the default locale and the installed translators, and puts it back after each row. The
// other two tests only read from the fixture's window.
class TestForm8 : public Form8Fixture
{
    Q_OBJECT

private slots:
    void toolkitTextsFollowTheLanguage_data();
    void toolkitTextsFollowTheLanguage();
    void accessibleNames_data();
    void accessibleNames();
    void windowIsAnnouncedAsWindow();
};

void TestForm8::toolkitTextsFollowTheLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("texts"); // some of a text box's context menu, in order
    QTest::newRow("Simplified Chinese") << QLocale(QLocale::Chinese, QLocale::China)
                                        << QStringList {"撤消", "复制", "粘贴", "全选"};
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                             << QStringList {"&Undo", "&Copy", "&Paste", "Select All"};
}

void TestForm8::toolkitTextsFollowTheLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, texts);
    // Checked for both rows before anything is changed, so without the Chinese file the English
    // row is skipped too.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
        QSKIP("Qt's translations are not installed (qt6-translations-l10n)");
    const QLocale before;
    // Deleting a translator also removes it from the application. Left in place, the Chinese one
    // would still be there for the English row.
    const auto restore = qScopeGuard([&before] {
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
        QLocale::setDefault(before);
    });
    // TranslateToolkit is given no locale, so the default has to be set before it runs.
    QLocale::setDefault(locale);
    TranslateToolkit();

    // Created after the translators, since the actions get their texts as the menu is built. The
    // caller owns the menu.
    const std::unique_ptr<QMenu> menu(Box("Text1")->createStandardContextMenu());
    QStringList shown;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            shown << action->text();
    // Each search starts just past the last match, which checks the order and lets other items
    // stand between: with Undo at index 0, Copy is looked for from 1 on. Only the start of an item
    // is compared, as a shortcut may follow the text.
    qsizetype from = 0;
    for (const QString &text : texts) {
        const auto found = std::find_if(shown.cbegin() + from, shown.cend(),
            [&text](const QString &item) { return item.startsWith(text); });
        QVERIFY2(found != shown.cend(), qPrintable(text + " in " + shown.join(", ")));
        from = found - shown.cbegin() + 1;
    }
}

// A box in a row is named by its row and then its quantity, since the quantity alone would be the
// same in all three rows. Text5 holds the total and has a name of its own.
void TestForm8::accessibleNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("Text1") << "Text1"
                           << "第一排钢筋 钢筋直径";
    QTest::newRow("Text2") << "Text2"
                           << "第一排钢筋 钢筋根数";
    QTest::newRow("Text3") << "Text3"
                           << "第二排钢筋 钢筋直径";
    QTest::newRow("Text4") << "Text4"
                           << "第二排钢筋 钢筋根数";
    QTest::newRow("Text6") << "Text6"
                           << "第三排钢筋 钢筋直径";
    QTest::newRow("Text7") << "Text7"
                           << "第三排钢筋 钢筋根数";
    QTest::newRow("Text5") << "Text5"
                           << "最终钢筋面积";
    QTest::newRow("Command1") << "Command1"
                              << "计算";
}

void TestForm8::accessibleNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QCOMPARE(Find<QWidget>(qPrintable(control))->accessibleName(), name);
}

void TestForm8::windowIsAnnouncedAsWindow()
{
    // The interface belongs to the toolkit and is not deleted here.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quillomet"));
    // The controls are still its children, and so is the notification that says a press's total.
    QCOMPARE(window->childCount(), 18 + 1);
    // Counted by role, so the notification may stand anywhere among the children.
    int notifications = 0;
    for (int i = 0; i < window->childCount(); ++i)
        notifications += window->child(i)->role() == QAccessible::Notification ? 1 : 0;
    QCOMPARE(notifications, 1);
}

int main(int argc, char *argv[])
{
    return RunWindowTest<TestForm8>(argc, argv);
}

#include "tst_form8_names.moc"
