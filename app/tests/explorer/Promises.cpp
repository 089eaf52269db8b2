// The program's promises, each checked after every step over the program's
// own state, its writer's output and the files of its folders.
#include "app/tests/explorer/Explorer.h"

#include "calc/engine/StabilityAnalysis.h"
#include "calc/model/DecimalText.h"
#include "calc/model/FlowUnits.h"
#include "document/Branch.h"
#include "document/DrawingGlobals.h"
#include "platform/Cp1251.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/office/ZipPackage.h"
#include "routes/RouteWindows.h"

#include <cmath>
#include <cstdlib>

#include <set>
#include <sstream>

namespace arv::explore {
using test::TShownMessage;
namespace {

using TCheck = std::optional<TFailure>;

TCheck Broken(const char* promise, const std::string& detail) {
    return TFailure{promise, detail};
}

bool Has(const std::string& text, const char* utf8) {
    return text.find(Ru(utf8)) != std::string::npos;
}

// The messages of this step.
std::vector<TShownMessage> StepMessages(TSession& s) {
    const auto& shown = s.messages.Shown();
    return {shown.begin() + static_cast<long>(s.shownBefore), shown.end()};
}

// A file's bytes in a snapshot; nothing where it is missing.
std::optional<std::string> Bytes(const TSnapshot& shot, const std::string& path) {
    auto f = shot.files.find(path);
    return f == shot.files.end() ? std::nullopt : std::optional(f->second);
}

// The answers to the step's questions asking that ("Yes", "No", "Cancel"),
// in the order asked. "Сохранить данные?" asks about the data set (the
// drawing, its side files, the report); "Сохранить изменения?" about a
// library, the device library's first; the route window's "Сохранить
// изменения в файл?" stores its routes into the tables, which the data
// set's question then asks about.
std::vector<std::string> Answers(TSession& s, const char* question) {
    std::vector<std::string> answers;
    for (const std::string& a : s.agreed)
        if (a.rfind("Ok ", 0) != 0 && a.substr(a.find(' ') + 1) == Ru(question))
            answers.push_back(a.substr(0, a.find(' ')));
    return answers;
}

// The answer to the data set's question, "" when none was asked.
std::string SaveAnswer(TSession& s) {
    const auto answers = Answers(s, "Сохранить данные?");
    return answers.empty() ? "" : answers.back();
}

bool RoutesStored(TSession& s) {
    const auto answers = Answers(s, "Сохранить изменения в файл?");
    return std::count(answers.begin(), answers.end(), "Yes") > 0;
}

std::string Stem(const std::string& path) {
    return ChangeFileExt(path, "");
}

// The files the data set of that drawing and data name keeps: the drawing,
// its side files and the report that follows it.
std::vector<std::string> SetFiles(const std::string& drawing, const std::string& report) {
    std::vector<std::string> files;
    for (const char* ext : {".grh", ".id", ".rev"}) files.push_back(Stem(drawing) + ext);
    if (!report.empty()) files.push_back(report);
    return files;
}

// The program's own files in its folder: its settings and the work
// listings of its calculations, which no user names.
bool ProgramOwn(TSession& s, const std::filesystem::path& f) {
    static const std::set<std::string> own = {"rvust.txt",    "rvustsxp.txt", "rvustsxvu.txt",
                                              "rvetjaga.txt", "temp.bat",     "tresktxt.tresk"};
    return f.parent_path() == s.folder.dir &&
           (f.extension() == ".ini" || own.count(f.filename().string()));
}

// An import or a load of the data window fills the tables with a data set
// of its own under the drawing shown, which it leaves as it is (its data
// file takes the imported file's name, or none): the plan and the tables
// are compared while the data set is the drawing's.
bool DrawingsDataSet(const TSnapshot& shot) {
    return Stem(shot.dataFile) == Stem(shot.drawingName);
}

// a. Nothing lost. The explorer's own record of what each file of the data
// set held when last read or written (`baseline`) against what Save would
// write: a way out asks when they differ, and only then; after "Да" the
// files hold what Save would have written, or the command did not go on;
// after "Нет" the files keep their bytes; after "Отмена" nothing changed.
// The Parts refuse to save a drawing without figures or branches ("Документ
// пуст!!!"): there is nothing of its drawing to lose.
TCheck NothingLost(TSession& s, const TSnapshot& after) {
    const TSnapshot& before = s.before;
    std::string unsaved;
    // The consumer edits not yet written back go with the drawing's save.
    const std::string drawing = before.image + before.consumers;
    const std::string side = before.Side();
    for (const auto& [part, now] : {std::pair<std::string, const std::string&>("drawing", drawing),
                                    {"side", side},
                                    {"report", before.report}})
        if (now != s.baseline[part] && !(part == "drawing" && before.empty)) unsaved += " " + part;
    const bool leaving = s.command->kind == TKind::Leave;
    const std::string answer = SaveAnswer(s);
    // The command went on when anything of the data set changed; the
    // session's end goes on unless it was cancelled.
    const bool changed = after.drawingName != before.drawingName || after.image != before.image ||
                         after.tables != before.tables || after.Side() != side ||
                         after.report != before.report || after.replaced != before.replaced;
    // A program started again after its end went on, whatever it shows;
    // after "Да" the save itself changes the tables (consumer edits taken
    // in), and only another data set announced or named says it went on.
    // (A drawing saved at "Да" under a name given there goes by that name,
    // and the way out may still have stopped: the name alone does not tell.)
    const bool savedAs = answer == "Yes" && s.written.count(after.drawingName);
    const bool replaced = after.replaced != before.replaced ||
                          (after.drawingName != before.drawingName && !savedAs) || s.restarted;
    const bool wentOn = std::string(s.command->name) == "SessionEnd"
                            ? !s.sessionCancelled
                            : replaced || (changed && answer != "Yes");
    auto touched = [&](const std::vector<std::string>& names) {
        for (const std::string& n : names)
            if (Bytes(before, n) != Bytes(after, n)) return true;
        return false;
    };
    // The report follows the drawing: a way out that keeps the drawing (the
    // data window's imports) keeps it in its editor.
    std::string lost = unsaved;
    if (std::string(s.command->name) != "SessionEnd" && !s.restarted &&
        after.reportName == before.reportName && after.report == before.report &&
        lost.find(" report") != std::string::npos)
        lost.erase(lost.find(" report"), 7);
    TCheck broken;
    if (leaving) {
        const bool asked = !answer.empty();
        if (!lost.empty() && !asked && wentOn)
            broken = Broken("a", "left with unsaved" + lost + " and nothing asked (" +
                                     (unsaved.find("drawing") != std::string::npos
                                          ? ByteDifference(s.baseline["drawing"], drawing)
                                          : Difference(s.baseline["side"], side)) +
                                     ")");
        // Routes stored at the route window's question are unsaved data
        // the data set's question then rightly asks about.
        if (unsaved.empty() && asked && !RoutesStored(s))
            broken = Broken("a", "asked to save with nothing unsaved" + s.markedBefore);
        if (answer == "Yes" && wentOn && !broken) {
            // What a save wrote, taken at the moment it was written.
            bool drawingWritten = false;
            for (const auto& [name, image] : s.written) drawingWritten |= !image.empty();
            if (unsaved.find("drawing") != std::string::npos && !drawingWritten)
                broken = Broken("a", "after Да no drawing was written and the command went on");
            // (An import's tables stand under a plan whose labels were
            // linked to other rows: the save links them first.)
            for (const auto& [name, image] : s.written)
                if (!broken && before.consumers.empty() && !RoutesStored(s) &&
                    s.agreed.size() == 1 && DrawingsDataSet(before) && image != before.image)
                    broken = Broken("a", "after Да " + s.Relative(name) +
                                             " holds other than Save would have written" +
                                             ByteDifference(before.image, image));
            const std::string stem =
                s.written.empty() ? Stem(before.drawingName) : Stem(s.written.begin()->first);
            for (const auto& [ext, image] :
                 {std::pair<std::string, const std::string&>(".id", before.idImage),
                  {".rev", before.revImage}})
                if (!broken && unsaved.find("side") != std::string::npos && !image.empty() &&
                    Bytes(after, stem + ext) != image)
                    broken = Broken("a", "after Да " + s.Relative(stem + ext) +
                                             " does not hold what Save would have written");
            bool reportWritten = false;
            for (const auto& [path, bytes] : after.files)
                reportWritten |= LowerCase(ExtractFileExt(path)) == ".rtf" && touched({path});
            if (!broken && lost.find("report") != std::string::npos && !reportWritten)
                broken = Broken("a", "after Да the report was not written and the command went on");
        }
        if (answer == "No")
            for (const std::string& f : SetFiles(before.drawingName, before.reportName))
                if (!broken && touched({f}))
                    broken = Broken("a", "after Нет " + s.Relative(f) + " changed");
        if (answer == "Cancel" && !broken) {
            if (changed)
                broken = Broken("a", "after Отмена the data set changed (differs" +
                                         Difference(before.tables, after.tables) + ")");
            // (A library saved at its own "Да" before the data set's
            // question is the library's answer.)
            const auto libraries = Answers(s, "Сохранить изменения?");
            const bool librarySaved = std::count(libraries.begin(), libraries.end(), "Yes") > 0;
            for (const auto& [path, bytes] : after.files)
                if (!broken && !ProgramOwn(s, path) && Bytes(before, path) != bytes &&
                    !(librarySaved && ExtractFileExt(path) == ".bib"))
                    broken = Broken("a", "after Отмена " + s.Relative(path) + " changed");
        }
    }
    // What was read or written since is the new reference.
    const std::string stem = Stem(after.drawingName);
    const std::string stemBefore = Stem(before.drawingName);
    // A drawing named in a dialog is read or written, even under the same
    // name. So is the drawing a way out went on to (a new one: nothing).
    const bool another = after.drawingName != before.drawingName ||
                         std::count(s.named.begin(), s.named.end(), after.drawingName) ||
                         (leaving && wentOn && std::string(s.command->name) != "SessionEnd");
    // A run that saves first goes on after the file holds the data: the
    // file holds what was written, not what the step left.
    // A way out that went on read the drawing it shows from a file named
    // in this step, or made a new empty one; else it imported data that no file
    // of the set holds.
    // (A drawing and its data file are read together.)
    const bool read = std::any_of(s.named.begin(), s.named.end(), [&](const std::string& n) {
        const std::string ext = LowerCase(ExtractFileExt(n));
        return Stem(n) == stem && (ext == ".grh" || ext == ".dan");
    });
    const bool imported = leaving && wentOn && std::string(s.command->name) != "SessionEnd" &&
                          !s.restarted && !(after.empty || read);
    // A program started again read its files as at the session's start.
    if (another || touched({after.drawingName})) {
        auto w = s.written.find(after.drawingName);
        s.baseline["drawing"] =
            w != s.written.end() && !s.restarted ? w->second : after.image + after.consumers;
    }
    if (another || touched({stem + ".id", stem + ".rev", stemBefore + ".id", stemBefore + ".rev"}))
        s.baseline["side"] = after.Side();
    if (imported) s.baseline["drawing"] = s.baseline["side"] = "";
    if (after.reportName != before.reportName || touched({after.reportName}) || s.restarted)
        s.baseline["report"] = after.report;
    return broken;
}

// a. Nothing lost, of the fan and device libraries: the program's end (the
// session's, "Выход", the main window's close box) asks about a library
// when what its save would write differs from what its file held when last
// read or written, and only then; "Да" leaves the file holding it, "Нет"
// leaves the file's bytes. The device library is asked about first.
TCheck LibrariesNotLost(TSession& s, const TSnapshot& after) {
    const std::string name = s.command->name;
    const bool ends = name == "SessionEnd" || name == "Exit" || name == "CloseMain";
    const bool wentOn = name == "SessionEnd" ? !s.sessionCancelled : s.restarted;
    const char* parts[] = {"devices", "fans"};
    const std::string files[] = {s.folder.File("RvVU.bib"), s.folder.File("rvVent.bib")};
    std::vector<int> unsaved;
    for (int k = 0; k < 2; ++k)
        if (s.before.libraries[k] != s.baseline[parts[k]]) unsaved.push_back(k);
    const std::vector<std::string> answers = Answers(s, "Сохранить изменения?");
    TCheck broken;
    if (ends && !unsaved.empty() && answers.empty() && wentOn)
        broken = Broken(
            "a", std::string("left with the unsaved ") + parts[unsaved[0]] +
                     " library and nothing asked (differs" +
                     Difference(s.baseline[parts[unsaved[0]]], s.before.libraries[unsaved[0]]) +
                     ")");
    if (ends && unsaved.size() < answers.size())
        broken = Broken("a", "asked to save a library with nothing unsaved");
    for (size_t i = 0; ends && !broken && i < answers.size(); ++i) {
        const int k = unsaved[i];
        if (answers[i] == "Yes" && wentOn && Bytes(after, files[k]) != s.before.libraries[k])
            broken = Broken("a", std::string("after Да the ") + parts[k] +
                                     " library's file does not hold what its save would write");
        if (answers[i] == "No" && Bytes(after, files[k]) != Bytes(s.before, files[k]))
            broken =
                Broken("a", std::string("after Нет the ") + parts[k] + " library's file changed");
    }
    // What was read or written since is the new reference.
    for (int k = 0; k < 2; ++k)
        if (s.restarted || Bytes(after, files[k]) != Bytes(s.before, files[k]))
            s.baseline[parts[k]] = after.libraries[k];
    return broken;
}

// b. A step writes only under the names of the data set in force after it
// (the drawing, its side files, the report that follows the drawing) when
// it saves, or under a name the user gave or agreed to in this step. The
// folders the program reads (its own, the working folder, IMG) are hashed
// whole.
TCheck NoFileUnasked(TSession& s, const TSnapshot& after) {
    // Commands that save the data set (the gas spread time and the
    // reverse-mode runs save it first, as built; the data window's Save).
    static const std::set<std::string> saving = {"Save",           "SaveReopen",     "GasTime",
                                                 "ReportMenu",     "ReverseNatural", "ReverseFire",
                                                 "ReverseGasTime", "DataSave"};
    const std::string command = s.command->name;
    const bool saves = saving.count(command) > 0 || SaveAnswer(s) == "Yes";
    // The fan and device libraries are the program's own files under their
    // one name: saved by their window's "Сохранить" or "Да" at its question,
    // and by the fan library's import, which saves what it read.
    const auto libraryAnswers = Answers(s, "Сохранить изменения?");
    const std::vector<std::string>& args = s.last.args;
    const bool librarySaved = std::count(libraryAnswers.begin(), libraryAnswers.end(), "Yes") ||
                              (command == "Library" && args.size() > 1 && args[1] == "SaveBtn") ||
                              (command == "HiddenImport" && !args.empty() && args[0] == "ImpBib");
    // The symbol editor saves its text under the file it loaded or was
    // saved as.
    const std::string symbols = command == "SymbolEditor" ? s.W().SymbolEditor.SymbolFileName : "";
    // A name is the user's once named in a dialog (of a drawing or its
    // data, not of a file imported from) or read at the start.
    static const std::set<std::string> ofSet = {"", ".grh", ".dan", ".id", ".rev"};
    for (const std::string& n : s.named)
        if (ofSet.count(LowerCase(ExtractFileExt(n)))) s.known.insert(Stem(n));
    for (const std::string& n : s.named)
        if (LowerCase(ExtractFileExt(n)) == ".rtf" && after.reportName == n) s.reportGiven = n;
    const std::string reportGiven = s.reportGiven; // before the step
    if (after.reportName != s.reportGiven) s.reportGiven.clear();
    // The data set in force after the step, where its name is the user's
    // (and the one left, where the step saved it on the way out); the
    // data sets named in this step.
    std::set<std::string> inForce, givenNow;
    auto set = [&](std::set<std::string>& into, const std::string& name) {
        if (name.empty()) return;
        for (const char* ext : {".grh", ".id", ".rev", ".dan"}) into.insert(Stem(name) + ext);
        // The report follows the drawing's name, in either case.
        for (const auto& [path, bytes] : after.files)
            if (LowerCase(ExtractFileExt(path)) == ".rtf" && Stem(path) == Stem(name))
                into.insert(path);
        into.insert(Stem(name) + ".rtf");
    };
    for (const std::string& name : {after.drawingName, after.dataFile})
        if (s.known.count(Stem(name))) set(inForce, name);
    if (SaveAnswer(s) == "Yes" && s.known.count(Stem(s.before.drawingName)))
        set(inForce, s.before.drawingName);
    for (const std::string& n : s.named)
        if (ofSet.count(LowerCase(ExtractFileExt(n)))) set(givenNow, n);
    if (!s.reportGiven.empty()) inForce.insert(s.reportGiven);
    if (!reportGiven.empty() && SaveAnswer(s) == "Yes") inForce.insert(reportGiven);
    std::set<std::string> paths;
    for (const TSnapshot* shot : {&std::as_const(s.before), &after})
        for (const auto& [path, bytes] : shot->files)
            if (Bytes(s.before, path) != Bytes(after, path)) paths.insert(path);
    for (const std::string& path : paths) {
        const std::filesystem::path f(path);
        if (ProgramOwn(s, f)) continue;
        // An export makes a new document of its own to open.
        if (f.parent_path() == s.folder.dir / "Export" && !s.before.files.count(path) &&
            (std::string_view(s.command->name).starts_with("Word") ||
             std::string_view(s.command->name).starts_with("Excel")))
            continue;
        // A run that writes the set's files first (as the Parts have the
        // optimal and ideal runs do) loses nothing when they held that
        // already; writing unsaved work unasked is a loss all the same.
        const std::string ext = LowerCase(f.extension().string());
        const bool nothingUnsaved =
            ext == ".grh" ? s.before.image + s.before.consumers == s.baseline["drawing"]
            : ext == ".id" || ext == ".rev" ? s.before.Side() == s.baseline["side"]
                                            : false;
        bool allowed = std::count(s.named.begin(), s.named.end(), path) > 0 ||
                       givenNow.count(path) || ((saves || nothingUnsaved) && inForce.count(path));
        for (const std::string& a : s.agreed)
            allowed |= (a.rfind("Yes ", 0) == 0 || a.rfind("Ok ", 0) == 0) &&
                       a.find(path) != std::string::npos;
        allowed |= librarySaved && f.parent_path() == s.folder.dir && ext == ".bib";
        allowed |= !symbols.empty() && path == symbols;
        if (!allowed)
            return Broken("b", s.Relative(path) +
                                   (after.files.count(path) ? " written" : " removed") +
                                   (inForce.count(path) ? " by a step that does not save"
                                                        : " unnamed and unasked"));
    }
    return std::nullopt;
}

// c. A unit switch there and back changes no table text; the same data run
// in either unit give the same flows to the bit.
TCheck FlowsKept(TSession& s, const TSnapshot& after) {
    TCheck broken;
    if (!s.runFlows[0].empty() && !s.runFlows[1].empty()) {
        for (size_t i = 0; i < s.runFlows[0].size() && !broken; ++i)
            if (s.runFlows[0][i] != s.runFlows[1][i]) {
                std::ostringstream d;
                d.precision(17);
                d << "branch slot " << i << " flows " << s.runFlows[0][i] << " and "
                  << s.runFlows[1][i] << " in the two units";
                broken = Broken("c", d.str());
            }
        s.runFlows[0].clear(), s.runFlows[1].clear();
    }
    // The texts last shown in each unit, kept while only switches and views
    // run (a view that changes a text is promise f's).
    const int u = after.unit == 60;
    if (s.command->kind != TKind::View && s.command->kind != TKind::Unit)
        s.flowsAtUnit[0].reset(), s.flowsAtUnit[1].reset();
    if (s.command->kind == TKind::Unit && !broken && s.flowsAtUnit[u] &&
        *s.flowsAtUnit[u] != after.tables)
        broken = Broken("c", "a table text changed by unit switches there and back (differs" +
                                 Difference(*s.flowsAtUnit[u], after.tables) + ")");
    s.flowsAtUnit[u] = after.tables;
    return broken;
}

std::string LinkText(const TBranchLink& l) {
    return std::to_string(l.number) + " " + std::to_string(l.begin) + "-" + std::to_string(l.end);
}

std::map<int32_t, std::multiset<std::pair<int32_t, int32_t>>>
ByNumber(const std::vector<TBranchLink>& links) {
    std::map<int32_t, std::multiset<std::pair<int32_t, int32_t>>> by;
    for (const TBranchLink& l : links) by[l.number].insert({l.begin, l.end});
    return by;
}

bool Holds(const std::vector<int32_t>& sorted, int32_t n) {
    return std::binary_search(sorted.begin(), sorted.end(), n);
}

// d. The plan and the tables are one network: every branch number on both
// sides has the same ends there, as many times; a branch on both sides
// before a step is on both or neither after it; a renumbered branch or node
// takes its rows of the fan table, the node table and the surface nodes
// with it.
// The Parts let a drawn branch wait for "Добавить новую ветвь в таблицу
// расчета" and a table row stand undrawn (the scheme check lists it), and
// "Удалить ветвь из расчетных данных?" answered "Нет", or another data set
// loaded into the tables, may leave a branch on one side: those are no fault.
// An import's tables are a data set of their own: only the drawing's own is
// compared with its plan.
TCheck SameNetwork(TSession& s, const TSnapshot& after) {
    if (!DrawingsDataSet(after)) return std::nullopt;
    const TSnapshot& before = s.before;
    const auto plan = ByNumber(after.plan), tables = ByNumber(after.links);
    const auto plan0 = ByNumber(before.plan), tables0 = ByNumber(before.links);
    for (const auto& [n, ends] : plan) {
        auto t = tables.find(n);
        if (t == tables.end() || t->second == ends) continue;
        // Two networks the step found are an earlier step's fault.
        auto p0 = plan0.find(n), t0 = tables0.find(n);
        if (DrawingsDataSet(before) && p0 != plan0.end() && p0->second == ends &&
            t0 != tables0.end() && t0->second == t->second)
            continue;
        // An end the plan leaves unnumbered ("Сбросить номера узлов") says
        // nothing against the tables.
        if (std::any_of(ends.begin(), ends.end(),
                        [](const auto& e) { return e.first <= 0 || e.second <= 0; }))
            continue;
        std::string p, q;
        for (const auto& [b, e] : ends) p += " " + std::to_string(b) + "-" + std::to_string(e);
        for (const auto& [b, e] : t->second) q += " " + std::to_string(b) + "-" + std::to_string(e);
        return Broken("d", "branch " + std::to_string(n) + " is" + p + " on the plan," + q +
                               " in the tables");
    }
    bool oneSideAllowed = s.command->kind == TKind::Leave || !DrawingsDataSet(before);
    for (const std::string& a : s.agreed)
        oneSideAllowed |= a.rfind("No ", 0) == 0 && Has(a, "расчетных данных");
    auto has = [](const std::vector<TBranchLink>& v, const TBranchLink& l) {
        return std::binary_search(v.begin(), v.end(), l);
    };
    for (const TBranchLink& l : before.plan) {
        if (oneSideAllowed || l.begin <= 0 || l.end <= 0 || !has(before.links, l)) continue;
        const bool onPlan = has(after.plan, l), inTables = has(after.links, l);
        // "Сбросить номер ветви" and "Сбросить номера узлов" leave the
        // plan's branch unnumbered, its row as it was.
        const bool reset = std::any_of(after.plan.begin(), after.plan.end(), [&](const auto& p) {
            return (p.number <= 0 && p.begin == l.begin && p.end == l.end) ||
                   (p.number == l.number && (p.begin <= 0 || p.end <= 0));
        });
        if (onPlan != inTables && !(inTables && reset))
            return Broken("d", "branch " + LinkText(l) +
                                   " was on the plan and in the tables, now " +
                                   (onPlan ? "on the plan only" : "in the tables only"));
    }
    // A renumber: a number gone from both sides whose ends now carry
    // another number on both sides.
    std::map<int32_t, int32_t> renumbered;
    for (const TBranchLink& l : before.links)
        if (has(before.plan, l) && !plan.count(l.number) && !tables.count(l.number))
            for (const TBranchLink& m : after.links)
                if (m.begin == l.begin && m.end == l.end && has(after.plan, m) &&
                    !plan0.count(m.number) && !tables0.count(m.number))
                    renumbered[l.number] = m.number;
    for (const auto& [from, to] : renumbered)
        if (Holds(before.fans, from) && Holds(after.fans, from))
            return Broken("d", "branch " + std::to_string(from) + " renumbered " +
                                   std::to_string(to) + " left its fan table row behind");
    // Nodes: the network's nodes before and after; one gone whose branches
    // now end at a new one was renumbered.
    auto nodes = [](const std::vector<TBranchLink>& links) {
        std::set<int32_t> n;
        for (const TBranchLink& l : links) n.insert(l.begin), n.insert(l.end);
        return n;
    };
    const std::set<int32_t> nodesBefore = nodes(before.links), nodesAfter = nodes(after.links);
    std::vector<int32_t> gone, now;
    std::set_difference(nodesBefore.begin(), nodesBefore.end(), nodesAfter.begin(),
                        nodesAfter.end(), std::back_inserter(gone));
    std::set_difference(nodesAfter.begin(), nodesAfter.end(), nodesBefore.begin(),
                        nodesBefore.end(), std::back_inserter(now));
    if (gone.size() == 1 && now.size() == 1 && now[0] > 0 &&
        before.links.size() == after.links.size())
        for (const auto* list : {&after.surfaceNodes, &after.nodeRows})
            if (Holds(*list, gone[0]) && !Holds(*list, now[0]))
                return Broken("d", "node " + std::to_string(gone[0]) + " renumbered " +
                                       std::to_string(now[0]) +
                                       (list == &after.surfaceNodes
                                            ? " is still a surface node under its old number"
                                            : " left its node table row behind"));
    return std::nullopt;
}

std::string List(const std::vector<int32_t>& v) {
    std::string t;
    for (int32_t n : v) t += (t.empty() ? "" : ",") + std::to_string(n);
    return "{" + t + "}";
}

// The branches of a result array's marks.
std::vector<int32_t> Marked(TSession& s, const std::vector<int32_t>& marks) {
    std::vector<int32_t> v;
    TGCollFigure& doc = s.W().Doc();
    for (int32_t i = 0; i < doc.Count(); ++i)
        if (TGBranch* b = doc.BranchAt(i); b && b->number > 0 &&
                                           static_cast<size_t>(b->number) < marks.size() &&
                                           marks[static_cast<size_t>(b->number)] > 0)
            v.push_back(b->number);
    std::sort(v.begin(), v.end());
    return v;
}

// e. One task: the status panel, the route tools, the scheme ticks, the
// route drawn on the plan, the branches excluded from routes, the smoke and
// reversal marks and the route rows stored all belong to the task whose
// results the calculation holds; rows are stored only under that fire's own
// PLA position.
TCheck OneTask(TSession& s, const TSnapshot& after) {
    TIDrawWin& w = s.W();
    const TShownTask& task = w.Task();
    const int mode = task.Mode();
    const bool fire = mode == 3;
    const TCalcContext& c = DataWindowController().CalcContext();
    // The task says it holds its results: the last run must be of its kind.
    const char kind = c.CalcOptions[2];
    if ((mode == 3 && kind != 'P') || (mode == 2 && kind != 'U'))
        return Broken("e", "route mode " + std::to_string(mode) + " after a run of kind " +
                               std::string(1, kind));
    const std::string panel = w.PanelText();
    if (Has(panel, "Пожар в ветви") != fire)
        return Broken("e", "panel \"" + Cp1251ToUtf8(panel) + "\" in route mode " +
                               std::to_string(mode));
    if (fire && !Has(panel, ("Пожар в ветви " + std::to_string(task.Branch)).c_str()))
        return Broken("e", "panel \"" + Cp1251ToUtf8(panel) + "\" for the fire in " +
                               std::to_string(task.Branch));
    for (const char* tool : {"ToolCreate", "ToolEdit", "ToolSave"})
        if (s.Action(tool)->isEnabled() && !fire)
            return Broken("e", std::string(tool) + " enabled without a fire's results");
    // A route window opened for a fire names it in its heading ("Ветвь N ...
    // Позиция ПЛА №P ... Пожар"): it picks, builds and stores only while the
    // calculation holds that fire's results.
    if (routes::TRouteWindows* r = routes::RouteWindows(); r && r->Form()) {
        const std::string& heading = r->Form()->TextMain;
        const size_t at = heading.find(Ru("Позиция ПЛА №"));
        const int32_t branch = heading.rfind(Ru("Ветвь "), 0) == 0
                                   ? std::atoi(heading.c_str() + Ru("Ветвь ").size())
                                   : 0;
        const int32_t position = at == std::string::npos
                                     ? 0
                                     : std::atoi(heading.c_str() + at + Ru("Позиция ПЛА №").size());
        const bool own = fire && branch == task.Branch && position == std::max(task.PlaPosition, 0);
        for (const char* tool : {"ToolChoose", "ToolList", "ToolCreate", "ToolEdit", "ToolSave"})
            if (branch > 0 && !own && s.Action(tool)->isEnabled())
                return Broken("e", std::string(tool) +
                                       " enabled in the route window of the fire in " +
                                       std::to_string(branch) + " with the task in " +
                                       std::to_string(task.Branch) + " shown");
    }
    const std::string& ticked = after.schemeTicks;
    if (ticked.find(" and ") != std::string::npos) return Broken("e", ticked + " ticked");
    // The item ticked is the scheme the plan shows ("Все объекты" ticks
    // none); told once, by the step that parts them.
    auto schemeItem = [](const TSnapshot& v) {
        return v.scheme >= 0 && v.scheme < int(kSchemeMenuItems.size())
                   ? std::string(kSchemeMenuItems[static_cast<size_t>(v.scheme)])
                   : std::string();
    };
    if (!ticked.empty() && ticked != schemeItem(after) &&
        (ticked != s.before.schemeTicks || after.scheme != s.before.scheme))
        return Broken("e", "a scheme item ticked that the plan does not show (" + ticked +
                               " ticked, the plan shows " + schemeItem(after) + ")");
    // What the plan paints in the mark colour: the smoke of the fire shown,
    // the reversals of the task shown, or nothing beside a route.
    const TWindowState& ws = WindowState();
    if (ws.FireVetvi && !fire) return Broken("e", "smoke marks shown without a fire's results");
    if (ws.OpVetvi && mode == 0)
        return Broken("e", "reversal marks shown in route mode 0 after a run of kind " +
                               std::string(1, kind));
    const std::vector<int32_t> painted = ws.FireVetvi ? Marked(s, c.SmokedBranchMark)
                                         : ws.OpVetvi ? Marked(s, c.ReversedBranchMark)
                                                      : std::vector<int32_t>{};
    if (after.painted != painted)
        return Broken("e", "the plan marks branches " + List(after.painted) + " where the task " +
                               "shown marks " + List(painted));
    // A route or an exclusion list belongs to the task it came with.
    const std::pair<int, int> shown = {mode, task.Branch};
    if (after.route != s.before.route) s.routeTask = shown;
    if (after.excluded != s.before.excluded) s.excludedTask = shown;
    if (!after.route.empty() && s.routeTask != shown)
        return Broken("e", "route " + List(after.route) + " of the task in " +
                               std::to_string(s.routeTask.second) +
                               " still drawn for the task in " + std::to_string(task.Branch));
    if (!after.excluded.empty() && s.excludedTask != shown)
        return Broken("e", "branches " + List(after.excluded) + " excluded for the task in " +
                               std::to_string(s.excludedTask.second) +
                               " still excluded for the task in " + std::to_string(task.Branch));
    // Route rows stored in this step: under the shown fire's own position,
    // the one its branch carries on the plan. Another data set brings its own.
    if (s.command->kind == TKind::Leave || after.drawingName != s.before.drawingName)
        return std::nullopt;
    std::vector<std::string> stored;
    std::set_difference(after.routeRows.begin(), after.routeRows.end(), s.before.routeRows.begin(),
                        s.before.routeRows.end(), std::back_inserter(stored));
    int32_t own = 0;
    TGCollFigure& doc = w.Doc();
    for (int32_t i = 0; i < doc.Count(); ++i)
        if (TGBranch* b = doc.BranchAt(i); b && fire && b->number == task.Branch)
            own = b->Caption(3).a;
    for (const std::string& row : stored) {
        const size_t tab = row.find('\t');
        const std::string key = Trim(row.substr(tab + 1, row.find('\t', tab + 1) - tab - 1));
        if (!fire || own < 1 || key != std::to_string(own))
            return Broken("e", "route row stored under position \"" + key + "\" " +
                                   (fire ? "for the fire in " + std::to_string(task.Branch) +
                                               " of position " + std::to_string(own)
                                         : "with no fire's results held"));
    }
    return std::nullopt;
}

// f. Page visits, views and zoom change no data.
TCheck ViewsChangeNoData(TSession& s, const TSnapshot& after) {
    if (s.command->kind != TKind::View) return std::nullopt;
    if (s.before.tables != after.tables)
        return Broken("f", "a table text changed (differs" +
                               Difference(s.before.tables, after.tables) + ")");
    if (s.before.image != after.image)
        return Broken("f",
                      "what Save writes changed" + ByteDifference(s.before.image, after.image));
    return std::nullopt;
}

// g. Save then Open gives back the drawing, side files and report saved,
// and a Save that wrote leaves no modified mark set. Open reads no initial
// data (the Parts read ".id" only through "Загрузить нач.данные"): the file
// beside the drawing holds what the save wrote.
TCheck ReopenedAsSaved(TSession& s, const TSnapshot& after) {
    const bool wrote = !s.written.empty();
    const std::string saved = std::exchange(s.reopenedFrom, {});
    if (s.markedAfterSave ||
        (std::string(s.command->name) == "Save" && wrote && s.MarkedAfterSave()))
        return Broken("g", "a modified mark stays set after Save" + s.MarksSet());
    if (saved.empty()) return std::nullopt;
    if (saved != after.image)
        return Broken("g", "the drawing opened again is not the one saved" +
                               ByteDifference(saved, after.image));
    const std::string id = ChangeFileExt(after.drawingName, ".id");
    if (!s.savedId.empty() && Bytes(after, id) != s.savedId)
        return Broken("g", "the initial data saved are not in " + s.Relative(id));
    if (s.reopenedRev != after.revImage)
        return Broken("g", "the side files opened again are not the ones saved (differ" +
                               Difference(s.reopenedRev, after.revImage) + ")");
    if (s.reopenedReport != after.report)
        return Broken("g", "the report opened again is not the one saved (differs" +
                               Difference(s.reopenedReport, after.report) + ")");
    return std::nullopt;
}

// h. No step runs over 10 s; no internal error shows.
TCheck NoInternalError(TSession& s) {
    if (s.seconds > 10) return Broken("h", "the step took " + std::to_string(s.seconds) + " s");
    for (const TShownMessage& m : StepMessages(s)) {
        const bool russian = std::any_of(m.text.begin(), m.text.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0xC0;
        });
        const bool latin = std::any_of(m.text.begin(), m.text.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c));
        });
        if (Has(m.text, "Команда прервана") || Has(m.text, "Недостаточно памяти") ||
            (latin && !russian))
            return Broken("h", "internal error: " + Cp1251ToUtf8(m.text));
    }
    return std::nullopt;
}

