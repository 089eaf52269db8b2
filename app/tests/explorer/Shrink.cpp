// Shrinking: a failing sequence made short (steps dropped, typed texts made
// plain) while its last step still breaks the promise the same way.
#include "app/tests/explorer/Explorer.h"

#include <sstream>

namespace arv::explore {

// A failure's kind: the words of its promise's detail, without numbers,
// file names or the marks told beside it, so that a fault is known by any
// of its cases.
std::string Kind(const TFailure& f) {
    const std::string& promise = f.promise;
    const std::string& detail = f.detail;
    std::string kind = promise + ":";
    std::istringstream words(detail.substr(0, detail.find(" (")));
    for (std::string w; words >> w;) {
        // A file's name says where, not what.
        if (w.find_first_of("/.") != std::string::npos && w.size() > 2) w = "FILE";
        for (char c : w)
            if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 128)
                kind += c;
        kind += ' ';
    }
    return kind;
}

namespace {
// The last step breaks the promise as the failure did, not another way.
bool StillFails(uint64_t seed, const TSequence& steps, const TFailure& failure,
                const std::string& locale) {
    const TOutcome o = RunSequence(seed, steps, 0, true, locale);
    return !o.failures.empty() && o.failures.back().first + 1 == steps.size() &&
           Kind(o.failures.back().second) == Kind(failure);
}
} // namespace

TSequence Shrink(uint64_t seed, TSequence steps, const TFailure& failure,
                 const std::string& locale) {
    // At most so many replays (each a process of its own): a case left
    // longer is still a case.
    int replays = 150;
    auto fails = [&](const TSequence& candidate) {
        return replays-- > 0 && StillFails(seed, candidate, failure, locale);
    };
    // Steps dropped, the last kept (it broke the promise): first halves,
    // then one at a time.
    for (size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2)
        for (size_t at = 0; at + chunk < steps.size();) {
            TSequence shorter = steps;
            shorter.erase(shorter.begin() + at, shorter.begin() + at + chunk);
            if (fails(shorter))
                steps = shorter;
            else
                at += chunk;
        }
    // Typed texts made plain: shorter, then a bare digit.
    for (TStep& step : steps)
        for (std::string& arg : step.args) {
            for (const std::string& plain : {std::string("1"), std::string(), arg.substr(0, 3)}) {
                if (plain == arg || arg.size() < 4) continue;
                const std::string kept = arg;
                arg = plain;
                if (fails(steps)) break;
                arg = kept;
            }
        }
    return steps;
}

} // namespace arv::explore
