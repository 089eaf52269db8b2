// The explorer's commands in the program's other windows: the report
// editor, the fan and device libraries and the symbol editor.
#include "app/tests/explorer/Commands.h"

#include "app/ui/SmallWindowsUi.h"
#include "calc/ui/Form1Window.h"
#include "calc/ui/LibraryWindows.h"
#include "platform/qt/GridView.h"
#include "reports/ui/OtchetRE.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace arv::explore {
namespace {

// The report editor: typed text, and its menus by caption.
TFOtchetRE& Report() {
    ReportEditorHost().ShowEditor();
    return dynamic_cast<TFOtchetRE&>(ReportEditorHost());
}

} // namespace

void ReportType(TSession& s) {
    QTextEdit* editor = Report().Editor();
    Type(QString::fromUtf8(s.Text({"Шахта", "x", "1,5"}).c_str()), editor);
}

void ReportMenu(TSession& s) {
    TFOtchetRE& report = Report();
    const std::string caption = s.Pick({"&Новый", "&Открыть...", "&Сохранить", "Сохранить &как",
                                        "Статистика", "Общ.таблица", "Вентиляторы", "Потребители",
                                        "Давление", "Устойчивость", "Расст.стран.", "Разделитель"});
    for (QAction* a : report.findChildren<QAction*>())
        if (a->text() == QString::fromUtf8(caption.c_str())) return a->trigger();
}

// A library window of the data window's menu: a cell typed, a row inserted
// or removed, the curve fit, "Сохранить", "Выбор" or "Выход" (which asks
// about unsaved edits).
void Library(TSession& s) {
    const bool fans = s.Pick({"fans", "devices"}) == "fans";
    s.DataCommand(fans ? "Dan_BiblVen" : "Dan_BiblVU");
    auto* window = s.p->Form1->findChild<TLibraryForm*>(fans ? "FBiblVen" : "FBiblVU");
    const std::string what =
        s.Pick({"type", "type", "F7", "F8", "RasKoefBtn", "SaveBtn", "OKBtn", "CancelBtn"});
    const int col = s.Int(0, 8), row = s.Int(1, 6);
    const std::string text = s.Text({"ВМ-12", "5", "0,8", "-0,02", "", "abc", "300"});
    if (!window || !window->isVisible()) return;
    TGridView* view = window->Grid();
    view->setFocus();
    view->setCurrentIndex(view->FromGrid(col, row));
    if (what == "type" && !text.empty()) {
        const QString typed = QString::fromUtf8(text.c_str());
        Type(typed.left(1), view);
        if (QWidget* editor = QApplication::focusWidget(); editor && editor != view) {
            Type(typed.mid(1), editor);
            QTest::keyClick(editor, Qt::Key_Return);
        }
    } else if (what == "type") {
        QTest::keyClick(view, Qt::Key_Delete);
    } else if (what == "F7" || what == "F8") {
        QTest::keyClick(view, what == "F7" ? Qt::Key_F7 : Qt::Key_F8);
    } else if (QPushButton* b = window->Button(what.c_str()); b && b->isEnabled()) {
        b->click();
    }
    QApplication::processEvents();
}

// "Редактор условных обозначений": a line typed into its text, or one of
// its file commands.
void SymbolEditor(TSession& s) {
    s.Trigger("MEditUO");
    auto* editor = s.p->IDrawWinForm->findChild<TFormEditUO*>("FormEditUO");
    const std::string what =
        s.Pick({"type", "type", "FUOFileNew", "FUOFileOpen", "FUOFileSave", "FUOFileSaveAs"});
    const std::string text = s.Text({"C;0;0;10;", "B;Шахта;", "L;0;0;5;5;", "x", "E;"});
    if (!editor || !editor->isVisible()) return;
    if (what != "type") {
        if (auto* a = editor->findChild<QAction*>(QString::fromLatin1(what.c_str()))) a->trigger();
        return QApplication::processEvents();
    }
    QPlainTextEdit* memo = editor->EditorUO();
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    Type(QString::fromUtf8(text.c_str()), memo);
}

} // namespace arv::explore