// A cell's text in a snapshot's tables ("" where the row is not there).
std::string CellIn(const std::string& tables, const std::string& grid, int row, int col) {
    const std::string head = grid + " " + std::to_string(row) + ":";
    const size_t at = tables.find("\n" + head) != std::string::npos
                          ? tables.find("\n" + head) + 1
                          : (tables.rfind(head, 0) == 0 ? 0 : std::string::npos);
    if (at == std::string::npos) return "";
    std::istringstream cells(
        tables.substr(at + head.size(), tables.find('\n', at) - at - head.size()));
    std::string cell;
    for (int c = 0; c <= col; ++c)
        if (!std::getline(cells, cell, '\t')) return "";
    return cell;
}

bool MessageNames(TSession& s, const std::string& text) {
    for (const TShownMessage& m : StepMessages(s))
        if (m.text.find(text) != std::string::npos) return true;
    return false;
}

// A number as the file format writes it: digits, a point, an exponent.
bool PlainNumber(const std::string& t) {
    size_t i = t[0] == '-' ? 1 : 0, digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) ++digits;
    if (digits && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        i += i + 1 < t.size() && (t[i + 1] == '-' || t[i + 1] == '+') ? 2 : 1;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    }
    return digits > 0 && i == t.size();
}

// The texts between each `open` tag's end and `close` in an XML part, with
// the tag's attributes.
std::vector<std::pair<std::string, std::string>>
Elements(const std::string& xml, const std::string& open, const std::string& close) {
    std::vector<std::pair<std::string, std::string>> found;
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        const size_t end = xml.find('>', at);
        if (end == std::string::npos) break;
        // An element closed in its tag ("<c r=\"G7\"/>") holds nothing.
        if (xml[end - 1] == '/') {
            found.emplace_back(xml.substr(at, end - at), "");
            continue;
        }
        const size_t stop = xml.find(close, end);
        if (stop == std::string::npos) break;
        found.emplace_back(xml.substr(at, end - at), xml.substr(end + 1, stop - end - 1));
    }
    return found;
}

