// One branch of the network as (number, begin node, end node): the tables
// and the plan must describe the same set of these.
#pragma once

#include <compare>
#include <cstdint>

namespace arv {

struct TBranchLink {
    int32_t number = 0;
    int32_t begin = 0;
    int32_t end = 0;
    auto operator<=>(const TBranchLink&) const = default;
};

} // namespace arv
