/*
 * Qt implementations of the program's message, text input, file dialog, cursor and clipboard
 * services, plus helpers for window titles and printers. Modal services pause any custom cursor
 * through TCursorPause and parent their dialogs on the active window. LeaveRoomForTitle widens a
 * window until its title fits; the dialogs here call it directly, and once InstallDialogTitleRoom
 * is on, an application-wide filter calls it for each window shown. File dialogs use Qt's own
 * widget with a Russian proxy over the file list and translate the platform's
 * "description|patterns" filters. The title filter is installed only if a QApplication already
 * exists.
 */
#include "QtServices.h"

#include "QtText.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

namespace arv {

namespace {

// A message box shows the normal cursor whatever the command had set.
class TCursorPause {
public:
    TCursorPause() : saved_(ScreenCursor()) {
        // Only a non-default cursor is swapped out and restored, so the common case and nested
        // pauses change nothing.
        if (saved_ != TCursor::Default) SetScreenCursor(TCursor::Default);
    }
    ~TCursorPause() {
        if (saved_ != TCursor::Default) SetScreenCursor(saved_);
    }

private:
    TCursor saved_;
};

QWidget* ActiveParent() {
    return QApplication::activeWindow();
}

// The width a window needs for the desktop to show its title whole beside
// the title bar's icon and buttons. The window manager draws the title in a
// font of its own, mostly bold and often larger than the program's: the
// title is measured in the program's font made bold, with a tenth more.
int TitleWidth(const QWidget& window) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // A title 300 pixels wide in the bold font needs 300 * 11 / 10 + 150 = 480 pixels.
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) * 11 / 10 + 150;
}

// Every window gets room for its title as it is shown, whoever made it.
class TTitleRoom : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Always returns false, so every event still reaches the window. Only top-level plain
        // windows and dialogs are widened, not tool windows or popups.
        if (e->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType type = window->windowType();
        if (window->isWindow() && (type == Qt::Window || type == Qt::Dialog))
            LeaveRoomForTitle(*window);
        return false;
    }
};

} // namespace

void LeaveRoomForTitle(QWidget& window) {
    const int width = TitleWidth(window);
    // A message box sizes itself in its own show handling, from its layout,
    // which its set-up makes anew: it is widened from inside, once the box
    // is made and before that sizing.
    if (auto* box = qobject_cast<QMessageBox*>(&window)) {
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        // The property records the widest spacer already added, so showing the box again adds none
        // unless the title has grown.
        if (!grid || grid->property("arvTitleRoom").toInt() >= width) return;
        grid->setProperty("arvTitleRoom", width);
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    // A larger existing minimum is kept; the maximum is raised first so the minimum can reach the
    // title width.
    if (window.maximumWidth() < width) window.setMaximumWidth(width);
    window.setMinimumWidth(std::max(window.minimumWidth(), width));
}

bool AskText(QWidget* parent, const QString& caption, const QString& prompt, QString& text) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    LeaveRoomForTitle(dialog);
    // On cancel, text is left unchanged.
    if (dialog.exec() != QDialog::Accepted) return false;
    text = dialog.textValue();
    return true;
}

