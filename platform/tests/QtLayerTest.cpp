/*
 * Tests the Qt layer: conversion between CP1251 text and QString, turning filter strings into Qt
 * name filters, the file dialog, and TGridView shown over a TStringGridModel. The grid model is
 * addressed as (column, row) and keeps its fixed rows as headings, so view row = grid row − fixed
 * rows. Handlers set on the model (OnSetEditText, OnKeyDown, OnKeyPress, OnSelectCell) receive
 * what the view's edits, keys and selection changes produce. main creates TQtTestDesk and selects
 * the offscreen platform before QApplication exists. Tests defined after main still run because
 * gtest registers them statically.
 */
#include "platform/Cp1251.h"
#include "platform/qt/GridView.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtText.h"
#include "platform/testing/QtTestDesk.h"
#include "platform/testing/TestFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace arv;

namespace {
// A grid laid out as the network tables are: two heading rows, no fixed column.
void MakeTable(TStringGridModel& g) {
    // Cells are addressed (column, row). Rows 0–1 hold the headings, so "1" sits in the first data
    // row (grid row 2) and "2,5" in the second (grid row 3).
    g.SetColCount(3);
    g.SetRowCount(5);
    g.SetFixedRows(2);
    g.SetFixedCols(0);
    g.SetCells(0, 0, Ru("Номер"));
    g.SetCells(0, 1, Ru("ветви"));
    g.SetCells(0, 2, "1");
    g.SetCells(1, 3, "2,5");
}
} // namespace

TEST(QtText, ConvertsAtTheBoundary) {
    // A character that CP1251 has no code for comes out as "?", in both directions.
    EXPECT_EQ(QString::fromUtf8("Расход м3/с №"), ToQString(Ru("Расход м3/с №")));
    EXPECT_EQ(QString::fromUtf8("?"), ToQString(Ru("³")));
    EXPECT_EQ(Ru("Ёлка"), FromQString(QString::fromUtf8("Ёлка")));
    EXPECT_EQ("?", FromQString(QString::fromUtf8("漢")));
}

TEST(QtServices, FilterStringsBecomeQtNameFilters) {
    QString selected;
    // Each "description|pattern" pair becomes "description (pattern)", and pairs are joined with
    // ";;". "*.*" becomes "*". The index counts from 1, so 2 selects the second pair.
    QString f = QtFilterFromPlatformFilter(Ru("Схема|*.grh|Все файлы|*.*"), 2, &selected);
    EXPECT_EQ(QString::fromUtf8("Схема (*.grh);;Все файлы (*)"), f);
    EXPECT_EQ(QString::fromUtf8("Все файлы (*)"), selected);
    // A description that names its patterns names them once.
    EXPECT_EQ(QString::fromUtf8("Файлы Tresk (*.MINE)"),
              QtFilterFromPlatformFilter(Ru("Файлы Tresk (*.MINE)|*.MINE;*.mine"), 1, nullptr));
    // 10752 / 1024 = 10.5, written with a decimal comma and a Russian unit.
    EXPECT_EQ(QString::fromUtf8("10,5 КБ"), FileSizeText(10752));
}

