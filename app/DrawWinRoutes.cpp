#include "app/DrawWinRoutes.h"

#include "document/Branch.h"

namespace arv {

bool TDrawWinRouteHost::CurrentBranch(int32_t& number, std::string& name, int32_t& plaPosition) {
    auto* b = dynamic_cast<TGBranch*>(w_.Doc().CurrentFigure());
    if (!b) return false;
    number = b->number;
    name = b->name;
    plaPosition = b->Caption(3).a;
    return true;
}

void TDrawWinRouteHost::SetRouteDisplay(bool show, const std::vector<int32_t>& branches) {
    TWindowState& ws = WindowState();
    ws.ShowRoute = show ? 1 : 0;
    ws.RouteBranches = branches;
}

void TDrawWinRouteHost::SetToolMode(int32_t mode) {
    // Through the window's tools, so the cursor and the pressed button follow.
    w_.SetToolMode(mode);
}

void TDrawWinRouteHost::SetMsxPlaChecked(bool checked) {
    // Back to the PLA scheme as its menu item goes there: one scheme item
    // stays ticked.
    if (checked && !w_.SchemeChecked(2))
        w_.SchemeClick(2);
    else if (!checked)
        w_.SetMsxPla(false);
}

void TDrawWinRouteHost::SetPlaSchemeShown(bool shown) {
    // The plan's PLA view is the scheme item's check itself.
    w_.SetMsxPla(shown);
}

std::string TDrawWinRouteHost::PlaFolder() {
    return w_.PlaDocumentFolder();
}

} // namespace arv
