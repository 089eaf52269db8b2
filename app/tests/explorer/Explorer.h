// The explorer: seeded sequences of the user's commands through the real
// windows, offscreen, with the program's promises checked after every step.
// A sequence is a text of named steps, one a line, so that a failure found
// once is replayed, shrunk and kept as a case.
#pragma once

#include "app/tests/SampleProgramFolder.h"
#include "platform/testing/RecordingOpener.h"

#include <cstdint>
#include <map>
#include <optional>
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
// views, zoom); Unit: a switch of the flow unit.
enum class TKind { Data, View, Unit };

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
    std::map<std::string, std::string> files; // path -> bytes, both folders
    std::string image;                        // what Save would write now
    std::string side, report;                 // the tables of the side files, the report
    std::string consumers; // consumer edits a save writes back into the branch table
    std::string tables;    // every table's text
    std::string drawingName, reportName;
    int unit = 1;
    bool marked = false; // a modified mark is set: a question may come
};

struct TFailure {
    std::string promise; // "a" .. "h"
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
    std::map<std::string, std::string> written;  // drawings this step wrote: what each holds
    TCommand const* command = nullptr;
    size_t shownBefore = 0;
    std::vector<std::string> agreed; // answers given in this step, with the text asked
    std::vector<std::string> named;  // files named in this step's dialogs
    std::set<std::string> known;     // files the user named or agreed to so far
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

// Runs the sequence on a fresh program; the failure and the step it came at.
// Going on past a failure, it holds every step's failure.
struct TOutcome {
    std::optional<TFailure> failure;
    size_t at = 0;
    TSequence steps; // as run, with what was drawn
    std::vector<std::pair<size_t, TFailure>> failures;
};
TOutcome RunSequence(uint64_t seed, TSequence steps, size_t generate = 0, bool goOn = false);
// The shortest sequence found whose last step still breaks the same promise.
TSequence Shrink(uint64_t seed, TSequence steps, const std::string& promise);

} // namespace arv::explore
