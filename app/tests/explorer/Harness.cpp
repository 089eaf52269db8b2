// The explorer's harness: one run of the program over a folder of its own,
// the seeded answers to every question and dialog, what the promises read
// after a step, the steps' text, and the keyboard and mouse.
#include "app/tests/explorer/Explorer.h"

#include "app/tests/MouseEvents.h"
#include "calc/files/Libraries.h"
#include "calc/files/NetworkDataText.h"
#include "calc/files/SchemeImport.h"
#include "calc/model/DecimalText.h"
#include "calc/window/LibraryWindows.h"
#include "converter/tests/SampleMine.h"
#include "document/Branch.h"
#include "document/Document.h"
#include "document/DrawingFile.h"
#include "document/DrawingGlobals.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/NumberParse.h"
#include "reports/ui/OtchetRE.h"
#include "routes/RouteState.h"

#include <QCoreApplication>
#include <QDialog>
#include <QProcess>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace arv::explore {
using test::ButtonResults;
using test::TShownMessage;

// ---------------------------------------------------------------- step text

namespace {

std::string Quote(const std::string& t) {
    if (!t.empty() && t.find_first_of(" \"\\|") == std::string::npos) return t;
    std::string q = "\"";
    for (char c : t) q += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    return q + "\"";
}

// Words of a line; a quoted word may hold blanks. A bare | is a word of its
// own (quoted, it is text).
std::vector<std::pair<std::string, bool>> Words(const std::string& line) {
    std::vector<std::pair<std::string, bool>> words;
    for (size_t i = 0; i < line.size();) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string w;
        bool quoted = line[i] == '"';
        if (quoted) {
            for (++i; i < line.size() && line[i] != '"'; ++i)
                w += line[i] == '\\' ? line[++i] : line[i];
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ') w += line[i++];
        }
        words.emplace_back(w, quoted);
    }
    return words;
}

const char* kAnswerNames[] = {"", "Ok", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};

} // namespace

std::string TStep::Text() const {
    std::string t = name;
    for (const std::string& a : args) t += " " + Quote(a);
    if (!answers.empty()) t += " |";
    for (const std::string& a : answers) t += " " + Quote(a);
    return t;
}

std::optional<TStep> TStep::Parse(const std::string& line) {
    auto words = Words(line);
    if (words.empty() || words[0].first[0] == '#') return std::nullopt;
    TStep s{words[0].first, {}, {}};
    bool answers = false;
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i].first == "|" && !words[i].second)
            answers = true;
        else
            (answers ? s.answers : s.args).push_back(words[i].first);
    }
    return s;
}

std::string SequenceText(const TSequence& steps) {
    std::string t;
    for (const TStep& s : steps) t += s.Text() + "\n";
    return t;
}

TSequence ParseSequence(const std::string& text) {
    TSequence steps;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (auto s = TStep::Parse(line)) steps.push_back(*s);
    return steps;
}

// ---------------------------------------------------------------- input