// i. Numbers: a number typed into a cell is the number the calculation
// reads; a word in a cell a run reads is refused with a message naming it,
// never read as 0; a summary on every core equals the same on one; an
// export holds numbers its file format and its readers read as the tables'.
// Each part is a function of its own.
TCheck TypedNumberKept(TSession& s, const TSnapshot& after) {
    const TStep& step = s.last;
    TNetworkTables& t = s.Tables();
    std::map<std::string, TModGrid*> grids;
    for (TModGrid* g :
         {&t.TablDan, &t.TablVen, &t.TablPotr, &t.TablID, &t.TablDanRev, &t.TablVenRev})
        grids[g->Name()] = g;
    // A number typed into a cell that took it: what the cell means is that
    // number (its exact value beside a shown form, or its text).
    double typed = 0;
    if (step.name == "TypeCell" && step.args.size() >= 4 && grids.count(step.args[0]) &&
        TryCellToFloat(step.args[3], typed) && StepMessages(s).empty()) {
        const TModGrid& g = *grids[step.args[0]];
        const int col = std::atoi(step.args[1].c_str()), row = std::atoi(step.args[2].c_str());
        const std::string was = CellIn(s.before.tables, g.Name(), row, col);
        if (col < g.ColCount() && row < g.RowCount() && g.Cells(col, row) != was &&
            g.Cells(col, row) != step.args[3]) {
            double now = 0;
            const TCellNumber* exact = g.CellNumber(col, row);
            const bool read = exact ? (now = exact->Value * after.unit, true)
                                    : TryCellToFloat(g.Cells(col, row), now);
            if (!read || std::fabs(now - typed) > 1e-12 * std::max(1.0, std::fabs(typed)))
                return Broken("i", "a typed number reads as another (\"" + step.args[3] +
                                       "\" typed into " + g.Name() + " row " + std::to_string(row) +
                                       " column " + std::to_string(col) + ", the cell reads \"" +
                                       Cp1251ToUtf8(g.Cells(col, row)) + "\")");
        }
    }
    return std::nullopt;
}

