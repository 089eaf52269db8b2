// For one test, the C library's numbers in the locale of our users'
// desktops, where printf writes decimal commas; as they were afterwards.
// The toolkit sets that locale in the program; a test binary without a
// window has the classic one, so a writer's test sets it itself.
// scripts/setup.sh makes the locale.
#pragma once

#include <clocale>
#include <cstdio>
#include <string>

namespace arv::test {

class TCommaLocale {
public:
    TCommaLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
        std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    }
    ~TCommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    TCommaLocale(const TCommaLocale&) = delete;
    TCommaLocale& operator=(const TCommaLocale&) = delete;

    // Whether printf now writes a comma: false where the locale is missing.
    bool Active() const {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        return std::string(text) == "0,5";
    }

private:
    std::string saved_;
};

} // namespace arv::test
