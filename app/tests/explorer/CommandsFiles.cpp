// The explorer's commands on files: the main and data windows' file menus,
// the ways out of the program and of its windows, the imports and printing.
#include "app/tests/explorer/Commands.h"

#include "app/tests/MouseEvents.h"
#include "calc/ui/Form1Window.h"
#include "calc/ui/LibraryWindows.h"
#include "reports/ui/OtchetRE.h"
#include "routes/ui/RouteFormWindow.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QWindow>

namespace arv::explore {

TModalFill::TModalFill(const char* objectName, std::function<void(QDialog*)> fill) {
    QObject::connect(&timer_, &QTimer::timeout, [this, name = QString(objectName), fill] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != name) return;
        timer_.stop();
        fill(d);
    });
    timer_.start(0);
}

void HiddenItem(TSession& s, const char* name) {
    QAction* a = s.Action((std::string("D:") + name).c_str());
    if (!a) return;
    // The window shows the item again as its menu has it once the command
    // is done.
    a->setEnabled(true);
    a->trigger();
    QApplication::processEvents();
}

void CloseBox(QWidget* window) {
    if (!window || !window->isVisible() || !window->windowHandle()) return;
    // Sent to the window system's window, as the window manager's close box
    // does, and not to the widget as a program's own close would.
    QCloseEvent fromWindowManager;
    QApplication::sendEvent(window->windowHandle(), &fromWindowManager);
    QApplication::processEvents();
}

// Save, then Open of the file saved.
void SaveReopen(TSession& s) {
    const std::string name = s.W().CurrentFileName();
    s.Trigger("Save1");
    s.reopenedFrom.clear();
    // What the save wrote, taken as it was written.
    auto saved = s.written.find(name);
    if (saved == s.written.end()) return;
    // A Save that wrote leaves no mark set; the reopening would hide one.
    s.markedAfterSave = s.MarkedAfterSave();
    const TSnapshot shot = s.Snap();
    s.dialogs.Answer(name, 1);
    s.named.push_back(name);
    s.Trigger("Open1");
    if (s.W().CurrentFileName() != name) return;
    // A "Да" at the Open's own question saves the drawing once more: the
    // file then holds what that save wrote.
    saved = s.written.find(name);
    s.reopenedFrom = saved->second;
    s.reopenedRev = shot.revImage;
    s.savedId = shot.idImage;
    s.reopenedReport = shot.report;
}

// A bookmark's drawing is named as a dialog would name it.
void OpenBookmark(TSession& s) {
    s.W().Settings.Bookmarks = {{"Other", s.Path("work/Other.grh")}};
    s.named.push_back(s.Path("work/Other.grh"));
    auto* menu = s.p->IDrawWinForm->findChild<QMenu*>("MBookmarks");
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->data().toInt() == 1) a->trigger();
}

void SessionEnd(TSession& s) {
    struct : ISessionEnd {
        bool AllowsInteraction() override { return true; }
        void Cancel() override { *cancelled = true; }
        bool* cancelled;
    } end;
    end.cancelled = &s.sessionCancelled;
    s.p->IDrawWinForm->CommitData(end);
}

// The data window's own file menu, kept hidden in the window as delivered:
// its Save and Save As; and the data and initial-data loads and New, which
// leave the data set.
void DataSave(TSession& s) {
    const std::string item = s.Pick({"Dan_Save", "Dan_SaveAs"});
    s.p->Form1->show();
    HiddenItem(s, item.c_str());
}

void DataLoad(TSession& s) {
    const std::string item = s.Pick({"Dan_Open", "Dan_OpenID", "Dan_New"});
    s.p->Form1->show();
    HiddenItem(s, item.c_str());
}

namespace {

// The program's end by its main window: where it ends, the user starts it
// again on the same folder; an answer that kept it keeps it running. The
// explorer's process stays, as the desktop's would.
void EndProgram(TSession& s, const std::function<void()>& close) {
    const bool quits = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    close();
    QApplication::processEvents();
    QGuiApplication::setQuitOnLastWindowClosed(quits);
    if (!s.p->IDrawWinForm->isVisible()) s.StartProgram(true);
}

} // namespace