TCheck WordsRefused(TSession& s) {
    const TStep& step = s.last;
    TNetworkTables& t = s.Tables();
    // A run that wrote its column of the branch table read every row's
    // number columns it needs: a word there was refused with a message
    // naming it. The natural distribution and the runs built on it write
    // the flows (11); the gas run the concentrations (17), from the gas
    // inflows (16).
    static const std::set<std::string> runs = {"Natural",        "RunBothUnits",  "NormalTask",
                                               "Fire",           "DeviceFailure", "DataFire",
                                               "DeviceStability"};
    const TModGrid& dan = t.TablDan;
    int last = FirstDataRow - 1;
    for (int r = FirstDataRow; r < dan.RowCount(); ++r)
        if (!Trim(dan.Cells(0, r)).empty()) last = r;
    auto wrote = [&](int col) {
        for (int r = FirstDataRow; r <= last; ++r)
            if (CellIn(s.before.tables, dan.Name(), r, col) != dan.Cells(col, r)) return true;
        return false;
    };
    std::vector<int> read;
    if (runs.count(step.name) && wrote(11)) read = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 22};
    if ((step.name == "Gas" || step.name == "GasInflow") && wrote(17)) read = {16};
    for (int r = FirstDataRow; r <= last; ++r)
        for (int col : read) {
            std::string cell = Trim(dan.Cells(col, r));
            // The coefficient may carry the working's shape: "0,5-к".
            if (col == 7 && cell.find('-', 1) != std::string::npos)
                cell = cell.substr(0, cell.find('-', 1));
            double v = 0;
            if (cell.empty() || TryCellToFloat(cell, v) || MessageNames(s, Trim(dan.Cells(col, r))))
                continue;
            return Broken("i", "a run read a word without a message naming it (\"" +
                                   Cp1251ToUtf8(dan.Cells(col, r)) + "\" of " + dan.Name() +
                                   " row " + std::to_string(r) + " column " + std::to_string(col) +
                                   ", " + step.name + ")");
        }
    // The general page's air fields, read by "Расчет естественной тяги".
    if (step.name == "NaturalDraught" && StepMessages(s).empty())
        for (const auto& [field, name] :
             {std::pair<const std::string*, const char*>(&t.Tnar, "Tnar"),
              {&t.Tsh, "Tsh"},
              {&t.Pnar, "Pnar"},
              {&t.Psh, "Psh"}}) {
            double v = 0;
            if (!Trim(*field).empty() && !TryCellToFloat(*field, v) &&
                !MessageNames(s, Trim(*field)))
                return Broken("i", std::string("a run read a word without a message naming it (") +
                                       name + " \"" + Cp1251ToUtf8(*field) + "\", " + step.name +
                                       ")");
        }
    return std::nullopt;
}

