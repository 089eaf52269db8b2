// Shrinking: a failing sequence made short (steps dropped, typed texts made
// plain) while its last step still breaks the same promise.
#include "app/tests/explorer/Explorer.h"

namespace arv::explore {
namespace {
bool StillFails(uint64_t seed, const TSequence& steps, const std::string& promise,
                const std::string& locale) {
    const TOutcome o = RunSequence(seed, steps, 0, true, locale);
    return !o.failures.empty() && o.failures.back().first + 1 == steps.size() &&
           o.failures.back().second.promise == promise;
}
} // namespace

TSequence Shrink(uint64_t seed, TSequence steps, const std::string& promise,
                 const std::string& locale) {
    // Steps dropped, the last kept (it broke the promise): first halves,
    // then one at a time.
    for (size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2)
        for (size_t at = 0; at + chunk < steps.size();) {
            TSequence shorter = steps;
            shorter.erase(shorter.begin() + at, shorter.begin() + at + chunk);
            if (StillFails(seed, shorter, promise, locale))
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
                if (StillFails(seed, steps, promise, locale)) break;
                arg = kept;
            }
        }
    return steps;
}

} // namespace arv::explore
