/*
 * These are the test doubles that stand in for the message, file dialog and clipboard services
 * while one test runs. Each double installs itself when constructed and passes null to the
 * installer when destroyed, so the object must outlive every call that reaches it. The message,
 * input and dialog doubles all answer in the same order. First they record the request, then they
 * use the front of their queue, and only when the queue is empty do they fall back to a chooser.
 * With neither, the call fails the test, and queue entries left at destruction fail it too.
 */
#include "ScriptedServices.h"

#include "platform/Cp1251.h"

#include <gtest/gtest.h>

namespace arv::test {

namespace {
// Used only to label an unexpected box in the failure message; any value outside the enum prints
// "?".
const char* ButtonsName(TMsgButtons b) {
    switch (b) {
    case TMsgButtons::Ok:
        return "Ok";
    case TMsgButtons::Cancel:
        return "Cancel";
    case TMsgButtons::OkCancel:
        return "OkCancel";
    case TMsgButtons::YesNo:
        return "YesNo";
    case TMsgButtons::YesNoCancel:
        return "YesNoCancel";
    case TMsgButtons::YesCancel:
        return "YesCancel";
    case TMsgButtons::YesCancelIgnore:
        return "YesCancelIgnore";
    }
    return "?";
}

} // namespace

TScriptedMessages::TScriptedMessages() {
    InstallMessageService(this);
}

TScriptedMessages::~TScriptedMessages() {
    InstallMessageService(nullptr);
    // Leftovers are reported by count: three Expect calls against one box shown gives "2 expected
    // message(s) never appeared".
    EXPECT_TRUE(expected_.empty()) << expected_.size() << " expected message(s) never appeared";
}

void TScriptedMessages::Expect(int answer, std::optional<std::string> utf8Text) {
    expected_.push_back({answer, std::move(utf8Text)});
}

void TScriptedMessages::ExpectInput(std::optional<std::string> cp1251Value) {
    inputs_.push_back(std::move(cp1251Value));
}

int TScriptedMessages::MessageBox(const TMessageRequest& r) {
    // Recorded before any answer is chosen, so Shown lists boxes answered by the queue, by a
    // chooser, by the default and unexpected ones alike. The cursor is the one on screen at the
    // moment the box appears.
    shown_.push_back({r.text, r.caption, r.buttons, r.icon, ScreenCursor()});
    // A chooser wins over AllowAny: with both set and the queue empty, the chooser answers and
    // nothing fails.
    if (expected_.empty() && chooseMessage_) return chooseMessage_(r);
    if (expected_.empty()) {
        if (!allowAny_)
            ADD_FAILURE() << "unexpected message box (" << ButtonsName(r.buttons)
                          << "): " << Cp1251ToUtf8(r.text);
        // Even a box that fails the test gets its default answer, so the code under test runs on
        // instead of taking an arbitrary value.
        return DefaultAnswer(r.buttons);
    }
    TExpectation e = expected_.front();
    expected_.pop_front();
    if (e.text) {
        // The box text is CP1251, so it is converted before comparing with the UTF-8 source text.
        // A mismatch still consumes the expectation and returns its answer.
        EXPECT_EQ(*e.text, Cp1251ToUtf8(r.text));
    }
    return e.answer;
}

bool TScriptedMessages::InputQuery(std::string_view, std::string_view prompt, std::string& value) {
    inputsAsked_.emplace_back(prompt);
    if (inputs_.empty() && chooseInput_) {
        auto a = chooseInput_(prompt, value);
        // The chooser sees the value already in the field; nullopt cancels and leaves value
        // untouched.
        if (a) value = *a;
        return a.has_value();
    }
    if (inputs_.empty()) {
        ADD_FAILURE() << "unexpected input query";
        return false;
    }
    auto a = inputs_.front();
    inputs_.pop_front();
    // A queued nullopt cancels the query without changing value.
    if (!a) return false;
    value = *a;
    return true;
}

std::vector<std::string> TScriptedMessages::ShownUtf8() const {
    std::vector<std::string> r;
    for (const auto& m : shown_) r.push_back(Cp1251ToUtf8(m.text));
    return r;
}

TScriptedDialogs::TScriptedDialogs() {
    InstallFileDialogService(this);
    // Each test's dialogs start where its own drawing or choices lead them.
    SetFileDialogFolder("");
}
TScriptedDialogs::~TScriptedDialogs() {
    InstallFileDialogService(nullptr);
    // Any answer queued but never asked for fails the test.
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted dialog answer(s) unused";
}

void TScriptedDialogs::Answer(std::optional<std::string> fileName, int filterIndex) {
    answers_.push_back(std::move(fileName));
    // The two deques grow and shrink together, one entry per Answer, so Next can pop both fronts.
    filterIndexes_.push_back(filterIndex);
}

bool TScriptedDialogs::Next(TFileDialogRequest& request, bool save) {
    // Stored as the code under test filled it in, before the scripted name or filter index is
    // written back.
    requests_.push_back(request);
    if (answers_.empty() && choose_) {
        auto a = choose_(request, save);
        if (a) request.fileName = *a;
        return a.has_value();
    }
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected file dialog";
        return false;
    }
    auto a = answers_.front();
    answers_.pop_front();
    int filterIndex = filterIndexes_.front();
    filterIndexes_.pop_front();
    // The chosen filter is applied before the cancel check. Answer(nullopt, 2) still leaves
    // filterIndex at 2, while 0 or less keeps the request's own index.
    if (filterIndex > 0) request.filterIndex = filterIndex;
    if (!a) return false;
    request.fileName = *a;
    return true;
}

bool TScriptedDialogs::OpenDialog(TFileDialogRequest& request) {
    return Next(request, false);
}
bool TScriptedDialogs::SaveDialog(TFileDialogRequest& request) {
    return Next(request, true);
}

// Anything outside the enum gives {mrOk}, matching a plain Ok box.
std::vector<int> ButtonResults(TMsgButtons b) {
    switch (b) {
    case TMsgButtons::Ok:
        return {mrOk};
    case TMsgButtons::Cancel:
        return {mrCancel};
    case TMsgButtons::OkCancel:
        return {mrOk, mrCancel};
    case TMsgButtons::YesNo:
        return {mrYes, mrNo};
    case TMsgButtons::YesNoCancel:
        return {mrYes, mrNo, mrCancel};
    case TMsgButtons::YesCancel:
        return {mrYes, mrCancel};
    case TMsgButtons::YesCancelIgnore:
        return {mrYes, mrCancel, mrIgnore};
    }
    return {mrOk};
}

TMemoryClipboardDouble::TMemoryClipboardDouble() {
    InstallClipboard(this);
}
TMemoryClipboardDouble::~TMemoryClipboardDouble() {
    InstallClipboard(nullptr);
}

} // namespace arv::test