TCheck SummaryOnOneCore(TSession& s, const TSnapshot& after) {
    const TStep& step = s.last;
    TNetworkTables& t = s.Tables();
    // A summary on every core equals the same summary on one.
    const bool device = step.name == "DeviceSummary", fireSummary = step.name == "FireSummary";
    if ((device || fireSummary) && !after.memo.empty() && after.memo != s.before.memo &&
        !Has(after.memo, "Расчет прерван")) {
        struct : ISummaryProgress {
            void Start(int) override {}
            void Step() override {}
            bool Cancelled() override { return false; }
            void Finish() override {}
        } quiet;
        TDataWindowController& w = DataWindowController();
        w.RunCalculation([&] {
            if (device)
                Rasc_ObUstClick(w.Tables(), w.CalcContext(), quiet, 1);
            else
                Rasc_PogUstClick(w.Tables(), w.CalcContext(), quiet, 1);
        });
        if (t.MemoUst.Text() != after.memo)
            return Broken("i",
                          std::string(device ? "the device" : "the fire") +
                              " summary on one core differs from the one on every core (differs" +
                              Difference(after.memo, t.MemoUst.Text()) + ")");
    }
    return std::nullopt;
}

TCheck ExportsReadBack(TSession& s, const TSnapshot& after) {
    const TStep& step = s.last;
    const TModGrid& dan = s.Tables().TablDan;
    // Documents the step exported, read back; the numbers the branch table
    // holds, as typed or computed, for the general table's.
    std::vector<double> tableNumbers;
    for (int r = FirstDataRow; r < dan.RowCount(); ++r)
        for (int col = 0; col < dan.ColCount(); ++col) {
            double v = 0;
            if (TryCellToFloat(dan.Cells(col, r), v)) tableNumbers.push_back(v);
            if (const TCellNumber* exact = dan.CellNumber(col, r))
                tableNumbers.push_back(exact->Value * after.unit);
        }
    for (const auto& [path, bytes] : after.files) {
        if (s.before.files.count(path)) continue;
        const std::string ext = LowerCase(ExtractFileExt(path));
        // The program names its files in CP1251.
        const std::string name = Utf8ToCp1251(path);
        std::string xml;
        if (ext == ".xlsx")
            for (const std::string& part : ZipPartNames(name)) {
                if (part.rfind("xl/worksheets/", 0) != 0 || !ReadZipPart(name, part, xml)) continue;
                for (const auto& [tag, value] : Elements(xml, "<c ", "</c>")) {
                    if (tag.find("t=\"") != std::string::npos &&
                        tag.find("t=\"n\"") == std::string::npos)
                        continue;
                    const auto v = Elements(value, "<v", "</v>");
                    if (v.empty()) continue;
                    if (!PlainNumber(v[0].second))
                        return Broken("i", "a number cell of an exported workbook holds \"" +
                                               v[0].second +
                                               "\", which its file format does not allow (" +
                                               s.Relative(path) + ", " + part + ", " + tag + ")");
                    // The general table's workbook holds the branch table's numbers.
                    // Read with a point whatever the process's locale says.
                    const double number = StrToFloat(v[0].second, '.');
                    if (step.name == "ExcelTable" &&
                        std::none_of(tableNumbers.begin(), tableNumbers.end(), [&](double n) {
                            return std::fabs(n - number) <= 1e-9 * std::max(1.0, std::fabs(n));
                        }))
                        return Broken("i", "a number of the exported general table is none of "
                                           "the branch table's (" +
                                               v[0].second + ", " + s.Relative(path) + ", " + tag +
                                               ")");
                }
            }
        if (ext == ".docx" && ReadZipPart(name, "word/document.xml", xml)) {
            // One form of decimal in a document.
            std::string comma, point;
            for (const auto& [tag, text] : Elements(xml, "<w:t", "</w:t>")) {
                const std::string v = Trim(text);
                const size_t sep = v.find_first_of(",.");
                if (sep == std::string::npos || sep == 0 || sep + 1 >= v.size() ||
                    !std::all_of(v.begin(), v.end(), [](char c) {
                        return std::isdigit(static_cast<unsigned char>(c)) || c == ',' ||
                               c == '.' || c == '-';
                    }))
                    continue;
                (v[sep] == ',' ? comma : point) = v;
            }
            if (!comma.empty() && !point.empty())
                return Broken("i", "an exported document writes two forms of decimal (" +
                                       s.Relative(path) + ": \"" + comma + "\" and \"" + point +
                                       "\")");
        }
    }
    return std::nullopt;
}