// "Выход" of the main window's file menu.
void Exit(TSession& s) {
    EndProgram(s, [&s] { s.Trigger("Exit1"); });
}

// The main window's close box: the program's end.
void CloseMain(TSession& s) {
    EndProgram(s, [&s] { CloseBox(s.p->IDrawWinForm.get()); });
}

// Another window's close box: the data window, the route window, the report
// editor, the libraries, the symbol editor.
void CloseWindow(TSession& s) {
    const std::string which = s.Pick({"data", "route", "report", "fans", "devices", "symbols"});
    QWidget* window = nullptr;
    if (which == "data") window = s.p->Form1.get();
    if (which == "route") {
        // A route window steps aside while its route is shown: the route
        // tool bar's button brings it back to be closed.
        window = routes::RouteFormWindow();
        if (window && !window->isVisible()) s.Trigger("ToolWayOpen");
    }
    if (which == "report") window = dynamic_cast<TFOtchetRE*>(&ReportEditorHost());
    if (which == "fans") window = s.p->Form1->findChild<TLibraryForm*>("FBiblVen");
    if (which == "devices") window = s.p->Form1->findChild<TLibraryForm*>("FBiblVU");
    if (which == "symbols") window = s.p->IDrawWinForm->findChild<QWidget*>("FormEditUO");
    CloseBox(window);
}

// The imports no other command reaches: the data window's DOS data, the
// second Тровел format, the fan library, the dBASE tables (then moved into
// the tables, or not) and the Tresk export data. The main window's "из
// Вельтории" has no command behind it.
void HiddenImport(TSession& s) {
    const std::string item = s.Pick({"ImpId", "Serv_Imp2", "ImpBib", "Serv_ImpOrnal", "Tresk1"});
    s.p->Form1->show();
    // The library import's dialog has no filter to offer files by.
    if (item == "ImpBib" && s.Pick({"Fans.bin", "-"}) == "Fans.bin") {
        s.dialogs.Answer(s.Path("work/Fans.bin"));
        s.named.push_back(s.Path("work/Fans.bin"));
    }
    if (item == "Serv_Imp2")
        s.DataCommand(item.c_str());
    else
        HiddenItem(s, item.c_str());
    if (item != "Serv_ImpOrnal") return;
    auto* window = s.p->Form1->findChild<QWidget*>("ImpOrnal");
    const bool transfer = s.Pick({"transfer", "leave"}) == "transfer";
    if (window && window->isVisible() && transfer)
        window->findChild<QPushButton*>("BitBtn2")->click();
    QApplication::processEvents();
}

// Printing through the program's own path: with no printer on this desk
// every print goes to a PDF file that the seed names (into the scratch
// folder) or refuses. The plan whole or a part of it dragged out, and the
// report editor's two prints.
void Print(TSession& s) {
    const std::string what = s.Pick({"plan", "part", "report", "report-pages"});
    TModalFill print("PrintDlg", [](QDialog* d) {
        d->findChild<QPushButton*>("Pok")->click();
        d->reject();
    });
    if (what == "plan") return s.Trigger("Print1");
    if (what == "part") {
        s.Trigger("Printrect");
        const QPoint a = NodeOnScreen(s), b = NodeOnScreen(s);
        test::Click(Plan(s), a + QPoint(-20, -20));
        test::Send(Plan(s), QEvent::MouseMove, b + QPoint(20, 20), Qt::NoButton, Qt::NoButton);
        test::Click(Plan(s), b + QPoint(20, 20));
        return s.Trigger("BSelect");
    }
    ReportEditorHost().ShowEditor();
    auto& report = dynamic_cast<TFOtchetRE&>(ReportEditorHost());
    const QString caption = QString::fromUtf8(what == "report" ? "&Печать" : "Печать по страницам");
    for (QAction* a : report.findChildren<QAction*>())
        if (a->text() == caption) return a->trigger();
}

} // namespace arv::explore
