// The data set in force and its files: the names of the drawing file and of
// the data file, from which the side files' names come; what was last read from or
// written to the drawing file and to the side files (the initial data ".id",
// the reverse-mode tables ".rev"); the modified marks of the tables each file
// carries; the saves of the side files; and the one announcement that
// another data set is in force. The windows read all of it here.
#pragma once

#include "calc/model/CalcModel.h"
#include "calc/model/NetworkTables.h"

#include <functional>
#include <string>

namespace arv {

class TDataSet {
public:
    TDataSet(TNetworkTables& t, TCalcContext& c) : t_(t), c_(c) {}
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    // Full name of the data file (".dan"); "" while the data set has none.
    std::string& DataFile() { return dataFile_; }
    const std::string& DataFile() const { return dataFile_; }
    // Full name of the drawing file (".grh"); "" while it has none.
    const std::string& DrawingFile() const { return drawingFile_; }
    // The file of that name holds the drawing shown: it was read from there
    // or saved there. An imported drawing only takes its name.
    bool DrawingFileHoldsDrawing() const { return drawingHeld_; }
    void NameDrawing(const std::string& drawingFile, bool holdsDrawing) {
        drawingFile_ = drawingFile;
        drawingHeld_ = holdsDrawing;
    }
    // That file of the drawing's name, "" while the drawing has none.
    std::string DrawingFileNamed(const char* ext) const { return FileOfSet(drawingFile_, ext); }
    // The one way a file of a data set is named: any file of it with the
    // extension of another (".dan", ".grh", ".id", ".rev"); "" for "".
    static std::string FileOfSet(const std::string& anyFileOfSet, const char* ext);
    // That file of the data set in force; "" while it has no name.
    std::string FileNamed(const char* ext) const { return FileOfSet(dataFile_, ext); }
    // The name is the user's: its drawing was read or written, or chosen in
    // a save dialog, since the program started. A name only derived (from
    // an imported file, from a reverse-mode data name) is proposed by Save
    // As; nothing is written under it unasked.
    bool NameGiven() const;

    // Edits not saved yet: of the tables the drawing file carries (branches,
    // fans, consumers, nodes), and of those kept in the side files.
    bool TablesModified() const;
    bool SideTablesModified() const;
    // The tables the drawing file carries were saved with it.
    void TablesSaved();
    // Every table: nothing of the data set shown is unsaved.
    void ClearModified();

    // The side files as a save would write them now, "" for tables without
    // rows (and, for the reverse-mode file, no variant name).
    std::string IdImage() const;
    std::string RevImage() const;
    // What a save would write differs from what was last read or written.
    // Nothing noted yet: only the modified marks count (the drawing's are
    // the drawing window's).
    bool SideFilesDiffer() const;
    bool DrawingDiffers(const std::string& drawingImage) const;
    bool DrawingNoted() const { return drawingNoted_; }
    // The drawing file holds that image now (read or written).
    void DrawingWritten(const std::string& drawingImage);
    // The drawing file and the side files hold what a save would write now.
    void NoteFilesHold(const std::string& drawingImage);
    // A side table whose file would change is marked, so that "Да" saves it.
    void MarkUnsavedSideTables();
    // The same for the files of that data file's name: under another name
    // than the data set's, every side table with rows is marked.
    void MarkSideTablesFor(const std::string& dataFile);

    // The modified side tables written into the ".id" and ".rev" of that
    // data file's name, each after the file door agreed; false, and said,
    // when one was not written.
    bool SaveSideTables(const std::string& dataFile);
    // The file door agreed to every side file SaveSideTables would write
    // under that data file's name (asked about before anything is written).
    bool MaySaveSideTables(const std::string& dataFile) const;
    // One side table written under that name once the file door agreed;
    // false, and a failure said, when it was not.
    bool WriteIdFile(const std::string& name);
    bool WriteRevFile(const std::string& name);

    // Another data set is in the tables (emptied for one, loaded, imported).
    // Announced once, when the outermost command under way ends, so that
    // the listeners see the options and names the load put in place; at
    // once when no command is under way.
    void Replaced();
    // A command that may replace the data set: the announcement waits for
    // its end.
    class TCommandScope {
    public:
        explicit TCommandScope(TDataSet& d) : d_(d) { ++d_.depth_; }
        ~TCommandScope();
        TCommandScope(const TCommandScope&) = delete;
        TCommandScope& operator=(const TCommandScope&) = delete;

    private:
        TDataSet& d_;
    };
    // The one listener: the data window, which tells the plan and the
    // settings dialog.
    std::function<void()> OnReplaced;

private:
    void Announce();

    TNetworkTables& t_;
    TCalcContext& c_;
    std::string drawingFile_, dataFile_;
    bool drawingHeld_ = false;
    // The files' bytes as last read or written.
    std::string savedDrawing_, savedId_, savedRev_;
    // The data file whose side files those are.
    std::string sideFile_;
    bool drawingNoted_ = false, sideNoted_ = false;
    int depth_ = 0;
    bool replaced_ = false;
};

} // namespace arv
