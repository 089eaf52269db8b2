// The explorer's commands by area, and what they share: the plan, its
// figures on the screen, the data window's pages and the windows' close
// boxes. Each command is a function of the session; Commands.cpp lists them
// as the table's rows.
#pragma once

#include "app/tests/explorer/Explorer.h"

#include <QPoint>
#include <QTimer>

#include <functional>

class QDialog;
class QWidget;

namespace arv {
class TGBranch;
class TGCollFigure;
} // namespace arv

namespace arv::explore {

// What the commands share.
TGCollFigure& Doc(TSession& s);
QWidget* Plan(TSession& s);
TGBranch* SomeBranch(TSession& s);
QPoint Middle(TSession& s, const TGBranch& b);
QPoint NodeOnScreen(TSession& s);
int32_t SomeNode(TSession& s); // an index of the node table, -1 for none
void ClickBranch(TSession& s);
void ShowPage(TSession& s, int page);
// A menu item of the data window that the window keeps hidden: triggered as
// its menu would, though no user sees it.
void HiddenItem(TSession& s, const char* name);
// The window manager's close box of a top-level window.
void CloseBox(QWidget* window);
// While this lives, the first modal dialog of that name to show gets
// `fill` before the harness answers it: a text typed, a button pressed.
class TModalFill {
public:
    TModalFill(const char* objectName, std::function<void(QDialog*)> fill);

private:
    QTimer timer_;
};

// The plan (CommandsPlan.cpp).
void Zoom(TSession& s);
void DrawBranch(TSession& s);
void DrawFigure(TSession& s);
void DragNode(TSession& s);
void GroupMove(TSession& s);
void Forward(TSession& s);
void PropertyNumber(TSession& s);
void PropertyRow(TSession& s);
void CalcPageRow(TSession& s);
void PlaPosition(TSession& s);

// The data window's tables, fields and options (CommandsTables.cpp).
void Page(TSession& s);
void TypeCell(TSession& s);
void TypeFlow(TSession& s);
void GasInflow(TSession& s);
void ClipboardKey(TSession& s);
void TypeField(TSession& s);
void DeleteConsumer(TSession& s);
void Unit(TSession& s);
void Options(TSession& s);
void OptionsOpen(TSession& s);
void OptionsClose(TSession& s);
void NewTable(TSession& s);
void SurveyResistances(TSession& s);
void RunBothUnits(TSession& s);

// Files, ways out, imports and printing (CommandsFiles.cpp).
void SaveReopen(TSession& s);
void OpenBookmark(TSession& s);
void SessionEnd(TSession& s);
void DataSave(TSession& s);
void DataLoad(TSession& s);
void Exit(TSession& s);
void CloseMain(TSession& s);
void CloseWindow(TSession& s);
void HiddenImport(TSession& s);
void Print(TSession& s);

// Tasks and routes (CommandsRoutes.cpp).
void FireAt(TSession& s);
void BuildRoute(TSession& s);
void RoutePick(TSession& s);
void RouteExclude(TSession& s);
void FireRoute(TSession& s);
void FireRouteThenFire(TSession& s);

// The report editor, the libraries and the symbol editor (CommandsWindows.cpp).
void ReportType(TSession& s);
void ReportMenu(TSession& s);
void Library(TSession& s);
void SymbolEditor(TSession& s);

} // namespace arv::explore