TCheck RequiredFlowsReopened(TSession& s, const TSnapshot& after) {
    // Save then Open gives back every branch's required flow as the
    // calculation read it before, in whichever unit it was typed and the
    // file written. Branches by number: a save drops rows without one.
    std::map<std::string, std::vector<double>> now;
    const TModGrid& dan = s.Tables().TablDan;
    for (int r = FirstDataRow; r < dan.RowCount(); ++r)
        if (double v = 0; !Trim(dan.Cells(0, r)).empty() && TryCellFlow(dan, 10, r, after.unit, v))
            now[Trim(dan.Cells(0, r))].push_back(v);
    const auto was = std::exchange(s.requiredFlows, now);
    if (std::string(s.command->name) != "SaveReopen") return std::nullopt;
    for (const auto& [branch, flows] : was) {
        const auto& back = now[branch];
        for (size_t k = 0; k < flows.size() && flows.size() == back.size(); ++k)
            if (std::fabs(back[k] - flows[k]) > 1e-9 * std::fabs(flows[k]))
                return Broken("i", "a required flow reads as another after Save and Open (branch " +
                                       Cp1251ToUtf8(branch) + " read " + FloatToStr(flows[k]) +
                                       " m3/s, now " + FloatToStr(back[k]) + ")");
    }
    return std::nullopt;
}

