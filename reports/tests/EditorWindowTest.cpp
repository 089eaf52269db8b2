// The report editor window headless: its file commands and their questions,
// the font size that pagination counts with, sections inserted without
// touching the clipboard, its saved place, the document's RTF mapping and
// printing to PDF files.
#include "reports/ui/OtchetRE.h"
#include "reports/ui/RichTextBridge.h"

#include "calc/testing/SampleMine.h"
#include "calc/window/DataWindowController.h"
#include "platform/Cp1251.h"
#include "platform/FileDoor.h"
#include "platform/Files.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtText.h"
#include "platform/testing/PdfPages.h"
#include "platform/testing/QtTestDesk.h"
#include "platform/testing/ScriptedServices.h"
#include "platform/testing/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <QScreen>
#include <QToolBar>

#include <gtest/gtest.h>

namespace arv {
namespace {

using test::FileBytes;

// Reads the PDF a print wrote and returns only its page count, which the print tests compare with
// the page starts they expect.
int PdfPageCount(const std::string& path) {
    return test::ReadPdfPages(path).count;
}

// Each test runs in a fresh folder made the program folder, with scripted message boxes, file
// dialogs and clipboard: tests queue answers before the command that asks, then read back what was
// shown or requested.
struct EditorWindow : ::testing::Test {
    std::filesystem::path dir = test::MakeTestFolder();
    // Kept so the destructor can put the program folder back for the next test.
    std::string savedDir = ProgramDir();
    test::TScriptedMessages messages;
    test::TScriptedDialogs dialogs;
    test::TMemoryClipboardDouble clipboard;
    // calc is declared before t because t's initializer takes *calc, and members are built in
    // declaration order.
    std::unique_ptr<TCalcContext> calc = std::make_unique<TCalcContext>();
    std::unique_ptr<TNetworkTables> t = std::make_unique<TNetworkTables>(*calc);
    TNasDlgModel nasDlg;
    // Built in the constructor body, after the program folder points at the test folder.
    std::unique_ptr<TDataWindowController> data;
    // Built only by Create, so a test can first change the data, tables or settings the editor
    // reads when made.
    std::unique_ptr<TFOtchetRE> editor;

