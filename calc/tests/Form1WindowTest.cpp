// The data window as a window, headless: every menu item as delivered, the
// tool bar, the pages, and the form passing the user's actions on.
#include "calc/ui/Form1Window.h"
#include "calc/ui/NasDlgWindow.h"

#include "DataWindowFixture.h"
#include "SampleNetwork.h"

#include "calc/engine/NetworkPreparation.h"
#include "calc/model/FlowUnits.h"
#include "calc/testing/SampleMine.h"
#include "calc/testing/SyntheticMine.h"

#include "platform/IniFile.h"
#include "platform/qt/GridView.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using namespace arv;

namespace {

// Each expected item holds its caption in UTF-8, its shortcut in the text form
// QKeySequence::toString gives (empty for none) and a hidden flag. A hidden item is expected to be
// both invisible and disabled.
struct TExpectedItem {
    const char* caption;
    const char* shortCut;
    bool hidden;
};

// A top-level menu as delivered. The items are listed in menu order, and hidden has the same
// double meaning (invisible and disabled) as for an item.
struct TExpectedMenu {
    const char* caption;
    bool hidden;
    std::vector<TExpectedItem> items;
};

// "Word" and "Excel" hold the same items.
const std::vector<TExpectedItem> kOfficeItems = {
    {"Общая таблица", "", false},
    {"Потребители", "", false},
    {"Вентиляторы", "", false},
    {"Давление", "", false},
    {"Устойчивость для 1 ветви", "", false},
    {"Сводный расчет устойчивости схемы для вент.устройств", "", false},
    {"Сводный расчет устойчивости схемы при пожарах", "", false}};

// The menus as the window is delivered.
const std::vector<TExpectedMenu> kMenus = {
    {"Данные",
     false,
     {{"Новые", "", true},
      {"Загрузить", "F3", true},
      {"Сохранить", "F2", true},
      {"Сохранить как...", "", true},
      {"Загрузить нач.данные", "", true},
      {"Сохр.данных  рев.реж.", "", true},
      {"База вентиляторов", "", false},
      {"База вент. устройств", "", false},
      {"Закрыть", "", true}}},
    {"Расчеты",
     false,
     {{"Естест.распределение", "F5", false},
      {"Опт.распределение", "", false},
      {"Идеальн.распределение", "", false},
      {"Расчет концентраций газа", "", false},
      {"Расчет тепловой депрессии", "", false},
      {"Расчет естественной тяги", "", false},
      {"Расчет сопротивлений", "", false},
      {"Расчет сопротивления окна", "", false},
      {"Отказ вентиляционного устройства", "", false},
      {"Сводный расчет устойчивости для вент.устройств", "", false},
      {"Пожар в выработке", "", false},
      {"Сводный расчет устойчивость при пожарах", "", false},
      {"Расчет времени распр. газов", "", false}}},
    {"Рев.реж",
     true,
     {{"Подготовка данных", "", false},
      {"Расчет ест.распределения", "", false},
      {"Анализ устойч. при пожаре", "", false},
      {"Расчет концентраций газа", "", false},
      {"Расчет времени распр.пожара", "", false}}},
    {"Отчет", false, {}},
    {"Word", false, kOfficeItems},
    {"Excel", false, kOfficeItems},
    {"Настройка", false, {}},
    {"Сервис",
     false,
     {{"Импорт ИД из ДОС", "", true},
      {"Импорт из Тровел", "", false},
      {"Импорт из Тровел 2", "", false},
      {"Импорт библ.вент.", "", true},
      {"Импорт из Орнал (dbf)", "", true},
      {"Импорт схемы Tresk", "", true},
      {"Экспорт в Word, Excel", "", false},
      {"Word", "", false},
      {"Excell", "", false},
      {"Калькулятор", "Ctrl+F5", false},
      {"Поиск по колонке", "F4", false},
      {"Сортировка по колонке", "", false},
      {"График вентилятора", "", false},
      {"Схема вентиляции", "", false}}},
    {"Справка",
     false,
     {{"Справка", "", false}, {"О программе", "", false}, {"Страница в Интернете", "", false}}},
};

// Names the fixture's drawing file before any test body builds a TForm1, so every form here sees
// the name from its construction.
struct Form1Test : test::DataWindowTest {
    Form1Test() { drawing.fileName = File("mine.grh"); }
};

// The captions in this file are UTF-8 literals; fromUtf8 keeps the Cyrillic intact when comparing
// with Qt texts.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// Compares the menu bar with kMenus position by position. The ASSERTs on the counts stop early, so
// top[m] and items[i] are never indexed past their end. SCOPED_TRACE adds the menu and item
// captions to any failure.
TEST_F(Form1Test, MenusAreAsDelivered) {
    TForm1 form(w);
    QList<QAction*> top = form.menuBar()->actions();
    ASSERT_EQ(kMenus.size(), static_cast<size_t>(top.size()));
    for (size_t m = 0; m < kMenus.size(); ++m) {
        const TExpectedMenu& e = kMenus[m];
        QAction* a = top[static_cast<int>(m)];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(U(e.caption), a->text());
        EXPECT_EQ(!e.hidden, a->isVisible());
        EXPECT_EQ(!e.hidden, a->isEnabled());
        // An action without a submenu counts as one with no items, which is what the empty lists
        // of "Отчет" and "Настройка" expect.
        QList<QAction*> items = a->menu() ? a->menu()->actions() : QList<QAction*>();
        ASSERT_EQ(e.items.size(), static_cast<size_t>(items.size()));
        for (size_t i = 0; i < e.items.size(); ++i) {
            const TExpectedItem& x = e.items[i];
            QAction* item = items[static_cast<int>(i)];
            SCOPED_TRACE(x.caption);
            EXPECT_EQ(U(x.caption), item->text());
            // An item with no shortcut gives an empty string, matching the empty shortCut fields.
            // "Ctrl+F5" is the portable text form of a shortcut.
            EXPECT_EQ(QString::fromLatin1(x.shortCut), item->shortcut().toString());
            EXPECT_EQ(!x.hidden, item->isVisible());
            EXPECT_EQ(!x.hidden, item->isEnabled());
        }
    }
    // The model agrees with the window: the same items in the same order.
    size_t n = 0;
    // Counts each menu as 1 plus its items. For kMenus that is 9 menus and 9+13+5+0+7+7+0+14+3 =
    // 58 items, so 67.
    for (const TMenu& menu : w.Menus()) n += 1 + menu.Items.size();
    size_t expected = 0;
    for (const auto& m : kMenus) expected += 1 + m.items.size();
    EXPECT_EQ(expected, n);
}

TEST_F(Form1Test, ToolBarPagesAndFields) {
    // The network text is set before the form exists, so the fields are filled from the sample
    // when the form is built. Form1 must then point at this form.
    calc.NetworkDataText = test::SampleNetworkText();
    TForm1 form(w);
    EXPECT_EQ(&form, Form1);
    EXPECT_EQ(U("Arvalen  Тальвер"), form.windowTitle());
    EXPECT_EQ(QSize(400, 400), form.size());

    auto* bar = form.findChild<QToolBar*>("ToolBar");
    ASSERT_NE(nullptr, bar);
    const char* hints[] = {"Расчет ест.распр.",
                           "калькулятор",
                           "Фиксирование левой колонки",
                           "Поиск в текущей колонке",
                           "График работы вентиляторов",
                           "Запустить Word",
                           "Запустить Excel",
                           "Сортировка по колонке",
                           "Схема вентиляции"};
    ASSERT_EQ(9, bar->actions().size());
    // The tooltips are checked in tool bar order. The actions at 5 and 6 also carry the one-letter
    // texts "W" and "X".
    for (int i = 0; i < 9; ++i) EXPECT_EQ(U(hints[i]), bar->actions()[i]->toolTip());
    EXPECT_EQ("W", bar->actions()[5]->text());
    EXPECT_EQ("X", bar->actions()[6]->text());
    // Triggering the third action must fix one column of the data grid: FixedCols becomes 1.
    bar->actions()[2]->trigger();
    EXPECT_EQ(1, t.TablDan.FixedCols());

    QTabWidget* pages = form.Notebook();
    const char* captions[] = {"Общие",    "Сеть",         "Вентиляторы", "Потребители",
                              "Давление", "Устойчивость", "   ",         "Узлы"};
    // There are eight pages, and the seventh caption is three spaces. A new form opens on
    // PageNetwork.
    ASSERT_EQ(8, pages->count());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(U(captions[i]), pages->tabText(i));
    EXPECT_EQ(PageNetwork, pages->currentIndex());

    // Fields show the data and take what is typed.
    auto* name = form.findChild<QLineEdit*>("NameSh");
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(U("Шахта"), name->text());
    EXPECT_TRUE(form.findChild<QLineEdit*>("UzPov")->isReadOnly());
    EXPECT_EQ("1;25;", form.findChild<QLineEdit*>("UzPov")->text());
    EXPECT_TRUE(form.findChild<QLineEdit*>("NameVarAv")->isHidden());
    name->setFocus();
    name->selectAll();
    // The event has key 0 and the text "Ю". QLineEdit inserts that text over the selection, so the
    // name becomes that one letter, and the form passes it into t.NameSh.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, U("Ю"));
    QApplication::sendEvent(name, &press);
    EXPECT_EQ(Ru("Ю"), t.NameSh);

    // A command that changes the page moves the notebook.
    pages->setCurrentIndex(PageConsumers);
    // Changing the tab must reach the model. GotoBranchRow and FormActivate then bring the
    // notebook back to the network page, where TablDan's grid is visible and TablID's is not.
    EXPECT_EQ(PageConsumers, w.ActivePage());
    t.GotoBranchRow(0, 2);
    w.FormActivate();
    EXPECT_EQ(PageNetwork, pages->currentIndex());
    EXPECT_TRUE(form.GridView(t.TablDan)->isVisibleTo(&form));
    EXPECT_FALSE(form.GridView(t.TablID)->isVisibleTo(&form));

    // Reports appear in their memos.
    t.MemoDav.Add(Ru("Д А В Л Е Н И Е"));
    // The memo's lines reach the QPlainTextEdit only on Refresh, so the text is checked after it.
    form.Refresh();
    EXPECT_EQ(U("Д А В Л Е Н И Е"), form.findChild<QPlainTextEdit*>("MemoDav")->toPlainText());
}

TEST_F(Form1Test, TypePickerOpensOnDoubleClickAndWritesOnEnter) {
    TForm1 form(w);
    // The form is shown so that the list can become visible at all. A double-click on column 2 of
    // row 3 opens "VybTip" with 10 entries.
    form.show();
    t.TablDan.SetRowCount(3);
    t.TablDan.SetCurrent(3, 2);
    t.TablDan.DblClick();
    auto* list = form.findChild<QListWidget*>("VybTip");
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(10, list->count());
    list->setCurrentRow(6);
    // Return on the entry at row 6 writes "ОЗ" into the cell, closes the list and marks the table
    // modified.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_EQ(Ru("ОЗ"), t.TablDan.Cells(3, 2));
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(t.TablDan.Modified);
}

TEST_F(Form1Test, ClosingStoresThePlaceAndTheSettings) {
    // Left = 50 is written to the settings before the form is built, to check that showing the
    // form reads its place. The inner block destroys the form, so the closing has written its
    // settings and cleared Form1 before they are read back.
    TIniFile(SettingsFileName()).WriteInteger("Form1", "Left", 50);
    {
        TForm1 form(w);
        form.show();
        EXPECT_EQ(50, form.x());
        form.resize(700, 500);
        form.close();
    }
    TIniFile ini(SettingsFileName());
    // The width is read under the key "Widhs", as the test expects it to be written.
    EXPECT_EQ(700, ini.ReadInteger("Form1", "Widhs", 0));
    EXPECT_EQ(500, ini.ReadInteger("Form1", "Height", 0));
    EXPECT_EQ(nullptr, Form1);
}

namespace {

// Looks up an item by both captions, so an item caption present in two menus, such as "Расчет
// концентраций газа", is found in the menu asked for. Returns nullptr when nothing matches.
QAction* MenuItem(TForm1& form, const char* menu, const char* item) {
    for (QAction* top : form.menuBar()->actions())
        if (top->text() == U(menu) && top->menu())
            for (QAction* a : top->menu()->actions())
                if (a->text() == U(item)) return a;
    return nullptr;
}

// "Настройка", the unit's button, OK: as the user switches the flow unit.
void SwitchUnit(TForm1& form, TNasDlg* dialog, const char* unit) {
    // Needs a dialog set with SetSettingsDialog. "Nastr" opens it, every radio button whose text
    // equals the unit is clicked, and OK applies the choice.
    form.Action("Nastr")->trigger();
    for (auto* b : dialog->findChildren<QRadioButton*>())
        if (b->text() == U(unit)) b->click();
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

} // namespace

// The fire run splits the burning branch for its own work (a pseudo-branch
// and node 2001); the "Общие" page still shows the sample's 14 branches and
// 14 nodes, as after the natural run.
TEST_F(Form1Test, GeneralPageCountsTheNetworkWhateverTheRun) {
    TForm1 form(w);
    test::BuildSampleMine(t);
    auto* branches = form.findChild<QLineEdit*>("BranchCount");
    auto* nodes = form.findChild<QLineEdit*>("NodeCount");
    ASSERT_NE(nullptr, branches);
    ASSERT_NE(nullptr, nodes);

    // The natural run through the menu fills both counts with 14.
    MenuItem(form, "Расчеты", "Естест.распределение")->trigger();
    EXPECT_EQ("14", branches->text());
    EXPECT_EQ("14", nodes->text());

    const int inclined = FirstDataRow + 10;
    // Writes "5" into column 18 of the 11th data row and makes that row current. The fire run then
    // asks to confirm branch 11, and the scripted answer is Yes.
    t.TablDan.SetCells(18, inclined, "5");
    t.TablDan.SetCurrent(0, inclined);
    messages.Expect(mrYes, "Пожар в ветви 11 Уклон вспомогательный Расчитать? ");
    MenuItem(form, "Расчеты", "Пожар в выработке")->trigger();
    EXPECT_EQ(messages.PendingExpectations(), 0u);
    EXPECT_EQ('P', calc.CalcOptions[2]);
    // BranchWorkCount is 15: the sample's 14 branches plus the pseudo-branch.
    EXPECT_EQ(16, calc.BranchWorkCount + 1) << "the work counts keep the pseudo-branch";
    EXPECT_EQ("14", branches->text());
    EXPECT_EQ("14", nodes->text());
}

// A switch of the flow unit in "Настройка" keeps what every flow means: the
// required flows are written in the new unit, and F5 gives the sample's
// flows in m3/s as before, in either unit and back.
TEST_F(Form1Test, FlowUnitSwitchKeepsEveryFlow) {
    TForm1 form(w);
    // The form is the Qt parent of the dialog, so the form deletes it.
    auto* dialog = new TNasDlg(nasDlg, calc.CalcOptions, t, w.WindowSettings(), &form);
    form.SetSettingsDialog(dialog);
    test::BuildSampleMine(t);
    // Copies BranchFlow[0..14], that is, slot 0 and the 14 branches numbered from 1. The vectors
    // are compared bit for bit.
    auto naturalRun = [&] {
        MenuItem(form, "Расчеты", "Естест.распределение")->trigger();
        EXPECT_EQ(0, calc.CalcErrorFlag);
        return std::vector<double>(calc.BranchFlow.begin(), calc.BranchFlow.begin() + 15);
    };
    auto switchTo = [&](const char* unit) {
        // Modified is cleared first, so the expectation proves that the switch itself marked the
        // table modified.
        t.TablDan.Modified = false;
        SwitchUnit(form, dialog, unit);
        EXPECT_TRUE(t.TablDan.Modified);
    };
    const int face = FirstDataRow + 5; // "Лава 2", fixed at 6 m3/s
    const std::vector<double> unswitched = naturalRun();
    switchTo("м3/мин");
    // The fixed 6 m3/s becomes 6 × 60 = 360 m3/min. The fan table's flow and the reverse table's
    // title follow the same unit.
    EXPECT_EQ("360", t.TablDan.Cells(10, face));
    EXPECT_EQ(FlowTextInUnit(unswitched[10], 60), t.TablVen.Cells(6, FirstDataRow));
    EXPECT_EQ(Ru("воздуха, м3/мин"), t.TablVenRev.Cells(6, 1));
    EXPECT_EQ(unswitched, naturalRun());
    switchTo("м3/с");
    EXPECT_EQ("6", t.TablDan.Cells(10, face));
    EXPECT_EQ(unswitched, naturalRun());
    EXPECT_EQ(drawing.resultsWritten, 5);

    // A typed flow is shown in the column's form of the other unit, and as
    // typed again on the way back.
    t.TablDan.SetCells(10, face, "0,125");
    switchTo("м3/мин");
    EXPECT_EQ("8", t.TablDan.Cells(10, face));
    switchTo("м3/с");
    EXPECT_EQ("0,125", t.TablDan.Cells(10, face));
}

// Typed flows (whole, one and two decimals) in either unit, there and back: the calculation reads
// the typed number over its unit to the last bit, in the other unit too, and the texts come back
// as typed. A generated mine with flows typed in m3/min gives the same flows in m3/s.
TEST_F(Form1Test, TypedFlowsMeanTheSameInEitherUnit) {
    TForm1 form(w);
    auto* dialog = new TNasDlg(nasDlg, calc.CalcOptions, t, w.WindowSettings(), &form);
    form.SetSettingsDialog(dialog);
    // Reads the branch table into calc and returns the text of column 10 together with
    // RequiredFlow[1..1200], the flows the calculation uses.
    auto read = [&] {
        ReadBranchTable(t, calc);
        const auto flow = calc.RequiredFlow.begin();
        return std::pair(t.TablDan.Cols(10), std::vector<double>(flow + 1, flow + 1201));
    };
    // The unit is also the divisor from a typed number to m3/s: 1 for m3/s, 60 for m3/min.
    for (int unit : {1, 60}) {
        SwitchUnit(form, dialog, unit == 1 ? "м3/с" : "м3/мин");
        for (int i = 0, r = FirstDataRow; i < 1200; ++i, ++r) {
            const int cells[] = {i + 1, 1 + i % 999, 1000 + i % 999};
            for (int col : {0, 1, 2}) t.TablDan.SetCells(col, r, std::to_string(cells[col]));
            // Rows with i % 3 == 1 get one decimal (i % 10), and rows with i % 3 == 2 get two (10
            // + i % 90). For example, i = 4 gives "29,4" and i = 5 gives "36,15".
            const std::string decimals = "," + std::to_string(i % 3 == 1 ? i % 10 : 10 + i % 90);
            t.TablDan.SetCells(10, r,
                               i < 2 ? (i ? "45,2" : "20")
                                     : std::to_string(1 + i * 7 % 997) + (i % 3 ? decimals : ""));
        }
        t.TablDan.SetRowCount(FirstDataRow + 1200);
        const auto typed = read();
        // Exact equality: 45.2 typed in m3/min must give exactly 45.2 / 60.
        ASSERT_EQ(45.2 / unit, typed.second[1]);
        SwitchUnit(form, dialog, unit == 1 ? "м3/мин" : "м3/с");
        // After a switch to the other unit the numbers read stay the same. After a switch back,
        // the texts are as typed as well.
        EXPECT_EQ(typed.second, read().second);
        SwitchUnit(form, dialog, unit == 1 ? "м3/с" : "м3/мин");
        EXPECT_EQ(typed, read());
    }
    messages.AllowAny(); // some fixed flows ask for negative regulators
    test::TSyntheticMineOptions o;
    // A 2-level mine, 16 by 14, with 12 consumers. ASSERT_GE guards the sizes that the loops below
    // rely on.
    o.Levels = 2, o.Width = 16, o.Depth = 14, o.Consumers = 12;
    int typed = 0, branches = test::BuildSyntheticMine(t, o).Branches;
    ASSERT_GE(branches, 500);
    for (int r = FirstDataRow; r < t.TablDan.RowCount(); ++r)
        if (const double q = CellFlow(t.TablDan, 10, r, 1); q > 0 && ++typed)
            t.TablDan.SetCells(10, r, ExactNumberText(std::round(q * 600 + 3 + r % 7) / 10));
    ASSERT_GE(typed, 10);
    for (char accuracy : {'D', 'S'}) {
        calc.CalcOptions[1] = accuracy;
        std::vector<double> flows[2];
        // Run 0 reads the flows in m3/min and run 1 after a switch to m3/s. For each accuracy both
        // runs must give equal flows bit for bit.
        for (int run = 0; run < 2; ++run) {
            SwitchUnit(form, dialog, run == 0 ? "м3/мин" : "м3/с");
            MenuItem(form, "Расчеты", "Естест.распределение")->trigger();
            flows[run].assign(calc.BranchFlow.begin(), calc.BranchFlow.begin() + branches + 1);
        }
        EXPECT_EQ(flows[0], flows[1]) << accuracy;
    }
}

// Typed, pasted or left as it shows, a number is what the runs read; a word
// where one belongs is named, not read as 0.
TEST_F(Form1Test, EveryNumberIsTheOneTypedOrItIsRefused) {
    // The clipboard double stands in for the system one, so the paste below reads "0.005".
    test::TMemoryClipboardDouble clipboard;
    TForm1 form(w);
    auto* dialog = new TNasDlg(nasDlg, calc.CalcOptions, t, w.WindowSettings(), &form);
    form.SetSettingsDialog(dialog);
    test::BuildSampleMine(t);
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    TGridView* view = form.GridView(t.TablDan);
    // Makes the cell current and presses the first key on the view, with Ctrl when it is V for a
    // paste. The rest is typed into whichever widget then has focus, and Return commits it.
    auto type = [&](int col, int row, const char* keys, Qt::Key first) { // as the user types
        view->setFocus();
        view->setCurrentIndex(view->FromGrid(col, row));
        QTest::keyClick(view, first, first == Qt::Key_V ? Qt::ControlModifier : Qt::NoModifier);
        QTest::keyClicks(QApplication::focusWidget(), keys);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    const int face = FirstDataRow + 4;
    // "4" then ".125" must be stored as "4,125", a plain "2" in column 20 as "2,00", and the
    // pasted "0.005" as "0,005".
    type(6, FirstDataRow, ".125", Qt::Key_4);
    type(20, FirstDataRow, "", Qt::Key_2);
    clipboard.SetText("0.005");
    type(4, FirstDataRow, "", Qt::Key_V);
    const TModGrid& d = t.TablDan;
    EXPECT_EQ("0,005 4,125 2,00", d.Cells(4, 2) + " " + d.Cells(6, 2) + " " + d.Cells(20, 2));
    SwitchUnit(form, dialog, "м3/мин");
    // "45,2" is typed while the unit is m3/min. The cell later shows "45" or "0,75", and F2 then
    // Return must keep exactly 45.2 / 60.
    type(10, face, "5,2", Qt::Key_4);
    MenuItem(form, "Расчеты", "Естест.распределение")->trigger();
    for (const char* unit : {"м3/мин", "м3/с"}) { // shown "45", then "0,75": Enter keeps it
        SwitchUnit(form, dialog, unit);
        type(10, face, "", Qt::Key_F2);
        EXPECT_EQ(45.2 / 60, CellFlow(t.TablDan, 10, face, calc.CalcOptions.FlowUnit)) << unit;
    }
    // One empty answer is queued for the fixture's field dialog before the reverse-mode
    // preparation. The reverse table must hold the same exact flow in m3/s.
    fieldDialog.answers = {std::nullopt};
    messages.AllowAny();
    MenuItem(form, "Рев.реж", "Подготовка данных")->trigger();
    EXPECT_EQ(45.2 / 60, CellFlow(t.TablDanRev, 10, face, 1));
    messages.AllowAny(false);

    // A word in the fan's number column must stop the run with a message naming the text and the
    // column. The scripted answer is Cancel.
    t.TablVen.SetCells(0, FirstDataRow, Ru("№10"));
    messages.Expect(mrCancel, "Ошибка номера вентилятора: неверное число \"№10\" в столбце "
                              "\"Номер ветви\"");
    MenuItem(form, "Расчеты", "Естест.распределение")->trigger();
    t.TablVen.SetCells(0, FirstDataRow, "10");
    QKeyEvent word(QEvent::KeyPress, 0, Qt::NoModifier, U("норма"));
    // A word in the pressure field stops the draught run, so the draught value in column 18 of the
    // 13th data row keeps "12".
    QApplication::sendEvent(form.findChild<QLineEdit*>("Pnar"), &word);
    messages.Expect(mrCancel, "В поле \"Барометрическое давл.на поверхн\" должно быть число");
    MenuItem(form, "Расчеты", "Расчет естественной тяги")->trigger();
    EXPECT_EQ("12", t.TablDan.Cells(18, FirstDataRow + 12)) << "no draught computed";
}
