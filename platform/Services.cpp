/*
 * Holds the process's replaceable UI services (messages, file dialogs, cursor, clipboard) in one
 * static registry. Each slot starts with a console or in-memory default, and installing null puts
 * the default back. The free functions route through that registry: RunCommandSafely turns
 * exceptions into a message box, file dialogs remember the last folder, and AskReplaceFile and
 * WriteDocumentFile confirm an overwrite before the atomic write. A thread-local counter pointer,
 * set by TQuietThread, makes messages and input queries return default answers and counts them,
 * and stops cursor changes.
 */
#include "Services.h"

#include "Cp1251.h"
#include "Errors.h"
#include "FileDoor.h"
#include "Files.h"

#include <cstdio>
#include <exception>
#include <new>

namespace arv {

namespace {

class TConsoleMessages : public IMessageService {
public:
    // Prints the caption and text to stderr as UTF-8 and answers as a user who pressed nothing
    // would, so runs without a window never block.
    int MessageBox(const TMessageRequest& r) override {
        std::fprintf(stderr, "%s: %s\n",
                     Cp1251ToUtf8(r.caption.empty() ? ApplicationTitle() : r.caption).c_str(),
                     Cp1251ToUtf8(r.text).c_str());
        return DefaultAnswer(r.buttons);
    }
    // Always answers as if the user cancelled.
    bool InputQuery(std::string_view, std::string_view, std::string&) override { return false; }
};

class TNoDialogs : public IFileDialogService {
public:
    bool OpenDialog(TFileDialogRequest&) override { return false; }
    bool SaveDialog(TFileDialogRequest&) override { return false; }
};

// Keeps text only within the process; an empty text counts as no text.
class TMemoryClipboard : public IClipboard {
public:
    std::string GetText() override { return text_; }
    void SetText(std::string_view t) override { text_ = t; }
    bool HasText() override { return !text_.empty(); }
    void Clear() override { text_.clear(); }

private:
    std::string text_;
};

// The default services are members, so the pointers can point at them and reset to them.
struct TRegistry {
    TConsoleMessages consoleMessages;
    TNoDialogs noDialogs;
    TMemoryClipboard memoryClipboard;
    IMessageService* messages = &consoleMessages;
    IFileDialogService* dialogs = &noDialogs;
    ICursorService* cursor = nullptr;
    IClipboard* clipboard = &memoryClipboard;
    TCursor screenCursor = TCursor::Default;
    std::string title = "Arvalen";
    std::string dialogFolder;
};

// Null when messages are shown; while TQuietThread is in force on this thread, it points at that
// object's counter.
thread_local int* quietCount = nullptr;

TRegistry& Registry() {
    static TRegistry r;
    return r;
}

} // namespace

bool RunCommandSafely(const std::function<void()>& command) {
    std::string text;
    try {
        command();
        return true;
    } catch (const Exception& e) {
        // The program's own errors carry a text for the user.
        text = e.Message();
    } catch (const std::bad_alloc&) {
        text = Ru("Недостаточно памяти для выполнения команды");
    } catch (const std::exception& e) {
        text = Ru("Команда прервана ошибкой: ") + Utf8ToCp1251(e.what());
    } catch (...) {
        text = Ru("Команда прервана ошибкой");
    }
    // Goes through MessageBox, so in a quiet thread the error is only counted.
    MessageBox(text, "", TMsgButtons::Ok, TMsgIcon::Error);
    return false;
}

int DefaultAnswer(TMsgButtons b) {
    switch (b) {
    case TMsgButtons::Ok:
        return mrOk;
    case TMsgButtons::YesNo:
        // A question with no Cancel button falls back to No; anything else falls back to Cancel.
        return mrNo;
    default:
        return mrCancel;
    }
}

void InstallMessageService(IMessageService* s) {
    Registry().messages = s ? s : &Registry().consoleMessages;
}

void InstallFileDialogService(IFileDialogService* s) {
    Registry().dialogs = s ? s : &Registry().noDialogs;
}

void InstallCursorService(ICursorService* s) {
    // Null is allowed here and means no cursor is shown; ScreenCursor still tracks the value.
    Registry().cursor = s;
}

void InstallClipboard(IClipboard* s) {
    Registry().clipboard = s ? s : &Registry().memoryClipboard;
}

IMessageService& MessageService() {
    return *Registry().messages;
}
IFileDialogService& FileDialogService() {
    return *Registry().dialogs;
}
IClipboard& Clipboard() {
    return *Registry().clipboard;
}

const std::string& ApplicationTitle() {
    return Registry().title;
}
void SetApplicationTitle(std::string_view title) {
    Registry().title = title;
}

int MessageBox(std::string_view text, std::string_view caption, TMsgButtons buttons,
               TMsgIcon icon) {
    // While quiet, the request is counted and answered with the default, and the installed service
    // is never called.
    if (quietCount) {
        ++*quietCount;
        return DefaultAnswer(buttons);
    }
    TMessageRequest r;
    r.text = text;
    r.caption = caption;
    r.buttons = buttons;
    r.icon = icon;
    return MessageService().MessageBox(r);
}

void ShowMessage(std::string_view text) {
    MessageBox(text, ApplicationTitle(), TMsgButtons::Ok);
}

bool InputQuery(std::string_view caption, std::string_view prompt, std::string& value) {
    if (quietCount) {
        ++*quietCount;
        return false;
    }
    return MessageService().InputQuery(caption, prompt, value);
}

void SetFileDialogFolder(std::string_view folder) {
    Registry().dialogFolder = folder;
}

const std::string& FileDialogFolder() {
    return Registry().dialogFolder;
}

namespace {

// A dialog that names no folder of its own opens where the user last was:
// the folder of the drawing or of the file chosen last.
bool RunFileDialog(TFileDialogRequest& request, bool save) {
    // Example: with no initialDir and fileName "plan.arv", the dialog opens in the last folder;
    // choosing "drawings/plan.arv" then makes "drawings/" the folder for the next dialog.
    if (request.initialDir.empty() && ExtractFilePath(request.fileName).empty())
        request.initialDir = Registry().dialogFolder;
    const bool chosen =
        save ? FileDialogService().SaveDialog(request) : FileDialogService().OpenDialog(request);
    if (chosen && !ExtractFilePath(request.fileName).empty())
        Registry().dialogFolder = ExtractFilePath(request.fileName);
    return chosen;
}

} // namespace

bool OpenFileDialog(TFileDialogRequest& request) {
    return RunFileDialog(request, false);
}
bool SaveFileDialog(TFileDialogRequest& request) {
    if (!RunFileDialog(request, true)) return false;
    // The name chosen is the user's to write; a dialog that asks before
    // replacing has asked.
    NoteFileKnown(request.fileName);
    return true;
}

int AskReplaceFile(const std::string& name) {
    // Asks only when a file of that name exists and was neither written by the program nor chosen
    // by the user. In a quiet thread the YesNoCancel question is answered mrCancel.
    if (!FileExists(name) || ProgramKnowsFile(name)) return mrYes;
    const int answer = MessageBox(Utf8ToCp1251("OK для перезаписи ") + name, "",
                                  TMsgButtons::YesNoCancel, TMsgIcon::Question);
    // A Yes is remembered, so the same name is not asked about again.
    if (answer == mrYes) NoteFileKnown(name);
    return answer;
}

TDocumentWrite WriteDocumentFile(const std::string& name, std::string_view bytes,
                                 std::string* errorText) {
    // Any answer other than Yes means no write and Declined; errorText is set only by a failed
    // write.
    if (AskReplaceFile(name) != mrYes) return TDocumentWrite::Declined;
    return WriteFileAtomic(name, bytes, errorText) ? TDocumentWrite::Written
                                                   : TDocumentWrite::Failed;
}

TCursor ScreenCursor() {
    return Registry().screenCursor;
}

void SetScreenCursor(TCursor cursor) {
    // While quiet, the cursor is left as it is, so a TWaitCursor there changes nothing.
    if (quietCount) return;
    Registry().screenCursor = cursor;
    if (Registry().cursor) Registry().cursor->SetCursor(cursor);
}

// Saves the current cursor and shows the hourglass; the destructor puts the saved cursor back.
TWaitCursor::TWaitCursor() : saved_(ScreenCursor()) {
    SetScreenCursor(TCursor::HourGlass);
}

TWaitCursor::~TWaitCursor() {
    SetScreenCursor(saved_);
}

// The previous pointer is kept, so quiet scopes nest and each destructor restores the one outside
// it.
TQuietThread::TQuietThread() : outer_(quietCount) {
    quietCount = &suppressed_;
}

TQuietThread::~TQuietThread() {
    quietCount = outer_;
}

} // namespace arv