    EditorWindow() {
        // The trailing slash matters: ProgramDir() is used as a prefix, as in ProgramDir() +
        // "Kestrum.ini" below.
        SetProgramDir(dir.string() + "/");
        data = std::make_unique<TDataWindowController>(*t, *calc, nasDlg);
        // A data file named a.dan makes a new report's name a.rtf in the same folder.
        data->CurrentDataFile() = File("a.dan");
        NoteFileKnown(File("a.grh")); // the drawing of those data, as read
        // The pagination tests count a line as the font size over this scale: at size 12 a line
        // takes 12 / 2.5 = 4.8, at the default 10 it takes 4, which gives 56 and 67 lines a page.
        calc->CalcOptions.PageScale = 2.5;
    }
    ~EditorWindow() override {
        // The editor is destroyed while the test folder is still the program folder.
        editor.reset();
        SetProgramDir(savedDir);
    }
    void Create() { editor = std::make_unique<TFOtchetRE>(*data); }
    std::string File(const char* name) const { return (dir / name).string(); }
    // Inserts at the editor's own cursor as typing would, so the document becomes modified and the
    // "Modified" status shows.
    void Type(const char* utf8) {
        editor->Editor()->textCursor().insertText(QString::fromUtf8(utf8));
    }
    // The print dialog, over a stand-in printer, chooses a PDF file.
    std::string PdfPrinting(const char* name) {
        std::string path = File(name);
        // A non-empty printer list sends the print commands to the print dialog instead of the
        // no-printer offer tested last.
        InstallPrinterList([] { return QStringList{"Stand-in"}; });
        // The dialog is replaced: it accepts after pointing the printer at a PDF file, so every
        // print writes the same path.
        editor->PrintDialog = [path](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(path));
            return true;
        };
        return path;
    }
    void Menu(const char* utf8) { // a command of the window's menu by its text
        // Triggers every action whose text equals the given one exactly, "&" markers included; a
        // text that matches nothing does nothing.
        for (QAction* a : editor->findChildren<QAction*>())
            if (a->text() == QString::fromUtf8(utf8)) a->trigger();
    }
};

TEST_F(EditorWindow, NewReportIsNamedAfterTheDataFileAndSavesWithoutADialog) {
    Create();
    // The new report takes the data file's name with ".rtf".
    EXPECT_EQ(File("a.rtf"), editor->ReportFileName());
    EXPECT_EQ(QString::fromUtf8("Отчет  - a.rtf"), editor->windowTitle());
    Type("report text");
    EXPECT_EQ("Modified", editor->StatusPanel(1)->text().toStdString());
    editor->FileSave();
    // The name is already known, so Save writes without asking.
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_EQ(u"report text", ReadRtf(FileBytes(File("a.rtf"))).Paragraphs.at(0).Runs.at(0).Text);
    EXPECT_EQ("", editor->StatusPanel(1)->text().toStdString());
}

TEST_F(EditorWindow, WithoutADataFileSaveAsksForAName) {
    // With no data file the report has no name to borrow and is "Untitled".
    data->CurrentDataFile().clear();
    Create();
    EXPECT_EQ("Untitled", editor->ReportFileName());
    Type("x");
    dialogs.Answer(std::nullopt); // cancelled: nothing written
    editor->FileSave();
    // Save asked exactly once, and the cancelled answer leaves the name as it was.
    ASSERT_EQ(1u, dialogs.Requests().size());
    EXPECT_FALSE(std::filesystem::exists("Untitled"));
    EXPECT_FALSE(std::filesystem::exists("Untitled.rtf"));
    EXPECT_EQ("Untitled", editor->ReportFileName());
}

TEST_F(EditorWindow, SaveAsWritesRtfAndAsksBeforeOverwriting) {
    Create();
    Type("one");
    // The dialog's ".txt" is replaced: report.txt is written as report.rtf.
    dialogs.Answer(File("report.txt"));
    editor->FileSaveAs();
    EXPECT_TRUE(std::filesystem::exists(File("report.rtf")));
    EXPECT_FALSE(std::filesystem::exists(File("report.txt")));
    EXPECT_EQ(File("report.rtf"), editor->ReportFileName());

    Type(" two");
    dialogs.Answer(File("report.rtf"));
    // Answering No to the overwrite question keeps the file as first saved, holding only "one".
    messages.Expect(mrNo, "OK для перезаписи " + Cp1251ToUtf8(File("report.rtf")));
    editor->FileSaveAs();
    EXPECT_EQ(1u, messages.Shown().size());
    EXPECT_EQ(u"one", ReadRtf(FileBytes(File("report.rtf"))).Paragraphs.at(0).Runs.at(0).Text);
}

TEST_F(EditorWindow, OpenAsksAboutChangesAndCancelKeepsTheText) {
    TRtfDocument d;
    TRtfParagraph p;
    TRtfCharFormat f;
    f.Bold = true;
    p.Runs.push_back({f, u"bold"});
    d.Paragraphs.push_back(p);
    // A report of one paragraph with one bold run, written as RTF, to be opened later.
    ASSERT_TRUE(WriteFileAtomic(File("old.rtf"), WriteRtf(d)));
    Create();
    Type("mine");
    // Cancel at the save-changes question stops the open before any file dialog and keeps the
    // typed text.
    messages.Expect(mrCancel, "Сохранить изменения " + Cp1251ToUtf8(File("a.rtf")) + "?");
    editor->FileOpen();
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_EQ("mine", editor->Editor()->toPlainText().toStdString());

    // No discards the changes, so the open goes on to its file dialog.
    messages.Expect(mrNo);
    dialogs.Answer(File("old.rtf"));
    editor->FileOpen();
    EXPECT_EQ("bold", editor->Editor()->toPlainText().toStdString());
    EXPECT_EQ(File("old.rtf"), editor->ReportFileName());
    EXPECT_FALSE(editor->Editor()->document()->isModified());
    // The bold run comes back through the document unchanged.
    EXPECT_EQ(d, DocumentToRtf(*editor->Editor()->document()));

    // A file that is not there: a message, and the report stays.
    messages.Expect(mrOk, "Не удается открыть файл " + Cp1251ToUtf8(File("missing.rtf")) + ".");
    EXPECT_FALSE(editor->LoadReportFile(File("missing.rtf")));
    // Three messages so far: the two save-changes questions and this one.
    EXPECT_EQ(3u, messages.Shown().size());
    EXPECT_EQ(File("old.rtf"), editor->ReportFileName());

    // Names come from the dialogs in the program's text: a report named in
    // Russian opens too.
    const std::string russian = Ru(File("Отчет шахты.rtf"));
    ASSERT_TRUE(WriteFileAtomic(russian, WriteRtf(d)));
    dialogs.Answer(russian);
    editor->FileOpen();
    // The count stays at three: the file opened with no message.
    EXPECT_EQ(3u, messages.Shown().size());
    EXPECT_EQ("bold", editor->Editor()->toPlainText().toStdString());
    EXPECT_EQ(russian, editor->ReportFileName());

    // A drawing is no RTF: Save asks for a name, proposing it with ".rtf".
    ASSERT_TRUE(WriteFileAtomic(File("copy2.grh"), "GRH\x01plan"));
    // A drawing opened through the menu; its answer is queued before the command that asks.
    dialogs.Answer(File("copy2.grh"));
    Menu("&Открыть...");
    // Cancels the name dialog Save raises, so only its proposed name is checked and nothing is
    // written.
    dialogs.Answer(std::nullopt);
    Menu("&Сохранить");
    EXPECT_EQ(File("copy2.rtf"), dialogs.Requests().back().fileName);
    // The drawing's bytes are untouched: Save asked instead of writing over it.
    EXPECT_EQ("GRH\x01plan", FileBytes(File("copy2.grh")));
}

TEST_F(EditorWindow, FontSizeDrivesPaginationAndTooShortPagesAreRefused) {
    Create();
    // A hundred lines l1..l100, with no line end after the last.
    for (int n = 1; n <= 100; ++n) Type(("l" + std::to_string(n) + (n < 100 ? "\n" : "")).c_str());
    editor->FontSize()->setValue(12); // 267 / 4.8 = 55.6: 56 lines a page
    EXPECT_EQ(12, editor->EditorFont().Size);
    editor->StranRastClick();
    TLines lines = editor->EditorLines();
    // One break adds two lines, the form feed and the page heading: 100 + 2 = 102, and the form
    // feed is the 56th line of the first page.
    ASSERT_EQ(102u, lines.size());
    EXPECT_EQ("\f", lines[55]);
    EXPECT_EQ(Ru("Стр.2"), lines[56]);
    EXPECT_EQ("l56", lines[57]);

    // A size below the lowest is held at 1 in the editor's font.
    editor->FontSize()->setValue(0);
    EXPECT_EQ(1, editor->EditorFont().Size);
    editor->FontSize()->setValue(100); // 6.7 lines a page
    // Any message is allowed here and its text is checked after the refusal.
    messages.AllowAny();
    editor->StranRastClick();
    ASSERT_EQ(1u, messages.Shown().size());
    // 100 / 2.5 = 40 a line gives 6.7 lines a page; the refusal names 7.
    EXPECT_EQ(PageTooShortMessage(7), messages.Shown()[0].text);
    // A refused pagination leaves the text as it was: still 102 lines, with the earlier break.
    EXPECT_EQ(102u, editor->EditorLines().size());
}

TEST_F(EditorWindow, SectionsGoInAtTheCaretAndLeaveTheClipboardAlone) {
    t->NameSh = "Mine";
    t->NameVar = "Var";
    calc->CalcOptions[40] = 'N';
    Create();
    // Set beforehand so the test can show that inserting sections neither reads nor replaces it.
    clipboard.SetText("user's text");
    Type("before");
    editor->SostStatClick();
    editor->StranRazClick();
    EXPECT_EQ("user's text", clipboard.GetText());
    TLines lines = editor->EditorLines();
    ASSERT_GE(lines.size(), 6u);
    // The section goes in at the caret, joining the typed text on its line.
    EXPECT_EQ("beforeMine", lines[0]);
    EXPECT_EQ("Var", lines[1]);
    // The page-break section's lines follow the status section, from index 4.
    EXPECT_EQ("\f~", lines[4]);
    EXPECT_EQ(Ru("Стр."), lines[5]);

    // A section of ReportSizeLimit characters takes the report past the limit.
    t->MemoDav.Lines.assign(1, std::string(ReportSizeLimit, 'x'));
    // Only the first refusal asks; Cancel leaves the report as it was.
    messages.Expect(mrCancel, "Отчет превышает 32К ");
    editor->SostDavlClick();
    t->MemoPotr.Lines.assign(1, std::string(ReportSizeLimit, 'x'));
    editor->SostPotrClick(); // refused without a word
    EXPECT_EQ(1u, messages.Shown().size());
    // Neither oversized section changed the text.
    EXPECT_EQ(lines, editor->EditorLines());
}

// Each result section ends with its own line end: the next section and the
// user's typing start on new lines, below the tables' bottom rules.
TEST_F(EditorWindow, ResultSectionsEndWithALineEnd) {
    // Each table ends in a rule line; the next section and the typed text must land below it.
    t->MemoPotr.Lines = {"consumers", "-----"};
    t->MemoDav.Lines = {"pressure", "------"};
    t->MemoUst.Lines = {"stability", "-------"};
    Create();
    editor->SostPotrClick();
    editor->SostDavlClick();
    editor->SostUstClick();
    Type("typed");
    // Seven lines: every section ended with its line end, so "typed" starts a line of its own.
    EXPECT_EQ(editor->EditorLines(), (TLines{"consumers", "-----", "pressure", "------",
                                             "stability", "-------", "typed"}));
}

TEST_F(EditorWindow, PlaceAndFontComeFromTheSettingsFileAndShowingRestores) {
    Create();
    // Never placed: on the screen, its tool bar unfolded where the screen
    // has the room.
    const TWindowPlace first = editor->Place();
    const QRect screen = editor->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(QRect(first.Left, first.Top, first.Width, first.Height)));
    for (const QToolBar* bar : editor->findChildren<QToolBar*>())
        EXPECT_GE(first.Width, std::min(bar->sizeHint().width(), screen.width() - 16));
    EXPECT_GT(first.Width, 700);
    EXPECT_EQ((TFontSpec{"Courier New Cyr", 10}), editor->EditorFont());
    // Lines end in CR LF; the width key is spelled "Widhs", as the window reads it back as 500
    // below.
    ASSERT_TRUE(WriteFileAtomic(ProgramDir() + "Kestrum.ini",
                                "[FOtchet]\r\nLeft=33\r\nTop=44\r\nWidhs=500\r\nHeight=400\r\n"
                                "[OtchetFont]\r\nName=Arial\r\nSize=14\r\n"));
    // Reading the file again moves the window and sets the font: 33, 44, 500 by 400, Arial 14.
    editor->LoadOtchetSettings();
    EXPECT_EQ((TWindowPlace{33, 44, 500, 400}), editor->Place());
    EXPECT_EQ((TFontSpec{"Arial", 14}), editor->EditorFont());
    // The data window's "Отчет" brings a minimised editor back.
    InstallReportEditorHost(editor.get());
    editor->showMinimized();
    data->FindMenu("Otch")->OnClick();
    EXPECT_FALSE(editor->isMinimized());
}

