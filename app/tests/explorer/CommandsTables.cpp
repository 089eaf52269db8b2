// The explorer's commands on the data window's tables and fields, and the
// settings dialog "Настройка".
#include "app/tests/explorer/Commands.h"

#include "calc/ui/Form1Window.h"
#include "platform/Cp1251.h"
#include "platform/Services.h"
#include "platform/qt/GridView.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace arv::explore {

// The data window shown on one of its pages.
void ShowPage(TSession& s, int page) {
    s.p->Form1->show();
    s.p->Form1->Notebook()->setCurrentIndex(page);
}

void Page(TSession& s) {
    ShowPage(s, s.Int(0, s.p->Form1->Notebook()->count() - 1));
}

namespace {

// A table of the data window by its name, on its page, with a cell of it
// made current; nullptr when the page does not show it or the cell is not
// there.
TGridView* TableCell(TSession& s, const std::string& name, int col, int row) {
    TNetworkTables& t = s.Tables();
    const std::pair<TModGrid*, int> tables[] = {
        {&t.TablDan, PageNetwork},    {&t.TablVen, PageFans},       {&t.TablPotr, PageConsumers},
        {&t.TablDanRev, PageReverse}, {&t.TablVenRev, PageReverse}, {&t.TablID, PageNetwork}};
    auto [grid, page] = *std::find_if(std::begin(tables), std::end(tables),
                                      [&](auto& g) { return g.first->Name() == name; });
    ShowPage(s, page);
    QApplication::processEvents();
    TGridView* view = s.p->Form1->GridView(*grid);
    if (!view || !view->isVisible() || col >= grid->ColCount() || row >= grid->RowCount())
        return nullptr;
    view->setFocus();
    view->setCurrentIndex(view->FromGrid(col, row));
    return view;
}

const std::vector<std::string> kTables = {"TablDan",    "TablVen", "TablPotr",
                                          "TablDanRev", "TablID",  "TablVenRev"};

// A text typed into a cell as the user types it; an empty one deletes.
void TypeInto(TSession& s, const std::string& name, int col, int row, const std::string& text) {
    TGridView* view = TableCell(s, name, col, row);
    if (!view) return;
    const QString typed = QString::fromUtf8(text.c_str());
    if (typed.isEmpty()) return QTest::keyClick(view, Qt::Key_Delete);
    Type(typed.left(1), view);
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != view) {
        Type(typed.mid(1), editor);
        QTest::keyClick(editor, Qt::Key_Return);
    }
}

} // namespace

// A typed cell of an editable table: the first key opens the cell's
// editor, the rest go into it; an empty text is Delete.
void TypeCell(TSession& s) {
    const std::string name = s.Pick(kTables);
    const int col = s.Int(0, 19), row = s.Int(FirstDataRow, 16);
    const std::string text = s.Text({"45,2", "45.2", "0,75333333333333", "0,017", "20", "1e3", "",
                                     "abc", "3", "Лава", std::string(300, '7'), "-1", "84925,92"});
    TypeInto(s, name, col, row, text);
}

// A gas inflow typed into a row of the branch table, the air distribution
// computed (an edit drops its results), then "Расчет концентрации газа"
// reads the column.
void GasInflow(TSession& s) {
    const int row = s.Int(FirstDataRow, 16);
    TypeInto(s, "TablDan", 16, row, s.Text({"0,05", "abc", "", "1e-3", "Лава"}));
    s.DataCommand("Rasc_ER");
}

// A required flow typed into the branch table with more digits than the
// column shows, as an engineer types a measured or planned flow.
void TypeFlow(TSession& s) {
    const int row = s.Int(FirstDataRow, 16);
    TypeInto(s, "TablDan", 10, row,
             s.Text({"0,75333333333333", "0,0123", "45,25", "1,23456", "7,1e-2"}));
}