int TQtMessageService::MessageBox(const TMessageRequest& r) {
    TCursorPause pause;
    QMessageBox box(ActiveParent());
    box.setWindowTitle(ToQString(r.caption.empty() ? ApplicationTitle() : r.caption));
    box.setText(ToQString(r.text));
    switch (r.icon) {
    case TMsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case TMsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case TMsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case TMsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case TMsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    struct TButton {
        QString text;
        QMessageBox::ButtonRole role;
        int result;
    };
    const QString ok = "OK", cancel = QString::fromUtf8("Отмена"), yes = QString::fromUtf8("Да"),
                  no = QString::fromUtf8("Нет"), ignore = QString::fromUtf8("Пропустить");
    std::vector<TButton> buttons;
    switch (r.buttons) {
    case TMsgButtons::Ok:
        buttons = {{ok, QMessageBox::AcceptRole, mrOk}};
        break;
    case TMsgButtons::Cancel:
        buttons = {{cancel, QMessageBox::RejectRole, mrCancel}};
        break;
    case TMsgButtons::OkCancel:
        buttons = {{ok, QMessageBox::AcceptRole, mrOk},
                   {cancel, QMessageBox::RejectRole, mrCancel}};
        break;
    case TMsgButtons::YesNo:
        buttons = {{yes, QMessageBox::YesRole, mrYes}, {no, QMessageBox::NoRole, mrNo}};
        break;
    case TMsgButtons::YesNoCancel:
        buttons = {{yes, QMessageBox::YesRole, mrYes},
                   {no, QMessageBox::NoRole, mrNo},
                   {cancel, QMessageBox::RejectRole, mrCancel}};
        break;
    case TMsgButtons::YesCancel:
        buttons = {{yes, QMessageBox::YesRole, mrYes}, {cancel, QMessageBox::RejectRole, mrCancel}};
        break;
    case TMsgButtons::YesCancelIgnore:
        buttons = {{yes, QMessageBox::YesRole, mrYes},
                   {cancel, QMessageBox::RejectRole, mrCancel},
                   {ignore, QMessageBox::ActionRole, mrIgnore}};
        break;
    }
    std::vector<std::pair<QPushButton*, int>> made;
    // Buttons are added in list order, and the first becomes the default.
    for (const auto& b : buttons) made.emplace_back(box.addButton(b.text, b.role), b.result);
    box.setDefaultButton(made.front().first);
    // Escape and the close button give the box's "cancel" answer.
    int escapeResult = made.front().second;
    for (const auto& [button, result] : made)
        if (result == mrCancel || (result == mrNo && escapeResult != mrCancel)) {
            box.setEscapeButton(button);
            escapeResult = result;
        }
    LeaveRoomForTitle(box);
    box.exec();
    // A box closed without a button click returns the escape answer.
    for (const auto& [button, result] : made)
        if (box.clickedButton() == button) return result;
    return escapeResult;
}

bool TQtMessageService::InputQuery(std::string_view caption, std::string_view prompt,
                                   std::string& value) {
    TCursorPause pause;
    QString text = ToQString(value);
    if (!AskText(ActiveParent(), ToQString(caption), ToQString(prompt), text)) return false;
    value = FromQString(text);
    return true;
}

// Pieces split on "|" alternate description and pattern list, and each pair becomes "description
// (patterns)", joined by ";;". "Tables|*.xls;*.XLS|All|*.*" gives "Tables (*.xls);;All (*)".
// filterIndex counts pairs from 1, and a trailing unpaired piece is dropped.
QString QtFilterFromPlatformFilter(std::string_view filter, int filterIndex, QString* selected) {
    QStringList parts = ToQString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            QString t = p.trimmed();
            if (t == "*.*") t = "*";
            // The dialog matches without regard to case: one spelling each.
            bool known = false;
            for (const QString& q : patterns)
                known = known || q.compare(t, Qt::CaseInsensitive) == 0;
            if (!known) patterns << t;
        }
        const QString list = "(" + patterns.join(' ') + ")";
        QString entry = parts[i].trimmed();
        // A description that already ends in its patterns names them once.
        if (!entry.endsWith(list, Qt::CaseInsensitive)) entry += " " + list;
        out << entry;
        if (selected && (i / 2 + 1) == filterIndex) *selected = entry;
    }
    return out.join(";;");
}

