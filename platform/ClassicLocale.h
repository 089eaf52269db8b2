// The C library reads and writes numbers in the locale of the calling
// thread, which is the process's unless the thread pinned its own; the
// toolkit takes the process's from the desktop, so on a Russian desktop
// printf writes "0,003". A file format has one decimal point whatever the
// desktop: a writer that hands numbers to a C library (the workbook
// library, say) pins the classic locale for its thread while it works. A
// switch of the process's locale at start-up alone would not do: a dialog
// or a library may set it again.
#pragma once

#include <clocale>
#include <locale.h>

namespace arv {

class TClassicNumbers {
public:
    TClassicNumbers();
    ~TClassicNumbers();
    TClassicNumbers(const TClassicNumbers&) = delete;
    TClassicNumbers& operator=(const TClassicNumbers&) = delete;

private:
    locale_t classic_ = nullptr;
    locale_t previous_ = nullptr;
};

} // namespace arv
