#include "app/toolkit_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void TranslateToolkit()
{
    // A program that carries Qt's translation (on Windows) looks nowhere else: there Qt's folder
    // would be beside the program, where no Qt is installed.
    const QString builtIn = QStringLiteral(":/translations");
    const QString folder =
        QDir(builtIn).exists() ? builtIn : QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
