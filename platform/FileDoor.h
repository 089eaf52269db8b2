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
// mrYes when the file does not exist or is known; else the answer to
// "OK для перезаписи <name>" (mrYes, mrNo or mrCancel).
int AskReplaceFile(const std::string& name);

} // namespace arv