// i. What Save would write for a required flow typed (in either unit, or
// given by another program's file) reads back as the flow the calculation
// reads now: a file written in the other unit never holds its rounded text.
TCheck RequiredFlowsStored(TSession& s, const TSnapshot& after) {
    const TModGrid& dan = s.Tables().TablDan;
    TCheck broken;
    for (int r = FirstDataRow; r < dan.RowCount() && !broken; ++r) {
        const TCellNumber* typed = dan.CellNumber(10, r);
        double flow = 0, stored = 0;
        if (!typed || (typed->Kept.empty() && !typed->Given) || Trim(dan.Cells(0, r)).empty() ||
            !TryCellFlow(dan, 10, r, after.unit, flow))
            continue;
        const std::string text = StoredCellText(dan, 10, r, after.unit);
        if (!TryCellToFloat(text, stored) ||
            std::fabs(stored / after.unit - flow) > 1e-9 * std::fabs(flow))
            broken = Broken("i", "Save would write a required flow as another number (branch " +
                                     Cp1251ToUtf8(Trim(dan.Cells(0, r))) + ": \"" +
                                     Cp1251ToUtf8(text) + "\" for " + FloatToStr(flow) + " m3/s)");
    }
    // Told once, by the step that made it so.
    const std::string now = broken ? broken->detail : "";
    if (std::exchange(s.storedFlowFault, now) == now) return std::nullopt;
    return broken;
}