TEST_F(EditorWindow, DocumentKeepsEveryFormatOfTheRtfModel) {
    TRtfDocument d;
    TRtfParagraph p1;
    p1.Align = TRtfAlign::Center;
    // A negative first-line indent together with a left indent, a hanging paragraph.
    p1.FirstIndent = -360;
    p1.LeftIndent = 720;
    p1.RightIndent = 240;
    TRtfCharFormat f;
    f.FontName = "Times New Roman";
    f.HalfPoints = 28;
    f.Bold = f.Italic = f.Underline = f.StrikeOut = true;
    f.Color = 0x0000FF;
    // A tab, a Cyrillic letter, the Unicode line separator and a form feed in one run must all
    // survive the trip through the document.
    p1.Runs.push_back({f, u"A\t\u0416\u2028\f"});
    d.Paragraphs.push_back(p1);
    TRtfParagraph p2;
    p2.Bullet = true;
    p2.Align = TRtfAlign::Right;
    p2.Runs.push_back({TRtfCharFormat{}, u"item m"});
    TRtfCharFormat raised;
    raised.Script = TRtfCharFormat::TScript::Super;
    // Highlight and script stay with the run; the next run changes only the script.
    raised.Highlight = 0x00FF00;
    p2.Runs.push_back({raised, u"3"});
    raised.Script = TRtfCharFormat::TScript::Sub;
    p2.Runs.push_back({raised, u"2"});
    d.Paragraphs.push_back(p2);
    // The same bullet paragraph twice: two adjacent bullets must come back as two paragraphs.
    d.Paragraphs.push_back(p2);
    TRtfParagraph p3;
    p3.Align = TRtfAlign::Justify;
    // An empty last paragraph must still keep its alignment.
    d.Paragraphs.push_back(p3);
    QTextDocument doc;
    RtfToDocument(d, doc);
    // One block for each paragraph, none added or merged.
    EXPECT_EQ(4, doc.blockCount());
    EXPECT_EQ(d, DocumentToRtf(doc));
}

