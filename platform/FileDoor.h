// The one door before a file is written over: the program knows the files
// it read or wrote since it started, and the names the user chose in a save
// dialog. Any other file that exists is the user's, replaced only after the
// user agrees.
#pragma once

#include <string>
#include <string_view>

namespace arv {

// Every complete WriteFileAtomic and every name a save dialog returned is
// noted; readers note what they read whole.
void NoteFileKnown(std::string_view name);
bool ProgramKnowsFile(std::string_view name);
// A program that starts knows no file yet.
void ForgetKnownFiles();
// mrYes when the file does not exist or is known; else the answer to
// "OK для перезаписи <name>" (mrYes, mrNo or mrCancel). A "Да" makes the
// file known: the user agreed to replace it.
int AskReplaceFile(const std::string& name);

// Every document of the user (drawing, data side files, report, symbol and
// device libraries, exports, pictures) is written through this door: it
// asks AskReplaceFile, then writes the whole file or nothing.
//
// Exempt, and written with WriteFileAtomic directly: the program's own
// files, which no user names, in the program folder (the settings files
// "Kestrum.ini" and "Idraw.ini", the calculation's work and report texts
// "rvust.txt", "rvetjaga.txt", the converter's "temp.bat" and text), and
// the temporary files beside a target that a writer renames over it.
enum class TDocumentWrite { Written, Declined, Failed };
TDocumentWrite WriteDocumentFile(const std::string& name, std::string_view bytes,
                                 std::string* errorText = nullptr);

} // namespace arv