// The table's keys that change a cell or a row without typing: paste and
// cut (both key forms), Delete, F7 (insert a row) and F8 (remove a row),
// with a text of the seed on the clipboard.
void ClipboardKey(TSession& s) {
    const std::string name = s.Pick(kTables);
    const int col = s.Int(0, 19), row = s.Int(FirstDataRow, 16);
    const std::string key =
        s.Pick({"Ctrl+V", "Ctrl+V", "Shift+Insert", "Ctrl+X", "Ctrl+Delete", "Delete", "F8", "F7"});
    const std::string text =
        s.Text({"99", "3", "0.005", "45,2", "", "abc", "-1", "7", "2", "Лава"});
    Clipboard().SetText(Utf8ToCp1251(text));
    TGridView* view = TableCell(s, name, col, row);
    if (!view) return;
    const std::pair<const char*, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys[] = {
        {"Ctrl+V", {Qt::Key_V, Qt::ControlModifier}},
        {"Shift+Insert", {Qt::Key_Insert, Qt::ShiftModifier}},
        {"Ctrl+X", {Qt::Key_X, Qt::ControlModifier}},
        {"Ctrl+Delete", {Qt::Key_Delete, Qt::ControlModifier}},
        {"Delete", {Qt::Key_Delete, Qt::NoModifier}},
        {"F8", {Qt::Key_F8, Qt::NoModifier}},
        {"F7", {Qt::Key_F7, Qt::NoModifier}}};
    for (const auto& [label, k] : keys)
        if (key == label) QTest::keyClick(view, k.first, k.second);
    // The user goes on to another cell, as after typing.
    view->setCurrentIndex(view->FromGrid(0, FirstDataRow));
}

// A field of the general page: the mine's name, variant, the air's
// temperatures and pressures, surface nodes; the text typed goes after
// what the field holds.
void TypeField(TSession& s) {
    ShowPage(s, PageGeneral);
    const std::string name = s.Pick(
        {"NameSh", "NameVar", "NameVarAv", "Tnar", "Psh", "UzPov", "Pnar", "Tsh", "Pnar", "Tnar"});
    const std::string text = s.Text({"x", "12,5", "Шахта", "", "0", "-5", "1e3", "760.5", "абв"});
    auto* edit = s.p->Form1->findChild<QLineEdit*>(QString::fromStdString(name));
    if (!edit || !edit->isVisible()) return;
    edit->setFocus();
    if (text.empty()) return QTest::keyClick(edit, Qt::Key_Backspace);
    Type(QString::fromUtf8(text.c_str()), edit);
}

// F8 on "Потребители", then a click on another cell, as a user goes on.
void DeleteConsumer(TSession& s) {
    ShowPage(s, PageConsumers);
    QApplication::processEvents();
    TGridView* view = s.p->Form1->GridView(s.Tables().TablPotr);
    view->setFocus();
    view->setCurrentIndex(view->FromGrid(s.Int(0, 5), s.Int(FirstDataRow, 6)));
    QTest::keyClick(view, Qt::Key_F8);
    view->setCurrentIndex(view->FromGrid(0, FirstDataRow));
}

