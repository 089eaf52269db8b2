// Which rows of the network tables hold something: the branches of a branch
// table and the routes of the stored-route tables.
#pragma once

#include "calc/model/NetworkTables.h"

namespace arv {

// The last row of a branch table that is a branch: rows left empty at its
// end (Enter in the last cell appends one, New and the imports leave some)
// are none; FirstDataRow - 1 when no row is. Every walk over the branches
// stops there; an empty row above it is a branch without a number.
int LastBranchRow(const TStringGridModel& branches);

// Whether the stored-route tables hold a route of any PLA position.
bool HoldsStoredRoutes(const TNetworkTables& t);

} // namespace arv
