// The tasks started on the plan for the branch the property panel shows, and
// the switches of what the plan shows of their results.
#include "app/DrawWin.h"

#include "calc/engine/StabilityAnalysis.h"
#include "calc/model/FlowUnits.h"
#include "calc/model/ModGrid.h"
#include "calc/window/DataWindowController.h"
#include "calc/window/EmergencyCommands.h"
#include "document/Branch.h"
#include "document/Constants.h"
#include "document/DrawingGlobals.h"
#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/Services.h"
#include "routes/RouteWindows.h"

#include <algorithm>

namespace arv {

namespace {

constexpr int32_t kRed = 255;
constexpr int32_t kYellow = 0x00FFFF;

} // namespace

void TIDrawWin::PublishTaskState() {
    TWindowState& ws = WindowState();
    ws.BranchMarkColor = BranchMarkColour;
    ws.MOrientBr = MOrientBr;
}

void TIDrawWin::ShowTask(const TShownTask& task) {
    TWindowState& ws = WindowState();
    const std::string before = ws.Task.PanelText();
    ws.Task = task.ResultsHeld ? task : TShownTask{};
    // The marks and the route shown were read from the results just
    // replaced: on screen and on paper the plan shows nothing of them.
    ClearBranchMarks();
    ws.ShowRoute = 0;
    ws.RouteBranches.clear();
    if (ws.Task.Kind == TShownTask::Normal)
        PanelSost = ws.Task.PanelText();
    else if (!before.empty() && PanelSost == before)
        PanelSost = SchemePanelText();
    if (routes::TRouteWindows* r = routes::RouteWindows()) r->TaskChanged();
}

void TIDrawWin::ClearBranchMarks() {
    TWindowState& ws = WindowState();
    ws.FireVetvi = ws.OpVetvi = false;
    // The branches too: a route shown later draws the marks still on them.
    doc_->MarkBranches(std::vector<int32_t>(3, 0));
}

int32_t TIDrawWin::FirePlaPosition() {
    TShownTask& task = WindowState().Task;
    if (task.Mode() != TShownTask::Fire || task.PlaPosition >= 1) return task.PlaPosition;
    // A position given to the burning branch after its task is the fire's.
    for (int32_t i = 0; i < doc_->Count(); ++i)
        if (const TGBranch* b = doc_->BranchAt(i); b && b->number == task.Branch)
            if (b->Caption(3).a >= 1) task.PlaPosition = b->Caption(3).a;
    return task.PlaPosition;
}

void TIDrawWin::BranchesRenumbered(const std::map<int32_t, int32_t>& renumber) {
    // The calculation holds its results under the old numbers: a fire or a
    // failure shown on them would build routes through branches the plan
    // and the tables no longer have. Temporary numbers (below 1) hold none.
    const bool resultsRenumbered = std::any_of(renumber.begin(), renumber.end(), [](auto& p) {
        return p.first >= 1 && p.first != p.second;
    });
    if (resultsRenumbered && Task().Mode() != 0) ShowTask({});
    for (int32_t& b : WindowState().RouteBranches)
        if (const auto it = renumber.find(b); it != renumber.end()) b = it->second;
    if (routes::TRouteWindows* r = routes::RouteWindows()) r->BranchesRenumbered(renumber);
}

std::string TIDrawWin::PanelText() const {
    if (Task().Mode() != 0) return Task().PanelText();
    switch (TableFlowKind()) {
    case 'P':
        return PanelSost + Ru(": расходы аварийного режима (пожар)");
    case 'U':
        return PanelSost + Ru(": расходы аварийного режима (отказ вент. устройства)");
    case 'A':
        return PanelSost + Ru(": расходы аварийного режима");
    default:
        return PanelSost;
    }
}

char TIDrawWin::TableFlowKind() const {
    if (!dataWindow_ || !branchGrid_) return 'E';
    const char kind = dataWindow_->CalcContext().CalcOptions[2];
    const bool emergencyKind = kind == 'P' || kind == 'U';
    // The rule the data window and the reports show the table by: an
    // emergency run's flows stand in their own column. The summaries record
    // a fire or a failure and leave the natural run; a data file or a
    // reverse-mode run may leave emergency flows of a kind not recorded.
    if (!HoldsEmergencyFlows(*branchGrid_)) return emergencyKind ? 'E' : kind;
    return emergencyKind ? kind : 'A';
}

int32_t TIDrawWin::PanelColour() const {
    return Task().Mode() != 0 ? kRed : 0;
}

void TIDrawWin::NoteCurrentBranch() {
    TGCustomFigure* f = doc_->CurrentFigure();
    if (!f) return;
    PhotoFileName = f->image;
    if (!f->IsBranch()) return;
    const auto* b = static_cast<const TGBranch*>(f);
    CurrentBranchNumber = b->number;
    CurrentBranchName = b->name;
    CurrentBranchPlaPosition = b->Caption(3).a;
}

void TIDrawWin::RefreshPropertyPanel() {
    NoteCurrentBranch();
    ShowProperties(false);
}

bool TIDrawWin::SelectTaskBranch() {
    if (!dataWindow_) return false;
    // The analyses read the current row of the branch table itself, also
    // after a reverse-mode run (whose own page the row search would pick).
    // A branch that is not in it must not leave another branch's row there.
    TModGrid& g = dataWindow_->Tables().TablDan;
    for (int r = FirstDataRow; r < g.RowCount(); ++r) {
        int number = 0;
        if (TryStrToInt(Trim(g.Cells(0, r)), number) && number == CurrentBranchNumber) {
            g.SetCurrent(0, r);
            return true;
        }
    }
    return false;
}

void TIDrawWin::ShowTaskResults() {
    IndexCalcDataGrids();
    RefreshPropertyPanel();
    LinkBranchesToCalcData();
    // The results show as flows in the labels; the next flow-display
    // command keeps them on.
    SetFlowDisplay(true);
    if (!MArrowQ) SetArrowDisplay(true);
    PublishTaskState();
}

// A task that stops before its calculation leaves the results, and so the
// task shown, as they were; one whose calculation ran shows what it left
// (the calculation's end cleared the task before).
bool TIDrawWin::Zad_ERClick() {
    ForceFlowDisplay = true;
    if (!CheckSchemeAgainstCalcData() || !dataWindow_) {
        Repaint();
        return false;
    }
    dataWindow_->Rasc_ERClick();
    const bool ok = NaturalRunSucceeded(dataWindow_->CalcContext());
    if (ok) {
        ShowTaskResults();
        ShowTask({TShownTask::Normal, 0, {}, 0, true});
    }
    Repaint();
    return ok;
}

bool TIDrawWin::Zad_OtkazVUClick() {
    ForceFlowDisplay = true;
    // A scheme that fails the check has said why already.
    if (!CheckSchemeAgainstCalcData() || !dataWindow_) {
        Repaint();
        return false;
    }
    if (CurrentBranchNumber <= 0 || !SelectTaskBranch()) {
        ShowMessage(Ru("Укажите ветвь"));
        Repaint();
        return false;
    }
    const bool ok = Rasc_UstClick(*dataWindow_) && dataWindow_->CalcContext().CalcOptions[2] == 'U';
    if (ok) {
        ShowTaskResults();
        ShowTask({TShownTask::DeviceFailure, CurrentBranchNumber, CurrentBranchName, 0, true});
    }
    Repaint();
    return ok;
}

bool TIDrawWin::Zad_PojarClick() {
    ForceFlowDisplay = true;
    // A scheme that fails the check has said why already.
    if (!CheckSchemeAgainstCalcData() || !dataWindow_) {
        Repaint();
        return false;
    }
    if (CurrentBranchNumber <= 0 || !SelectTaskBranch()) {
        ShowMessage(Ru("Укажите ветвь"));
        Repaint();
        return false;
    }
    const bool ok = Rasc_PogClick(*dataWindow_) && dataWindow_->CalcContext().CalcOptions[2] == 'P';
    if (ok) {
        ShowTaskResults();
        ShowTask({TShownTask::Fire, CurrentBranchNumber, CurrentBranchName,
                  CurrentBranchPlaPosition, true});
    }
    Repaint();
    return ok;
}

void TIDrawWin::SetFlowDisplay(bool on) {
    MQData = on;
    doc_->display.caption[1] = on ? 1 : 0;
    if (on) LinkBranchesToCalcData();
}

void TIDrawWin::SetArrowDisplay(bool on) {
    MArrowQ = on;
    doc_->display.caption[5] = on ? 1 : 0;
    if (on) LinkBranchesToCalcData();
}

void TIDrawWin::qoutExecute() {
    const bool on = ForceFlowDisplay || !MQData;
    ForceFlowDisplay = false;
    SetFlowDisplay(on);
    // Flows are read along the arrows.
    if (on && !MArrowQ) SetArrowDisplay(true);
    Repaint();
}

void TIDrawWin::MArrowQClick() {
    const bool on = !MArrowQ;
    SetArrowDisplay(on);
    if (!on && MQData) SetFlowDisplay(false);
    Repaint();
}

void TIDrawWin::MDAVLClick() {
    MDAVL = !MDAVL;
    doc_->display.caption[4] = MDAVL ? 1 : 0;
    if (MDAVL) LinkBranchesToCalcData();
    Repaint();
}

void TIDrawWin::MPrDataClick() {
    MPrData = !MPrData;
    doc_->settings.showCalcData = MPrData ? 1 : 0;
    doc_->display.caption[6] = MPrData ? 1 : 0;
    // The drawing file keeps the switch.
    DrawingModified = true;
    Repaint();
}

void TIDrawWin::MOrientBrClick() {
    MOrientBr = !MOrientBr;
    doc_->showDirections = MOrientBr ? 1 : 0;
    PublishTaskState();
    Repaint();
}

// The marks belong to the task shown: a fire's or a failure's run of the
// data window shows no task, so its marks would be told of nothing.
void TIDrawWin::FireVetviClick() {
    if (Task().Mode() != TShownTask::Fire) {
        ShowMessage(Ru("Распространение пожара показывается после задачи \"Пожар в выработке\""));
        return;
    }
    if (dataWindow_) doc_->MarkBranches(dataWindow_->CalcContext().SmokedBranchMark);
    BranchMarkColour = kRed;
    WindowState().FireVetvi = true;
    WindowState().OpVetvi = false;
    PublishTaskState();
    Repaint();
}

void TIDrawWin::OpVetviClick() {
    if (Task().Mode() == 0) {
        ShowMessage(Ru("Опрокинутые ветви показываются после задачи \"Отказ вентиляционного "
                       "устройства\" или \"Пожар в выработке\""));
        return;
    }
    if (dataWindow_) doc_->MarkBranches(dataWindow_->CalcContext().ReversedBranchMark);
    BranchMarkColour = kYellow;
    WindowState().OpVetvi = true;
    WindowState().FireVetvi = false;
    PublishTaskState();
    Repaint();
}

void TIDrawWin::NormVozdClick() {
    WindowState().ShowRoute = 0;
    // The PLA scheme with its position labels; it clears the marks.
    SchemeClick(2);
    PublishTaskState();
}

} // namespace arv