namespace {

// "Настройка" of the data window, shown by its menu (it stays as it was
// left while open); nullptr when it did not show.
QDialog* OptionsDialog(TSession& s) {
    s.DataCommand("Nastr");
    auto* dialog = s.p->Form1->findChild<QDialog*>("NasDlg");
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

void ClickRadio(QDialog* dialog, const std::string& utf8) {
    for (auto* r : dialog->findChildren<QRadioButton*>())
        if (r->text() == QString::fromUtf8(utf8.c_str())) r->click();
}

void CloseOptions(QDialog* dialog, bool ok) {
    dialog->findChild<QDialogButtonBox*>()
        ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
        ->click();
}

const std::vector<std::string> kUnits = {"м3/с", "м3/мин"};
const std::vector<std::string> kOptions = {"0.1   м3/с", "0.001 м3/с", "Стандартный",
                                           "Модифицированный"};

// One radio of a group, then OK or Отмена.
void Settings(TSession& s, const std::vector<std::string>& radios) {
    QDialog* dialog = OptionsDialog(s);
    if (!dialog) return;
    ClickRadio(dialog, s.Pick(radios));
    CloseOptions(dialog, s.Pick({"OK", "Отмена"}) == "OK");
}

} // namespace

void Unit(TSession& s) {
    Settings(s, kUnits);
}

void Options(TSession& s) {
    Settings(s, kOptions);
}

// "Настройка" opened and a radio chosen, left open across the steps that
// follow until OptionsClose answers it.
void OptionsOpen(TSession& s) {
    std::vector<std::string> radios = kUnits;
    radios.insert(radios.end(), kOptions.begin(), kOptions.end());
    if (QDialog* dialog = OptionsDialog(s)) ClickRadio(dialog, s.Pick(radios));
}

void OptionsClose(TSession& s) {
    auto* dialog = s.p->Form1->findChild<QDialog*>("NasDlg");
    const bool ok = s.Pick({"OK", "Отмена"}) == "OK";
    if (dialog && dialog->isVisible()) CloseOptions(dialog, ok);
}

// "Новая таблица": one button of the dialog's larger group.
void NewTable(TSession& s) {
    QDialog* dialog = OptionsDialog(s);
    if (!dialog) return;
    const int k = s.Int(0, 3);
    for (auto* group : dialog->findChildren<QButtonGroup*>())
        if (group->buttons().size() > 2 && k < group->buttons().size())
            group->buttons()[k]->click();
    CloseOptions(dialog, s.Pick({"OK", "Отмена"}) == "OK");
}

namespace {

// "Новая таблица" set to button k of the dialog's larger group; the one
// set before.
int SetNewTable(TSession& s, int k) {
    int was = -1;
    if (QDialog* dialog = OptionsDialog(s)) {
        for (auto* group : dialog->findChildren<QButtonGroup*>())
            if (group->buttons().size() > 2) {
                was = group->buttons().indexOf(group->checkedButton());
                group->buttons()[k]->click();
            }
        CloseOptions(dialog, true);
    }
    return was;
}

} // namespace

// A pressure survey as the initial data: "Новая таблица" set to
// "Топология+давление", then "Загрузить нач.данные" of a file the seed
// picks (the survey the folder holds, or none), and "Расчет сопротивлений"
// on the data loaded. A user who kept the data shown runs nothing and puts
// the option back. The step changes an option before its load and the data
// after it: it is no way out of its own ("DataLoad Dan_OpenID" is).
void SurveyResistances(TSession& s) {
    const int was = SetNewTable(s, 2);
    const int replaced = s.replaced;
    HiddenItem(s, "Dan_OpenID");
    if (s.replaced != replaced)
        s.DataCommand("Rasc_Sopr");
    else if (was >= 0)
        SetNewTable(s, was);
}

// The same data run in both units: the solver's flows of each run that
// completed (a run stopped by a question about the network holds no flows).
// The options are the same for both: a dialog left open is cancelled first.
void RunBothUnits(TSession& s) {
    const TCalcContext& c = DataWindowController().CalcContext();
    if (auto* open = s.p->Form1->findChild<QDialog*>("NasDlg"); open && open->isVisible())
        CloseOptions(open, false);
    for (int k = 0; k < 2; ++k) {
        s.DataCommand("Rasc_ER");
        // A stopped run empties the flow column it would have filled.
        const bool completed = !Trim(s.Tables().TablDan.Cells(11, FirstDataRow)).empty();
        s.runFlows[k] = completed ? c.BranchFlow : std::vector<double>{};
        QDialog* dialog = OptionsDialog(s);
        if (!dialog) return;
        ClickRadio(dialog, c.CalcOptions.FlowUnit == 60 ? "м3/с" : "м3/мин");
        CloseOptions(dialog, true);
    }
}

} // namespace arv::explore