// The mine-file filter lists a ".mine" as well as a ".MINE", and the list
// reads in Russian.
TEST(QtServices, FileDialogListsTheFilterFilesInAnyCase) {
    const auto dir = test::MakeTestFolder();
    for (const char* name : {"a.mine", "b.MINE", "c.grh"})
        ASSERT_TRUE(WriteFileAtomic((dir / name).string(), "x"));
    TFileDialogRequest request;
    request.filter = Ru("Файлы схем вентиляции (*.grh)|*.grh|Файлы Tresk (*.MINE)|*.MINE");
    // Index 2 selects the ".MINE" filter. The listing must also include "a.mine" and must leave
    // out "c.grh".
    request.filterIndex = 2;
    request.initialDir = dir.string() + "/";
    QFileDialog dialog;
    SetUpFileDialog(dialog, request, false);
    dialog.show();
    auto* list = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(nullptr, list);
    auto listed = [&] {
        QStringList names;
        QAbstractItemModel* m = list->model();
        for (int r = 0; r < m->rowCount(list->rootIndex()); ++r)
            names << m->index(r, 0, list->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    // The list fills only after the dialog is shown, so the check retries for up to five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(listed(), (QStringList{"a.mine", "b.MINE"}), 5000);
    // Column 2 of the list holds the type and column 1 the size; both must read in Russian.
    const QModelIndex first = list->model()->index(0, 2, list->rootIndex());
    EXPECT_EQ(QString::fromUtf8("Файл mine"), first.data().toString());
    EXPECT_EQ(QString::fromUtf8("1 байт"), first.siblingAtColumn(1).data().toString());
}

TEST(GridView, ShowsHeadingsAndCellsOfTheModel) {
    TStringGridModel g;
    MakeTable(g);
    TGridView view(g);
    auto* m = view.model();
    // Five grid rows minus two heading rows give three view rows. The column heading joins the
    // texts of the two heading rows with a newline.
    EXPECT_EQ(3, m->rowCount());
    EXPECT_EQ(3, m->columnCount());
    EXPECT_EQ(QString::fromUtf8("Номер\nветви"),
              m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString());
    EXPECT_EQ("1", m->data(m->index(0, 0), Qt::DisplayRole).toString());
    EXPECT_EQ("2,5", m->data(m->index(1, 1), Qt::DisplayRole).toString());
    // Model changes show at once; rows beyond the count appear when it grows.
    g.SetCells(2, 6, "hidden");
    g.SetRowCount(7);
    EXPECT_EQ(5, m->rowCount());
    EXPECT_EQ("hidden", m->data(m->index(4, 2), Qt::DisplayRole).toString());
    g.SetRowCount(2);
    EXPECT_EQ(0, m->rowCount());
}

TEST(GridView, EditsReachTheModelAndKeysReachItsHandlers) {
    TStringGridModel g;
    MakeTable(g);
    TGridView view(g);
    view.resize(400, 300);
    view.show();
    std::string edited;
    g.OnSetEditText = [&](TStringGridModel&, int c, int r, const std::string& t) {
        edited = std::to_string(c) + ":" + std::to_string(r) + "=" + t;
    };
    // View index (2, 1) is grid column 1, row 4. OnSetEditText receives that column, row and the
    // CP1251 text.
    EXPECT_TRUE(
        view.model()->setData(view.model()->index(2, 1), QString::fromUtf8("Штрек"), Qt::EditRole));
    EXPECT_EQ(Ru("Штрек"), g.Cells(1, 4));
    EXPECT_EQ("1:4=" + Ru("Штрек"), edited);

    std::vector<int> keys;
    std::string chars;
    // F7 arrives as VK_F7 and Ctrl+C as 'C' with the character 0x03. F7 produces no character.
    // Setting the character to 0 in the handler swallows Return.
    g.OnKeyDown = [&](TStringGridModel&, int& k, TShiftState) { keys.push_back(k); };
    g.OnKeyPress = [&](TStringGridModel&, char& c) {
        chars += c;
        if (c == '\r') c = 0;
    };
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_F7);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(VK_F7, keys[0]);
    EXPECT_EQ('C', keys[1]);
    EXPECT_EQ(std::string("\x03\r"), chars);

    // The current cell follows the model and the view.
    g.SetCurrent(2, 3);
    // SetCurrent moves the view's current index. Choosing view row 2 moves the model to grid row
    // 4.
    EXPECT_EQ(view.FromGrid(2, 3), view.currentIndex());
    view.setCurrentIndex(view.model()->index(2, 0));
    EXPECT_EQ(0, g.Col());
    EXPECT_EQ(4, g.Row());
}

TEST(GridView, WindowsFaceNamesTakeTheirMetricSubstitutes) {
    TStringGridModel g;
    MakeTable(g);
    // Windows face names are replaced by the Liberation families with the same metrics.
    g.SetFont("Times New Roman", 10);
    TGridView view(g);
    EXPECT_EQ(QString("Liberation Serif"), QFontInfo(view.font()).family());
    g.SetFont("Courier New", 9);
    EXPECT_EQ(QString("Liberation Mono"), QFontInfo(view.font()).family());
    // The size the settings give, not a point more.
    g.SetFont("Arial", 14);
    // The view keeps the exact point size it was given.
    EXPECT_EQ(14, view.font().pointSize());
}

// A table that widens to its contents fits its headings and texts, up to a
// limit, in the grid's own widths; it never narrows a wider column.
TEST(GridView, WidenedColumnsFitHeadingsAndTexts) {
    TStringGridModel g;
    MakeTable(g);
    g.SetCells(1, 0, Ru("Наименование"));
    g.SetCells(1, 1, Ru("выработки"));
    g.SetCells(1, 3, Ru("Штрек вентиляционный западный"));
    g.SetCells(2, 2, std::string(400, 'x'));
    g.SetColWidths(0, 200);
    TGridView view(g);
    view.SetWidenToContents(true);
    const QFontMetrics metrics(view.font());
    // Column 1 grows to fit its longest text. The width is stored in the model and matches the
    // view's own column width.
    EXPECT_GE(g.ColWidths(1),
              metrics.horizontalAdvance(QString::fromUtf8("Штрек вентиляционный западный")));
    EXPECT_EQ(g.ColWidths(1), view.columnWidth(1));
    // 400 characters would be wider than the limit, so column 2 stops at 360.
    EXPECT_EQ(360, g.ColWidths(2));
    // Column 0 was already set to 200, wider than its contents, and is not narrowed.
    EXPECT_EQ(200, g.ColWidths(0));
}

TEST(GridView, RefusedCellSelectionKeepsTheCurrentCell) {
    TStringGridModel g;
    MakeTable(g);
    TGridView view(g);
    g.SetCurrent(0, 2);
    // The handler refuses any cell in column 2. The attempted move is therefore dropped, and both
    // the model and the view stay on (0, 2).
    g.OnSelectCell = [](TStringGridModel&, int c, int, bool& can) { can = c != 2; };
    view.setCurrentIndex(view.model()->index(1, 2));
    EXPECT_EQ(0, g.Col());
    EXPECT_EQ(view.FromGrid(0, 2), view.currentIndex());
}

int main(int argc, char** argv) {
    arv::test::TQtTestDesk desk;
    // The platform must be chosen before QApplication is built for the offscreen backend to take
    // effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {
QStringList qtWarnings;
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Every message except debug output is collected, so any Qt warning raised while editing fails
    // the test below.
    if (type != QtDebugMsg) qtWarnings << text;
}
} // namespace

