#pragma once

// The conversion tests run once more under a locale that writes a decimal comma, named by
// QUILLOMET_TEST_LOCALE. Call from initTestCase.
#include <QTest>

#include <clocale>
#include <cstdlib>
#include <cstring>

// Switches to that locale when one is named; false when it is named but not installed here.
inline bool SwitchToTestLocale()
{
    const char *locale = std::getenv("QUILLOMET_TEST_LOCALE");
    if (!locale)
        return true;
    return std::setlocale(LC_ALL, locale) != nullptr;
}

#define QUILLOMET_USE_TEST_LOCALE()                                                                \
    do {                                                                                           \
        if (!SwitchToTestLocale())                                                                 \
            QSKIP("the decimal-comma locale is not available here");                               \
        if (std::getenv("QUILLOMET_TEST_LOCALE"))                                                  \
            QCOMPARE(std::localeconv()->decimal_point, ",");                                       \
    } while (false)
