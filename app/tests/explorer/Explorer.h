// The explorer: seeded sequences of the user's commands through the real
// windows, offscreen, with the program's promises checked after every step.
// A sequence is a text of named steps, one a line, so that a failure found
// once is replayed, shrunk and kept as a case.
#pragma once

#include "app/tests/SampleProgramFolder.h"
#include "calc/model/BranchLink.h"
#include "platform/testing/RecordingOpener.h"

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace arv::explore {

// One step: a command, its parameters, and the answers its questions and
// dialogs got (Yes, No, Cancel, Ok, Ignore, file:NAME|FILTER, file:-,
// input:TEXT, input:-, dialog:accept, dialog:reject).
struct TStep {
    std::string name;
    std::vector<std::string> args;
    std::vector<std::string> answers;
    std::string Text() const;
    static std::optional<TStep> Parse(const std::string& line);
};
using TSequence = std::vector<TStep>;
std::string SequenceText(const TSequence& steps);
TSequence ParseSequence(const std::string& text);

// Data: may change what Save writes; View: changes no data (page visits,
// views, zoom); Unit: a switch of the flow unit; Leave: leaves the data set
// for another or ends the program (New, Open, a bookmark, the imports, the
// data window's loads, Выход, closing a window, the session's end).
enum class TKind { Data, View, Unit, Leave };

class TSession;
struct TCommand {
    const char* name;
    TKind kind;
    const char* action;               // a menu action: the main window's, "D:" the data window's
    void (*run)(TSession&) = nullptr; // what the step does before the action
};
const std::vector<TCommand>& Commands();
const TCommand* FindCommand(const std::string& name);

// The state of the program and its folders that the promises read, taken
// before and after each step.
struct TSnapshot {
    std::map<std::string, std::string> files; // path -> bytes, both folders and IMG
    std::string image;                        // what Save would write now
    std::string idImage, revImage;            // the side files as a save would write them
    std::string report;                       // the report editor's text
    std::string libraries[2]; // the device and fan libraries as their save would write them
    std::string consumers;    // consumer edits a save writes back into the branch table
    std::string tables;       // every table's text
    std::string flows;        // the branch table's flow column
    std::string memo;         // the summaries' text
    std::string drawingName, reportName, dataFile;
    int unit = 1;
    bool empty = false; // no figure and no branch: Save writes nothing ("Документ пуст!!!")
    int replaced = 0; // data sets announced so far
    // The network: the plan's branches and the branch table's rows, the
    // fans' branches, the surface nodes and the node table's nodes.
    std::vector<TBranchLink> plan, links;
    std::vector<int32_t> fans, surfaceNodes, nodeRows;
    // The route drawn, the branches excluded from routes, the branches
    // painted in the mark colour, the stored route rows.
    std::vector<int32_t> route, excluded, painted;
    std::vector<std::string> routeRows;
    // The scheme items ticked and the scheme the plan shows.
    std::string schemeTicks;
    int scheme = 0;
    std::string Side() const { return idImage + revImage; }
};

struct TFailure {
    std::string promise; // "a" .. "j"
    std::string detail;
};

// One run of the program over a folder of its own, on the sample drawing.
class TSession {
public:
    explicit TSession(uint64_t seed);
    ~TSession();

    // Runs the step: parameters and answers drawn from the seed where the
    // step has none left, and recorded into it. The first promise broken.
    std::optional<TFailure> Run(TStep& step);

    // What commands use.
    TIDrawWin& W() { return *p->DrawWin; }
    TNetworkTables& Tables() { return DataWindowController().Tables(); }
    QAction* Action(const char* name);
    void Trigger(const char* name);
    void DataCommand(const char* name);
    int Int(int lo, int hi);                              // a parameter
    std::string Pick(const std::vector<std::string>& of); // a parameter, one of these
    std::string Text(const std::vector<std::string>& of); // a typed text, these drawn
    std::string Path(const std::string& relative) const { return folder.File(relative); }
    std::string Relative(const std::string& path) const;
    TSnapshot Snap();
    std::string DrawingImage(); // what Save would write now, the view held fixed
    // The marks of what the main window's Save writes (the drawing, its
    // tables and side files) still set; the report editor saves its own.
    bool MarkedAfterSave();
    std::string MarksSet(); // the program's marks set, as " (marked: ...)"
    // The program on the folder: at first on the sample drawing; again, as
    // the user starts it after its end, on the drawing it names last.
    void StartProgram(bool again);

    test::TSampleProgramFolder folder;
    test::TScriptedMessages messages;
    test::TScriptedDialogs dialogs;
    test::TRecordingOpener opener; // the exports' documents are opened nowhere
    std::unique_ptr<TProgramWindows> p;
    std::mt19937_64 rng;

    // Kept across steps for the promises.
    TSnapshot before;
    std::map<std::string, std::string> baseline; // part -> image last read or written
    std::optional<std::string> flowsAtUnit[2];   // the tables last shown in m3/s, m3/min
    std::vector<double> runFlows[2];             // the solver's flows of one run in each unit
    std::string reopenedFrom;                    // what a save and open began with
    std::string reopenedRev, reopenedReport;     // and the reverse-mode tables and report saved
    std::string savedId;                         // the initial data the save wrote
    bool markedAfterSave = false;                // a mark stayed set after a Save
    std::string markedBefore;                    // the program's marks set before the step
    const void* chosen = nullptr;                // the figure the step picked to act on
    std::map<std::string, std::vector<double>> requiredFlows; // branch -> its flows (m3/s)
    std::string storedFlowFault; // the required flow Save would write wrongly, as last told
    bool sessionCancelled = false;               // the session's end was cancelled
    bool restarted = false; // the program ended in this step and was started again
    int replaced = 0;       // another data set announced, times
    TStep last;             // the step as run
    // The task each drawn route and each exclusion list came with.
    std::pair<int, int> routeTask, excludedTask;
    std::string reportGiven;                    // a report name the user gave, while in force
    std::map<std::string, std::string> written; // drawings this step wrote: what each holds
    TCommand const* command = nullptr;
    size_t shownBefore = 0;
    std::vector<std::string> agreed; // answers given in this step, with the text asked
    std::vector<std::string> named;  // files named in this step's dialogs
    std::set<std::string> known;     // drawing and data names the user gave, without extension
    // Files the program read or wrote in this session, and the names (without
    // extension) of the drawings and data it had in force: the file door asks
    // before replacing any other file.
    std::set<std::string> readOrWritten, setsInForce;
    bool fresh = false;              // the step is drawn now, not replayed
    double seconds = 0;

private:
    TStep* step_ = nullptr;
    size_t arg_ = 0, answer_ = 0;
    std::optional<std::string> NextAnswer(const std::string& prefix);
    void Record(const std::string& answer) { step_->answers.push_back(answer); }
    int AnswerMessage(const TMessageRequest& r);
    std::optional<std::string> AnswerDialog(TFileDialogRequest& r, bool save);
    void AnswerModal();
};

std::optional<TFailure> CheckPromises(TSession& s);
// The files a session's folder holds for the commands to read.
void WriteSessionInputs(TSession& s);

// Keys as a keyboard sends them, typed where the focus is or into `w`; a
// drag with the left button, moved in `moves` steps.
void Type(const QString& text, QWidget* w = nullptr);
void Drag(QWidget* w, QPoint from, QPoint to, int moves);
// Where two texts part: the first line that differs, as before -> after;
// and the first byte at which two images differ.
std::string Difference(const std::string& before, const std::string& after);
std::string ByteDifference(const std::string& before, const std::string& after);

// Runs the sequence on a fresh program in a process of its own, under the
// locale given (or the seed's); the failure and the step it came at. Going
// on past a failure, it holds every step's failure. A process that dies or
// a step that never ends breaks promise h.
struct TOutcome {
    std::optional<TFailure> failure;
    size_t at = 0;
    TSequence steps; // as run, with what was drawn
    std::vector<std::pair<size_t, TFailure>> failures;
};
TOutcome RunSequence(uint64_t seed, TSequence steps, size_t generate = 0, bool goOn = false,
                     const std::string& locale = {});
const char* SequenceLocale(uint64_t seed);
// The same in this process, each step written to `progress` as it ends; and
// the child process's side of RunSequence.
TOutcome RunInThisProcess(uint64_t seed, TSequence steps, size_t generate, bool goOn,
                          std::ostream* progress = nullptr);
void RunChild(const char* input);
// The shortest sequence found whose last step still fails that way.
TSequence Shrink(uint64_t seed, TSequence steps, const TFailure& failure,
                 const std::string& locale = {});
// A failure's kind: its promise and the words of its detail, without
// numbers, file names or what is told in brackets.
std::string Kind(const TFailure& f);

} // namespace arv::explore