// Typing into a cell and pressing Enter stores the text once, and Qt has
// nothing to complain about the editor.
TEST(GridView, TypingAndEnterCommitWithoutWarnings) {
    TStringGridModel g;
    MakeTable(g);
    TGridView view(g);
    view.resize(400, 300);
    view.show();
    int edits = 0;
    std::string last;
    g.OnSetEditText = [&](TStringGridModel&, int, int, const std::string& t) {
        ++edits;
        last = t;
    };
    g.SetCurrent(1, 2);
    view.setFocus();
    qtWarnings.clear();
    // The handler is installed just before typing and restored before the checks, so only messages
    // from the editing are counted.
    QtMessageHandler old = qInstallMessageHandler(CollectWarnings);
    // The first key opens the cell editor; the rest go into it.
    auto type = [&](const char* text, Qt::Key enter) {
        QTest::keyClick(&view, text[0]);
        auto* editor = view.findChild<QLineEdit*>();
        ASSERT_NE(nullptr, editor);
        QTest::keyClicks(editor, text + 1);
        QTest::keyClick(editor, enter);
        QApplication::processEvents();
        // The closed editor goes only when deferred deletes run.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    type("42", Qt::Key_Return);
    EXPECT_EQ("42", g.Cells(1, 2));
    // The keypad Enter key must commit the edit just as Return does.
    type("7", Qt::Key_Enter);
    qInstallMessageHandler(old);
    EXPECT_TRUE(qtWarnings.isEmpty()) << qtWarnings.join("; ").toStdString();
    EXPECT_EQ("7", g.Cells(1, 2));
    EXPECT_EQ("7", last);
    // Each commit reaches OnSetEditText at least once, so two commits give at least two calls.
    EXPECT_GE(edits, 2);
}

// A fixed number column keeps its width and shows its heading.
TEST(GridView, FixedColumnKeepsItsWidthAndHeading) {
    TStringGridModel g;
    MakeTable(g);
    g.SetColWidths(0, 64);
    // With one fixed column, grid column 0 becomes the vertical header at its 64-pixel width. The
    // heading label shows that column's heading and hides again once there are no fixed columns.
    g.SetFixedCols(1);
    TGridView view(g);
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(64, view.verticalHeader()->width());
    auto* heading = view.findChild<QLabel*>("FixedColumnHeading");
    ASSERT_NE(nullptr, heading);
    EXPECT_TRUE(heading->isVisible());
    EXPECT_EQ(QString::fromUtf8("Номер\nветви"), heading->text());
    g.SetFixedCols(0);
    EXPECT_FALSE(heading->isVisible());
}
