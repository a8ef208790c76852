#pragma once

#include <locale.h>

// The C library reads and writes numbers by the thread's locale, which a Qt application sets from
// the environment; while one of these lives, the calling thread works in "C".
class CLocale
{
public:
    CLocale()
        : m_c(newlocale(LC_ALL_MASK, "C", nullptr))
        , m_previous(uselocale(m_c))
    { }
    ~CLocale()
    {
        uselocale(m_previous);
        freelocale(m_c);
    }
    CLocale(const CLocale &) = delete;
    CLocale &operator=(const CLocale &) = delete;

private:
    locale_t m_c;
    locale_t m_previous;
};