namespace {

// The file list in Russian whatever the desktop's language: Qt's own type
// names and size units stay English in a Russian translation, and its dates
// follow the system locale.
class TRussianFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // Names in column 0, other roles and non-file models keep Qt's values. Columns 1 to 3 are
        // the size, which folders leave blank, the type and the date.
        if (role != Qt::DisplayRole || !files || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : FileSizeText(info.size());
        case 2:
            if (info.isDir()) return QString::fromUtf8("Папка");
            return info.suffix().isEmpty() ? QString::fromUtf8("Файл")
                                           : QString::fromUtf8("Файл ") + info.suffix();
        case 3:
            return info.lastModified().toString("dd.MM.yyyy HH:mm");
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const names[] = {"Имя", "Размер", "Тип", "Изменен"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(names[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

QString FileSizeText(qint64 bytes) {
    static const char* const units[] = {"КБ", "МБ", "ГБ", "ТБ"};
    // 1023 gives "1023 байт" and 1536 gives "1,5 КБ"; units stop at terabytes, so a larger size
    // shows as more than 1024 ТБ.
    if (bytes < 1024) return QString::number(bytes) + QString::fromUtf8(" байт");
    double value = bytes / 1024.0;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QString::number(value, 'f', 1).replace('.', ',') + " " + QString::fromUtf8(units[unit]);
}

void SetUpFileDialog(QFileDialog& dlg, TFileDialogRequest& r, bool save) {
    // The proxy model and the widgets found by object name below exist only in Qt's own dialog,
    // not in a native one.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !r.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Extensions as the desk's users write them, ".mine" or ".MINE" alike.
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    dlg.setProxyModel(new TRussianFileList(&dlg));
    QString selected;
    QString filters = QtFilterFromPlatformFilter(r.filter, r.filterIndex, &selected);
    if (!filters.isEmpty()) {
        dlg.setNameFilter(filters);
        if (!selected.isEmpty()) dlg.selectNameFilter(selected);
    }
    if (!r.defaultExt.empty()) dlg.setDefaultSuffix(ToQString(r.defaultExt));
    // The suffix of the filter picked, so that the name the dialog asks
    // about when it exists is the name the program writes.
    auto filterSuffix = [&r](int filterIndex) {
        if (filterIndex >= 1 && filterIndex <= static_cast<int>(r.filterExts.size()))
            return ToQString(r.filterExts[static_cast<size_t>(filterIndex - 1)]);
        return ToQString(r.defaultExt);
    };
    // When saving with per-filter extensions, the initially selected filter's suffix overrides the
    // defaultExt just set.
    if (save && !r.filterExts.empty()) dlg.setDefaultSuffix(filterSuffix(r.filterIndex));
    // The connection captures r and dlg by reference; both live through exec in RunFileDialog.
    if (save && (!r.filterExts.empty() || r.onFilterChange))
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg,
                         [&dlg, &r, filterSuffix](const QString& filter) {
                             // An unknown filter gives -1 from indexOf, which becomes 0 and is
                             // ignored.
                             const int index =
                                 static_cast<int>(dlg.nameFilters().indexOf(filter)) + 1;
                             if (index < 1) return;
                             if (!r.filterExts.empty()) dlg.setDefaultSuffix(filterSuffix(index));
                             auto* edit = dlg.findChild<QLineEdit*>("fileNameEdit");
                             if (!r.onFilterChange || !edit) return;
                             // onFilterChange may rewrite the typed name for the new filter; the
                             // edit then shows what it returns.
                             const std::string name =
                                 r.onFilterChange(FromQString(edit->text()), index);
                             edit->setText(ToQString(name));
                         });
    // Without an initial directory, the dialog starts in the directory of the given file name.
    std::string dir = r.initialDir.empty() ? ExtractFilePath(r.fileName) : r.initialDir;
    if (!dir.empty()) dlg.setDirectory(ToQString(NormalizeSeparators(dir)));
    if (!r.fileName.empty()) dlg.selectFile(ToQString(ExtractFileName(r.fileName)));
    // Room for a size, a type and a date beside the names.
    if (auto* details = dlg.findChild<QTreeView*>("treeView")) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < 4; ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // The dialog is at least 820 by 480 pixels, and a larger size is kept.
    dlg.resize(std::max(dlg.width(), 820), std::max(dlg.height(), 480));
}

namespace {

// On acceptance, the chosen path and the 1-based index of the selected filter are written back
// into r; a filter not found leaves filterIndex as it was.
bool RunFileDialog(TFileDialogRequest& r, bool save) {
    TCursorPause pause;
    QFileDialog dlg(ActiveParent(), ToQString(r.title));
    SetUpFileDialog(dlg, r, save);
    if (dlg.exec() != QDialog::Accepted) return false;
    QStringList files = dlg.selectedFiles();
    if (files.isEmpty()) return false;
    r.fileName = FromQString(files.front());
    QStringList all = dlg.nameFilters();
    int idx = static_cast<int>(all.indexOf(dlg.selectedNameFilter()));
    if (idx >= 0) r.filterIndex = idx + 1;
    return true;
}

} // namespace

bool TQtFileDialogService::OpenDialog(TFileDialogRequest& r) {
    return RunFileDialog(r, false);
}
bool TQtFileDialogService::SaveDialog(TFileDialogRequest& r) {
    return RunFileDialog(r, true);
}

void TQtCursorService::SetCursor(TCursor cursor) {
    if (cursor == TCursor::HourGlass) {
        // Qt keeps override cursors as a stack; only one is pushed however many HourGlass calls
        // arrive, so one restore undoes it.
        if (!overridden_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        overridden_ = true;
    } else if (overridden_) {
        QGuiApplication::restoreOverrideCursor();
        overridden_ = false;
    }
}

std::string TQtClipboard::GetText() {
    return FromQString(QGuiApplication::clipboard()->text());
}

void TQtClipboard::SetText(std::string_view text) {
    QGuiApplication::clipboard()->setText(ToQString(text));
}

bool TQtClipboard::HasText() {
    // An empty clipboard text counts as no text.
    return !QGuiApplication::clipboard()->text().isEmpty();
}

void TQtClipboard::Clear() {
    QGuiApplication::clipboard()->clear();
}

namespace {

struct TPrinterList {
    // When names is set, it replaces Qt's printer query and defaultName serves as the default;
    // otherwise Qt's own lists are used.
    std::function<QStringList()> names;
    QString defaultName;
};

TPrinterList& PrinterList() {
    static TPrinterList list;
    return list;
}

} // namespace

void ShowWindowRestored(QWidget& window) {
    // Only the minimized bit is cleared, so a maximized window stays maximized.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

QStringList AvailablePrinterNames() {
    return PrinterList().names ? PrinterList().names() : QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName() {
    const QString name =
        PrinterList().names ? PrinterList().defaultName : QPrinterInfo::defaultPrinterName();
    // A default that is not among the available names gives an empty string.
    return AvailablePrinterNames().contains(name) ? name : QString();
}

void InstallPrinterList(std::function<QStringList()> list, QString defaultPrinter) {
    PrinterList() = {std::move(list), std::move(defaultPrinter)};
}

void InstallQtServices() {
    // The services are statics that live until the program ends, so the installed pointers stay
    // valid.
    static TQtMessageService messages;
    static TQtFileDialogService dialogs;
    static TQtCursorService cursor;
    static TQtClipboard clipboard;
    InstallMessageService(&messages);
    InstallFileDialogService(&dialogs);
    InstallCursorService(&cursor);
    InstallClipboard(&clipboard);
    InstallDialogTitleRoom();
}

void InstallDialogTitleRoom(bool on) {
    // Static so that it outlives every install; without a QApplication the call does nothing.
    static TTitleRoom titleRoom;
    if (!qApp) return;
    if (on)
        qApp->installEventFilter(&titleRoom);
    else
        qApp->removeEventFilter(&titleRoom);
}

} // namespace arv