void Type(const QString& text, QWidget* w) {
    for (QChar ch : text) {
        QWidget* target = w ? w : QApplication::focusWidget();
        if (!target) return;
        if (ch.unicode() < 128)
            QTest::keyClick(target, static_cast<char>(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void Drag(QWidget* w, QPoint from, QPoint to, int moves) {
    test::Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= moves; ++k)
        test::Send(w, QEvent::MouseMove, from + (to - from) * k / moves, Qt::NoButton,
                   Qt::LeftButton);
    test::Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

std::string Difference(const std::string& before, const std::string& after) {
    std::istringstream b(before), a(after);
    for (std::string lb, la; bool(std::getline(b, lb)) | bool(std::getline(a, la));
         lb.clear(), la.clear())
        if (lb != la)
            return ": " + Cp1251ToUtf8(lb.substr(0, 160)) + " -> " +
                   Cp1251ToUtf8(la.substr(0, 160));
    return "";
}

std::string ByteDifference(const std::string& before, const std::string& after) {
    size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    // The bytes from there, printable as they are.
    auto from = [at](const std::string& t) {
        std::string shown;
        for (size_t i = at; i < t.size() && i < at + 24; ++i)
            shown += static_cast<unsigned char>(t[i]) >= 32 && t[i] != 127
                         ? Cp1251ToUtf8(std::string(1, t[i]))
                         : "\\x" + std::string(1, "0123456789abcdef"[(t[i] >> 4) & 15]) +
                               "0123456789abcdef"[t[i] & 15];
        return shown;
    };
    return " at byte " + std::to_string(at) + " of " + std::to_string(after.size()) + " (" +
           from(before) + " -> " + from(after) + ")";
}

// ---------------------------------------------------------------- session

TSession::TSession(uint64_t seed) : rng(seed) {
    // Nothing of the run before: the calculation's arrays and the drawing's
    // globals are the process's, the program's windows are made anew.
    DataWindowController().CalcContext().Reset();
    ResetDrawingGlobals();
    std::filesystem::create_directories(folder.dir / "work");
    // Another drawing, and one named as the mine file's import would be.
    std::filesystem::copy_file(folder.File("SampleMine.grh"), folder.File("work/Other.grh"));
    std::filesystem::copy_file(folder.File("SampleMine.grh"), folder.File("work/Mine.grh"));
    known = {folder.File("SampleMine")};
    halvard::test::WriteSampleMine(folder.dir / "work" / "Mine.MINE");
    messages.Choose([this](const TMessageRequest& r) { return AnswerMessage(r); },
                    [this](std::string_view, const std::string&) -> std::optional<std::string> {
                        auto a = NextAnswer("input:");
                        if (!a && step_ && fresh) {
                            const char* typed[] = {"3", "7", "1", "", "abc", "2", "-"};
                            a = std::string("input:") + typed[rng() % 7];
                            Record(*a), ++answer_;
                        }
                        if (!a || *a == "input:-") return std::nullopt;
                        return Ru(a->substr(6));
                    });
    dialogs.Choose([this](TFileDialogRequest& r, bool save) { return AnswerDialog(r, save); });
    StartProgram(false);
    WriteSessionInputs(*this);
    // A drawing is written from the state of its moment: a run that saves
    // first goes on to change the data after the file holds it.
    WatchFileWrites([this](std::string_view name) {
        if (LowerCase(ExtractFileExt(std::string(name))) == ".grh")
            written[std::string(name)] = DrawingImage();
    });
    // Another data set announced: a way out went on. The data window's
    // controller outlives a start of the program again, and so does this.
    TDataSet& set = DataWindowController().DataSet();
    set.OnReplaced = [this, told = set.OnReplaced] {
        ++replaced;
        if (told) told();
    };
    before = Snap();
    baseline = {{"drawing", before.image + before.consumers},
                {"side", before.Side()},
                {"report", before.report},
                {"devices", before.libraries[0]},
                {"fans", before.libraries[1]}};
}

void TSession::StartProgram(bool again) {
    if (again) {
        // A new run of the program: nothing of the one that ended. The
        // files are the folder's; the promises' records of them stay.
        p.reset();
        WindowState() = TWindowState{};
        DataWindowController().CalcContext().Reset();
        DataWindowController().Tables().EmptyAllTables();
        ResetDrawingGlobals();
        p = arv::StartProgram({});
        p->IDrawWinForm->showNormal();
        p->IDrawWinForm->resize(1000, 700);
        QApplication::processEvents();
        // The data window outlives the program here, not in a new process:
        // its marks start clear, as the sample's start has them.
        DataWindowController().ClearModified();
        restarted = true;
    } else {
        p = test::StartOnSample(folder, 1000, 700);
    }
    W().ViewAllClick();
    W().RunConverter = [](const std::string&, const std::vector<std::string>& args) {
        return RunConverterAndWait(ARV_HALVARD_PATH, args);
    };
    DataWindowController().StartProgram = [](const std::string&, const std::vector<std::string>&) {
        return false;
    };
    DataWindowController().OpenDocument = [](const std::string&) { return true; };
    // A modal dialog of a command (options, bookmarks, printing, the
    // property dialogs) is answered as a message is.
    auto* timer = new QTimer(p->IDrawWinForm.get());
    QObject::connect(timer, &QTimer::timeout, [this] { AnswerModal(); });
    timer->start(30);
}

TSession::~TSession() {
    // The settings' state outlives the windows: a dialog left open is closed
    // with the program, as quitting does, so that the next run starts clean.
    if (auto* d = p->Form1->findChild<QDialog*>("NasDlg"); d && d->isVisible()) d->reject();
    WatchFileWrites({});
    p.reset();
    WindowState() = TWindowState{};
    messages.AllowAny();
}

QAction* TSession::Action(const char* name) {
    if (std::string_view(name).substr(0, 2) == "D:") return p->Form1->Action(name + 2);
    return p->IDrawWinForm->Action(name);
}

void TSession::Trigger(const char* name) {
    if (QAction* a = Action(name); a && a->isEnabled() && a->isVisible()) a->trigger();
    QApplication::processEvents();
}

void TSession::DataCommand(const char* name) {
    Trigger((std::string("D:") + name).c_str());
}

int TSession::Int(int lo, int hi) {
    if (arg_ < step_->args.size()) {
        try {
            return std::clamp(std::stoi(step_->args[arg_++]), lo, hi);
        } catch (...) {
            return lo;
        }
    }
    const int v = lo + static_cast<int>(rng() % static_cast<uint64_t>(hi - lo + 1));
    step_->args.push_back(std::to_string(v)), ++arg_;
    return v;
}

std::string TSession::Pick(const std::vector<std::string>& of) {
    // A replayed choice that is none of these (a case shrunk) is the first.
    if (arg_ < step_->args.size()) {
        const std::string& a = step_->args[arg_++];
        return std::find(of.begin(), of.end(), a) != of.end() ? a : of[0];
    }
    return Text(of);
}

std::string TSession::Text(const std::vector<std::string>& of) {
    if (arg_ < step_->args.size()) return step_->args[arg_++];
    step_->args.push_back(of[rng() % of.size()]), ++arg_;
    return step_->args.back();
}

std::string TSession::Relative(const std::string& path) const {
    const std::string root = folder.dir.string() + "/";
    return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
}

// The next recorded answer of that kind ("" for a message's button), or
// nothing: then a fresh step draws one and a replayed one takes the default.
std::optional<std::string> TSession::NextAnswer(const std::string& prefix) {
    if (!step_ || answer_ >= step_->answers.size()) return std::nullopt;
    const std::string& a = step_->answers[answer_];
    const bool isMessage = a.find(':') == std::string::npos;
    if (prefix.empty() ? !isMessage : a.rfind(prefix, 0) != 0) return std::nullopt;
    ++answer_;
    return a;
}

int TSession::AnswerMessage(const TMessageRequest& r) {
    const std::vector<int> results = ButtonResults(r.buttons);
    int answer = DefaultAnswer(r.buttons);
    if (results.size() > 1) {
        if (auto a = NextAnswer("")) {
            for (int k : results)
                if (*a == kAnswerNames[k]) answer = k;
        } else if (step_ && fresh) {
            answer = results[rng() % results.size()];
            Record(kAnswerNames[answer]), ++answer_;
        }
    }
    agreed.push_back(std::string(kAnswerNames[answer]) + " " + r.text);
    return answer;
}

std::optional<std::string> TSession::AnswerDialog(TFileDialogRequest& r, bool save) {
    auto a = NextAnswer("file:");
    if (!a && step_ && fresh) {
        // The filter's patterns: every second field of "Text|*.a;*.b|...".
        std::vector<std::pair<std::string, int>> exts;
        std::istringstream in(r.filter);
        int field = 0;
        for (std::string f; std::getline(in, f, '|'); ++field)
            if (field % 2) {
                std::istringstream pats(f);
                for (std::string pat; std::getline(pats, pat, ';');)
                    exts.emplace_back(pat.size() > 2 ? pat.substr(2) : "", 1 + field / 2);
            }
        // Open: any file a filter shows, with that filter; save: a new name,
        // bare or with the chosen filter's extension, or a file it shows.
        std::vector<std::string> choices = {"-"};
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.dir)) {
            const std::string ext = e.path().extension().string();
            for (const auto& [x, filter] : exts)
                if (e.is_regular_file() && (x == "*" || (!ext.empty() && x == ext.substr(1))) &&
                    e.path().parent_path().filename() != "IMG" &&
                    (!save || (filter == r.filterIndex && x != "*")))
                    choices.push_back(Relative(e.path().string()) + "|" + std::to_string(filter));
        }
        if (save) {
            const std::string name = "work/n" + std::to_string(rng() % 100);
            choices.push_back(name + "|" + std::to_string(r.filterIndex));
            for (const auto& [x, filter] : exts)
                if (filter == r.filterIndex && x != "*")
                    choices.push_back(name + "." + x + "|" + std::to_string(filter));
        }
        a = "file:" + choices[rng() % choices.size()];
        Record(*a), ++answer_;
    }
    if (!a || *a == "file:-") return std::nullopt;
    const std::string chosen = a->substr(5);
    const size_t bar = chosen.rfind('|');
    // The filter of the file picked.
    if (bar != std::string::npos && !save) r.filterIndex = std::atoi(chosen.c_str() + bar + 1);
    // A name without an extension is the name with the chosen filter's, as
    // the dialog shows it.
    const std::string path = Path(chosen.substr(0, bar));
    named.push_back(path);
    if (std::filesystem::path(path).extension().empty()) {
        if (!r.defaultExt.empty()) named.push_back(path + "." + r.defaultExt);
        if (r.filterIndex >= 1 && r.filterIndex <= static_cast<int>(r.filterExts.size()))
            named.push_back(path + "." + r.filterExts[r.filterIndex - 1]);
        std::istringstream in(r.filter);
        int field = 0;
        for (std::string f; std::getline(in, f, '|'); ++field)
            if (field == 2 * r.filterIndex - 1 && f.size() > 2 &&
                f.find(';') == std::string::npos) {
                std::string ext = f.substr(1);
                named.push_back(path + ext);
                for (char& ch : ext)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                named.push_back(path + ext);
            }
    }
    return path;
}

void TSession::AnswerModal() {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) return;
    auto a = NextAnswer("dialog:");
    if (!a && step_ && fresh) {
        a = rng() % 2 ? "dialog:accept" : "dialog:reject";
        Record(*a), ++answer_;
    }
    if (a && *a == "dialog:accept")
        d->accept();
    else
        d->reject();
}

std::string TSession::DrawingImage() {
    // What File → Сохранить would write, by the program's own writer, into a
    // file outside the folders watched; and the files beside the drawing.
    TNetworkTables& t = Tables();
    TCalcContext& c = DataWindowController().CalcContext();
    // How the plan is viewed (the scheme shown, its view ticks and the line
    // style it lends the drawing) goes into the file too, but is no data:
    // the image is written with a fixed view.
    const std::string image = folder.dir.string() + ".image";
    TDrawingGlobals& g = DrawingGlobals();
    const TDrawingGlobals kept = g;
    const TDrawingGlobals fixed;
    g.SchemeKind = 0, g.SchemeViewFlags = {};
    g.DefaultBranchStyle = fixed.DefaultBranchStyle, g.DefLineColor = fixed.DefLineColor;
    g.WidthDefault = fixed.WidthDefault, g.BranchPenWidth = fixed.BranchPenWidth;
    WriteDrawingFile(W().Doc(), image, BuildNetworkDataText(t, c));
    g = kept;
    std::string bytes = test::FileBytes(image);
    std::filesystem::remove(image);
    return bytes;
}

namespace {

std::vector<int32_t> Numbers(const TModGrid& g, int col) {
    std::vector<int32_t> numbers;
    for (int r = FirstDataRow, n; r < g.RowCount(); ++r)
        if (TryStrToInt(Trim(g.Cells(col, r)), n)) numbers.push_back(n);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

bool TSession::MarkedAfterSave() {
    return W().DrawingModified || DataWindowController().TablesModified() ||
           DataWindowController().SideTablesModified() || W().SaveWouldChangeFiles();
}

std::string TSession::MarksSet() {
    std::string marks;
    for (const auto& [mark, set] : {std::pair<const char*, bool>("drawing", W().DrawingModified),
                                    {"tables", DataWindowController().TablesModified()},
                                    {"side tables", DataWindowController().SideTablesModified()},
                                    {"report", ReportEditorHost().Modified()},
                                    {"files differ", W().SaveWouldChangeFiles()}})
        if (set) marks += std::string(marks.empty() ? " (marked: " : ", ") + mark;
    return marks.empty() ? marks : marks + ")";
}

TSnapshot TSession::Snap() {
    TSnapshot s;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder.dir))
        if (e.is_regular_file()) s.files[e.path().string()] = test::FileBytes(e.path().string());
    TNetworkTables& t = Tables();
    s.image = DrawingImage();
    // The consumer table shows rows of the branch table; only its edits not
    // yet written back are its own.
    for (TModGrid* g : {&t.TablDan, &t.TablVen, &t.TablPotr, &t.TablID, &t.TablDanRev,
                        &t.TablVenRev, &t.TempTableM, &t.TempTableS})
        for (int r = 0; r < g->RowCount() && (g != &t.TablPotr || g->Modified); ++r) {
            s.tables += g->Name() + " " + std::to_string(r) + ":";
            for (const std::string& cell : g->Rows(r)) s.tables += cell + "\t";
            s.tables += "\n";
        }
    for (int r = FirstDataRow; r < t.TablDan.RowCount(); ++r)
        s.flows += t.TablDan.Cells(11, r) + "\n";
    s.memo = t.MemoUst.Text();
    // The side files as the program would write them, and the consumer
    // edits that a save writes back into the branch table.
    const TDataSet& set = DataWindowController().DataSet();
    s.idImage = set.IdImage();
    s.revImage = set.RevImage();
    s.dataFile = set.DataFile();
    s.libraries[0] = LibraryFileText(DeviceLibrary().Grid);
    s.libraries[1] = LibraryFileText(FanLibrary().Grid);
    for (int r = FirstDataRow; t.TablPotr.Modified && r < t.TablPotr.RowCount(); ++r)
        for (const std::string& cell : t.TablPotr.Rows(r)) s.consumers += cell + "\t";
    auto& report = dynamic_cast<TFOtchetRE&>(ReportEditorHost());
    s.report = FromQString(report.Editor()->toPlainText());
    s.drawingName = W().CurrentFileName();
    s.replaced = replaced;
    s.empty = W().Doc().Count() == 0 && TableNetworkLinks(t.TablDan).empty();
    s.reportName = report.ReportFileName();
    s.unit = DataWindowController().CalcContext().CalcOptions.FlowUnit;
    // The network on both sides.
    s.plan = PlanNetworkLinks(W().Doc());
    s.links = TableNetworkLinks(t.TablDan);
    std::sort(s.plan.begin(), s.plan.end());
    std::sort(s.links.begin(), s.links.end());
    s.fans = Numbers(t.TablVen, 0);
    s.nodeRows = Numbers(t.TablDavl, 0);
    std::istringstream surface(t.UzPov); // "N;N;..."
    for (std::string n; std::getline(surface, n, ';');)
        if (int32_t k; TryStrToInt(Trim(n), k)) s.surfaceNodes.push_back(k);
    // What the plan draws for the task.
    const TWindowState& ws = WindowState();
    if (ws.ShowRoute) s.route = ws.RouteBranches;
    s.excluded = routes::RouteState().Exclusions.ExcludedRouteBranches;
    std::sort(s.route.begin(), s.route.end());
    std::sort(s.excluded.begin(), s.excluded.end());
    TGCollFigure& doc = W().Doc();
    if (ws.OpVetvi || ws.FireVetvi || ws.ShowRoute)
        for (int32_t i = 0; i < doc.Count(); ++i)
            if (TGBranch* b = doc.BranchAt(i); b && b->marked == 1) s.painted.push_back(b->number);
    std::sort(s.painted.begin(), s.painted.end());
    for (TModGrid* g : {&t.TempTableM, &t.TempTableS})
        for (int r = 0; r < g->RowCount(); ++r) {
            std::string row = g->Name();
            for (const std::string& cell : g->Rows(r)) row += "\t" + cell;
            if (row.find_first_not_of('\t', g->Name().size()) != std::string::npos)
                s.routeRows.push_back(row);
        }
    std::sort(s.routeRows.begin(), s.routeRows.end());
    for (const char* item : kSchemeMenuItems)
        if (Action(item)->isChecked())
            s.schemeTicks += (s.schemeTicks.empty() ? "" : " and ") + std::string(item);
    s.scheme = DrawingGlobals().SchemeKind;
    return s;
}

std::optional<TFailure> TSession::Run(TStep& step) {
    command = FindCommand(step.name);
    if (!command) return TFailure{"?", "no command " + step.name};
    step_ = &step;
    arg_ = answer_ = 0;
    sessionCancelled = markedAfterSave = restarted = false;
    // The program's own marks, told with a question about nothing.
    markedBefore = MarksSet();
    agreed.clear(), named.clear(), written.clear();
    shownBefore = messages.Shown().size();
    const auto start = std::chrono::steady_clock::now();
    if (command->run) command->run(*this);
    if (command->action) Trigger(command->action);
    QApplication::processEvents();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    step_ = nullptr;
    last = step;
    return CheckPromises(*this);
}

// ---------------------------------------------------------------- sequences

namespace {

// One line of a failure's detail.
std::string OneLine(std::string t) {
    std::replace(t.begin(), t.end(), '\n', ' ');
    std::replace(t.begin(), t.end(), '\r', ' ');
    return t;
}

} // namespace

const char* SequenceLocale(uint64_t seed) {
    // Every other sequence runs as on the users' desktops: numbers written
    // by the C library there take a decimal comma.
    return seed / 2 % 2 ? "ru_RU.UTF-8" : "C.UTF-8";
}

TOutcome RunInThisProcess(uint64_t seed, TSequence steps, size_t generate, bool goOn,
                          std::ostream* progress) {
    TOutcome out;
    TSession s(seed);
    const size_t given = steps.size();
    steps.resize(given + generate);
    const auto& commands = Commands();
    for (size_t i = 0; i < steps.size(); ++i) {
        s.fresh = i >= given;
        if (s.fresh) steps[i].name = commands[s.rng() % commands.size()].name;
        // The step under way, should it never end.
        if (progress) *progress << "R " << steps[i].Text() << std::endl;
        const std::optional<TFailure> failure = s.Run(steps[i]);
        // The trace: each step with its time and the messages it showed.
        if (std::getenv("ARVALEN_EXPLORE_TRACE")) {
            std::cerr << std::fixed << std::setprecision(2) << s.seconds << " s  "
                      << steps[i].Text() << "\n";
            for (size_t m = s.shownBefore; m < s.messages.Shown().size(); ++m)
                std::cerr << "        > " << Cp1251ToUtf8(s.messages.Shown()[m].text) << "\n";
            std::cerr << "        drawing: " << s.Relative(s.before.drawingName) << "\n";
            // What the plan draws for the task.
            for (const auto& [what, list] :
                 {std::pair<const char*, const std::vector<int32_t>&>("route", s.before.route),
                  {"excluded", s.before.excluded},
                  {"marked", s.before.painted}})
                if (!list.empty()) {
                    std::cerr << "        " << what << ":";
                    for (int32_t n : list) std::cerr << " " << n;
                    std::cerr << "\n";
                }
        }
        if (progress) {
            *progress << "S " << steps[i].Text() << "\n";
            if (failure)
                *progress << "F " << i << " " << failure->promise << " " << OneLine(failure->detail)
                          << "\n";
            *progress << std::flush;
        }
        if (!failure) continue;
        out.failures.emplace_back(i, *failure);
        if (!out.failure) out.failure = failure, out.at = i;
        if (!goOn) {
            steps.resize(i + 1);
            break;
        }
    }
    out.steps = steps;
    return out;
}

// The child's side: the sequence named by ARVALEN_EXPLORE_CHILD, its
// outcome written step by step into ARVALEN_EXPLORE_OUT.
void RunChild(const char* input) {
    std::istringstream in(test::FileBytes(input));
    uint64_t seed = 0;
    size_t generate = 0;
    int goOn = 0;
    std::string header;
    std::getline(in, header);
    std::istringstream(header) >> seed >> generate >> goOn;
    std::ostringstream rest;
    rest << in.rdbuf();
    std::ofstream out(std::getenv("ARVALEN_EXPLORE_OUT"));
    RunInThisProcess(seed, ParseSequence(rest.str()), generate, goOn != 0, &out);
    out << "E" << std::endl;
}

TOutcome RunSequence(uint64_t seed, TSequence steps, size_t generate, bool goOn,
                     const std::string& locale) {
    // Nothing of an earlier sequence reaches this one: the program starts
    // in a process of its own, as the user starts it.
    static int count = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("arv-explore-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::filesystem::create_directories(dir);
    const std::string input = (dir / "steps.txt").string(), output = (dir / "outcome.txt").string(),
                      errors = (dir / "stderr.txt").string();
    std::ofstream(input) << seed << " " << generate << " " << goOn << "\n" << SequenceText(steps);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ARVALEN_EXPLORE_CHILD", QString::fromStdString(input));
    env.insert("ARVALEN_EXPLORE_OUT", QString::fromStdString(output));
    const std::string lang = locale.empty() ? SequenceLocale(seed) : locale;
    env.insert("LC_ALL", QString::fromStdString(lang));
    env.insert("LANG", QString::fromStdString(lang));
    child.setProcessEnvironment(env);
    if (std::getenv("ARVALEN_EXPLORE_TRACE"))
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        child.setStandardErrorFile(QString::fromStdString(errors));
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), {});
    // A step that never ends breaks promise h; so does a process that dies.
    const int limit = static_cast<int>(60 + 20 * (steps.size() + generate));
    const bool ended = child.waitForFinished(limit * 1000);
    if (!ended) child.kill(), child.waitForFinished();
    TOutcome out;
    std::istringstream in(test::FileBytes(output));
    std::string running;
    bool complete = false;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 2 && line != "E") continue;
        const std::string rest = line.size() > 2 ? line.substr(2) : "";
        if (line[0] == 'R') running = rest;
        if (line[0] == 'S') {
            if (auto st = TStep::Parse(rest)) out.steps.push_back(*st);
            running.clear();
        }
        if (line[0] == 'F') {
            std::istringstream f(rest);
            size_t at = 0;
            TFailure failure;
            f >> at >> failure.promise;
            std::getline(f >> std::ws, failure.detail);
            out.failures.emplace_back(at, failure);
        }
        complete |= line == "E";
    }
    if (!complete) {
        // The step under way when the process ended or was stopped.
        if (auto st = TStep::Parse(running)) out.steps.push_back(*st);
        std::string why = !ended
                              ? "the step did not end within " + std::to_string(limit) + " s"
                              : "the program ended (exit " + std::to_string(child.exitCode()) + ")";
        const std::string err = test::FileBytes(errors);
        const size_t summary = err.find("SUMMARY:");
        if (summary != std::string::npos)
            why += ": " + OneLine(err.substr(summary, err.find('\n', summary) - summary));
        else if (!err.empty())
            why += ": " + OneLine(err.substr(err.size() > 300 ? err.size() - 300 : 0));
        out.failures.emplace_back(out.steps.empty() ? 0 : out.steps.size() - 1, TFailure{"h", why});
    }
    if (!out.failures.empty()) {
        out.failure = out.failures.front().second;
        out.at = out.failures.front().first;
        if (!goOn) out.steps.resize(std::min(out.steps.size(), out.at + 1));
    }
    std::filesystem::remove_all(dir);
    return out;
}

} // namespace arv::explore
