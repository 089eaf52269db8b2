/*
 * Keeps one window state and one do-nothing built-in host, each a function-local static made on
 * first use. WindowHost hands out the installed host when one is set and the built-in one
 * otherwise, so InstallWindowHost(nullptr) restores the default.
 */
#include "document/WindowHost.h"

#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"

namespace arv {

namespace {
IWindowHost& BuiltInHost() {
    static IWindowHost host;
    return host;
}
IWindowHost*& InstalledHost() {
    static IWindowHost* host = nullptr;
    return host;
}
} // namespace

std::string TShownTask::PanelText() const {
    // Without held results there is no text whatever the kind; None also ends empty.
    if (!ResultsHeld) return {};
    switch (Kind) {
    case Normal:
        return Ru("Нормальное воздухораспределение");
    case DeviceFailure:
        return Ru("Отказ вент. устройства в ветви ") + IntToStr(Branch) + " " + BranchName;
    case Fire:
        return Ru("Пожар в ветви ") + IntToStr(Branch) + " " + BranchName;
    case None:
        break;
    }
    return {};
}

TWindowState& WindowState() {
    static TWindowState state;
    return state;
}

IWindowHost& WindowHost() {
    IWindowHost* h = InstalledHost();
    return h ? *h : BuiltInHost();
}

void InstallWindowHost(IWindowHost* host) {
    InstalledHost() = host;
}

} // namespace arv
