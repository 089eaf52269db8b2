#include "ClassicLocale.h"

namespace arv {

TClassicNumbers::TClassicNumbers() {
    classic_ = newlocale(LC_ALL_MASK, "C", nullptr);
    // Without memory for it the thread keeps its locale: nothing else to do.
    if (classic_) previous_ = uselocale(classic_);
}

TClassicNumbers::~TClassicNumbers() {
    if (!classic_) return;
    uselocale(previous_);
    freelocale(classic_);
}

} // namespace arv