// j. The figure chosen stays chosen: "На место текущего" moves the figure
// clicked in the drawing order; the current figure, which Delete, the
// property panel and the branch menu act on, stays the one picked first.
TCheck ChosenFigureKept(TSession& s) {
    const void* chosen = std::exchange(s.chosen, nullptr);
    if (std::string(s.command->name) != "Forward" || !chosen) return std::nullopt;
    if (s.W().Doc().CurrentFigure() != chosen)
        return Broken("j", "the current figure is another than the one picked before the reorder");
    return std::nullopt;
}

// The fan and device libraries, read at the start.
bool LibraryFile(TSession& s, const std::string& path) {
    const std::filesystem::path f(path);
    return f.parent_path() == s.folder.dir && LowerCase(f.extension().string()) == ".bib";
}

// b. The file door: a file that was there before, which the program has
// neither read nor written in this session nor been given in a dialog, is
// replaced only after "OK для перезаписи ..." is answered "Да".
TCheck DoorAsked(TSession& s, const TSnapshot& after) {
    for (const std::string& name : {s.before.drawingName, s.before.dataFile})
        if (!name.empty()) s.setsInForce.insert(Stem(name));
    TCheck broken;
    for (const auto& [path, bytes] : after.files) {
        const auto was = s.before.files.find(path);
        if (was == s.before.files.end()) continue;
        if (was->second != bytes && !broken && !s.readOrWritten.count(path) &&
            !s.setsInForce.count(Stem(path)) &&
            !std::count(s.named.begin(), s.named.end(), path) &&
            !ProgramOwn(s, std::filesystem::path(path)) && !LibraryFile(s, path) &&
            std::none_of(s.agreed.begin(), s.agreed.end(), [&](const std::string& a) {
                return a.rfind("Yes OK ", 0) == 0 && a.find(path) != std::string::npos;
            }))
            broken = Broken("b", s.Relative(path) +
                                     " replaced though the program never read or wrote it, "
                                     "and nothing asked");
    }
    // What this step wrote or named is the program's from now on.
    for (const auto& [path, bytes] : after.files) {
        const auto was = s.before.files.find(path);
        if (was == s.before.files.end() || was->second != bytes) s.readOrWritten.insert(path);
    }
    for (const std::string& n : s.named) s.readOrWritten.insert(n);
    for (const std::string& name : {after.drawingName, after.dataFile})
        if (!name.empty()) s.setsInForce.insert(Stem(name));
    return broken;
}

} // namespace

std::optional<TFailure> CheckPromises(TSession& s) {
    const TSnapshot after = s.Snap();
    // Every promise runs, so that each keeps its own state.
    // b reads the record of what the files held before a renews it; the
    // summary's run on one core comes last.
    // These read only their own record, before the summary's run.
    const TCheck flows = RequiredFlowsReopened(s, after), chosen = ChosenFigureKept(s),
                 door = DoorAsked(s, after), stored = RequiredFlowsStored(s, after);
    std::vector<TCheck> checks = {NoInternalError(s),        NoFileUnasked(s, after),
                                  NothingLost(s, after),     LibrariesNotLost(s, after),
                                  FlowsKept(s, after),       SameNetwork(s, after),
                                  OneTask(s, after),         ViewsChangeNoData(s, after),
                                  ReopenedAsSaved(s, after), TypedNumberKept(s, after),
                                  WordsRefused(s),           ExportsReadBack(s, after),
                                  SummaryOnOneCore(s, after)};
    checks.insert(checks.end(), {flows, chosen, door, stored});
    s.before = after;
    // Told with the command that broke it: a fault is known by the way the
    // user reached it.
    for (TCheck& c : checks)
        if (c) return TFailure{c->promise, std::string(s.command->name) + ": " + c->detail};
    return std::nullopt;
}

} // namespace arv::explore
