// The tasks started on the plan for the branch the property panel shows, and
// the switches of what the plan shows of their results.
#include "app/DrawWin.h"

#include "calc/engine/StabilityAnalysis.h"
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
    // The marks were read from the results just replaced.
    ws.FireVetvi = ws.OpVetvi = false;
    if (ws.Task.Kind == TShownTask::Normal)
        PanelSost = ws.Task.PanelText();
    else if (!before.empty() && PanelSost == before)
        PanelSost = SchemePanelText();
    if (routes::TRouteWindows* r = routes::RouteWindows()) r->TaskChanged();
}

std::string TIDrawWin::PanelText() const {
    if (Task().Mode() != 0) return Task().PanelText();
    switch (TableFlowKind()) {
    case 'P':
        return PanelSost + Ru(": расходы аварийного режима (пожар)");
    case 'U':
        return PanelSost + Ru(": расходы аварийного режима (отказ вент. устройства)");
    default:
        return PanelSost;
    }
}

char TIDrawWin::TableFlowKind() const {
    if (!dataWindow_ || !branchGrid_) return 'E';
    const char kind = dataWindow_->CalcContext().CalcOptions[2];
    if (kind != 'P' && kind != 'U') return kind;
    // The emergency flows stand in their own column; none there means the
    // table holds the natural run.
    for (const TCalcBranchIndexEntry& e : WindowState().CalcBranchIndex)
        if (e.row >= branchGrid_->FixedRows() && e.row < branchGrid_->RowCount() &&
            !Trim(branchGrid_->Cells(12, e.row)).empty())
            return kind;
    return 'E';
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