TEST_F(EditorWindow, LinePrintingStartsAPageAtEveryFormFeedAndHashLine) {
    Create();
    for (int n = 1; n <= 200; ++n)
        Type(("line " + std::to_string(n) + (n < 200 ? "\n" : "")).c_str());
    editor->StranRastClick(); // 67 lines a page: three breaks
    std::string pdf = PdfPrinting("lines.pdf");
    editor->FilePrinItemStrClick();
    // 200 lines at 67 a page: three breaks, four pages.
    EXPECT_EQ(4, PdfPageCount(pdf));

    editor->Editor()->clear();
    // No form feeds here; each line starting with "#" starts a page, so three lines give three
    // pages.
    Type("one\n#two\n#three");
    editor->FilePrinItemStrClick();
    // The same path is overwritten; its earlier four pages are gone.
    EXPECT_EQ(3, PdfPageCount(pdf));

    // A cancelled dialog must leave both print commands writing nothing.
    editor->PrintDialog = [](QPrinter&) { return false; }; // cancelled
    // Removed first, so its absence after both prints shows that nothing was written.
    std::filesystem::remove(pdf);
    editor->FilePrinItemStrClick();
    editor->FilePrint();
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(EditorWindow, DraggingTheLeftMarkerIndentsTheParagraph) {
    Create();
    // Given a size so the markers have room to move.
    editor->resize(600, 300);
    editor->show(); // the markers see paint and hover events too
    Type("text");
    auto* marker = editor->findChild<QLabel*>("LeftInd");
    ASSERT_TRUE(marker);
    // Sends one left-button event to the marker at x and y 5 in its own coordinates, with the
    // matching screen position.
    auto send = [&](QEvent::Type type, int x) {
        QMouseEvent e(type, QPointF(x, 5), marker->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(marker, &e);
    };
    const int start = marker->x();
    // Press at the marker's middle, drag 30 pixels right, release.
    send(QEvent::MouseButtonPress, marker->width() / 2);
    send(QEvent::MouseMove, marker->width() / 2 + 30);
    send(QEvent::MouseButtonRelease, 0);
    // The marker followed the drag by exactly 30.
    EXPECT_EQ(start + 30, marker->x());
    // The caret is in the typed paragraph, so its block carries the new indents.
    QTextBlockFormat bf = editor->Editor()->textCursor().blockFormat();
    // The first-line marker stayed where it was: its indent is now -30.
    EXPECT_EQ(30, bf.leftMargin());
    EXPECT_EQ(-30, bf.textIndent());
}

// The sample's general table with every column is wider than the page.
TEST_F(EditorWindow, WholeDocumentPrintsToPdfAndWideTablesWhole) {
    // Fills the tables with the sample mine.
    test::BuildSampleMine(*t);
    // Every column of the general table is chosen.
    nasDlg.CheckBox.fill(true);
    Create();
    Type("a report");
    std::string pdf = PdfPrinting("doc.pdf");
    editor->FilePrint();
    // The short typed report fits on one page.
    EXPECT_EQ(1, PdfPageCount(pdf));
    // Puts the sample's general table into the report.
    Menu("Общ.таблица");
    // Both print commands write the same PDF path and must each carry every word.
    for (const char* print : {"&Печать", "Печать по страницам"}) {
        Menu(print);
        QProcess text;
        // pdftotext with "-" writes the text to standard output.
        text.start("pdftotext", {QString::fromStdString(pdf), "-"});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        // Reads Cells(k, 0) and Cells(k, 1) for each k below SectionColumnCount, so cell 5 reads
        // Cells(2, 1); every space-separated word must appear in the PDF's text.
        for (int cell = 0; cell < 2 * SectionColumnCount; ++cell)
            for (const QString& word : ToQString(t->TablDan.Cells(cell / 2, cell % 2)).split(' '))
                EXPECT_TRUE(words.contains(word)) << print << ": " << word.toStdString();
        // The widest line stays one line: its first and last words stand on
        // one line of the page, in their order.
        text.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        // With -layout, words printed on one page line come out on one text line.
        ASSERT_TRUE(text.waitForFinished(60000));
        QString widest;
        QStringList ends;
        // Finds the longest report line with at least two words holding a word character, and
        // keeps those words.
        for (const QString& line : editor->Editor()->toPlainText().split('\n')) {
            QStringList words =
                line.split(' ', Qt::SkipEmptyParts).filter(QRegularExpression("\\w"));
            if (line.size() > widest.size() && words.size() > 1) widest = line, ends = words;
        }
        bool whole = false;
        for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split('\n'))
            whole |= line.indexOf(ends.front()) >= 0 &&
                     line.lastIndexOf(ends.back()) > line.indexOf(ends.front());
        EXPECT_TRUE(whole) << print << ": " << widest.toStdString();
    }
}

// Without a printer both prints say so and offer a PDF file named after the
// report, in its folder or, when that is gone, in the home folder; the file
// is written whole, and a file that cannot be written is reported.
TEST_F(EditorWindow, WithoutAPrinterPrintsOfferAPdfFileAndSayWhenItFails) {
    // An empty printer list, so both print commands take the no-printer path.
    InstallPrinterList([] { return QStringList(); });
    QTimer guard; // a print dialog without a printer would wait for the user
    QObject::connect(&guard, &QTimer::timeout, [] {
        // Closes any modal window left open and fails the test, instead of hanging.
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close(), ADD_FAILURE();
    });
    guard.start(100);
    Create();
    Type("a report");
    const char* offer = "Принтер не установлен. Сохранить отчет в файл PDF?";
    // No to the offer: no file dialog is asked for.
    messages.Expect(mrNo, offer);
    Menu("&Печать");
    EXPECT_TRUE(dialogs.Requests().empty());

    messages.Expect(mrYes, offer);
    dialogs.Answer(File("a.pdf"));
    Menu("&Печать");
    ASSERT_EQ(1u, dialogs.Requests().size());
    // The offered name follows the report a.rtf, with ".pdf", in its folder.
    EXPECT_EQ(File("a.pdf"), dialogs.Requests()[0].fileName);
    // The dialog is asked to confirm before overwriting.
    EXPECT_TRUE(dialogs.Requests()[0].overwritePrompt);
    EXPECT_EQ(1, PdfPageCount(File("a.pdf")));

    // A report in a folder that does not exist.
    editor->SetReportFileName(File("gone/r.rtf"));
    messages.Expect(mrYes, offer);
    const std::string unwritable = File("gone/r.pdf");
    // Writing to the chosen path fails, so this message follows the dialog.
    messages.Expect(mrOk, "Печать не выполнена: не удается записать файл " + unwritable + ".");
    dialogs.Answer(unwritable);
    Menu("Печать по страницам");
    ASSERT_EQ(2u, dialogs.Requests().size());
    // With the report's folder gone, the offered name is r.pdf in the home folder.
    EXPECT_EQ(FromQString(QDir::homePath()) + "/r.pdf", dialogs.Requests()[1].fileName);
}

} // namespace
} // namespace arv

int main(int argc, char** argv) {
    // Made before the QApplication.
    arv::test::TQtTestDesk desk;
    // Set before the QApplication is built, since Qt picks its platform then; offscreen needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication takes argc by reference and removes the arguments it knows; Google Test then
    // reads the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
