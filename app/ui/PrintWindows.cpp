/*
 * Printing of the plan to a system printer or to a PDF file, with its print dialog, printer set-up
 * and preview. `TQtPrintTarget` adapts a `QPrinter` to the print target that `PrintPlan` draws
 * pages onto; its `BeginPage` and `EndPage` use the canvas that a successful `BeginJob` creates.
 * `TPrintDlg` owns the printer, the destination and the dialog state: `ReadControls` copies the
 * widgets into `state_` before a print or a preview, and `PokClick` chooses a file or a printer,
 * prints, then puts the PDF in place. `TPrinterSetupDlg` changes the shared printer only through
 * `Apply`, after OK. `TFormPreView` draws one page from the same state and printer and scales it
 * to the window's height.
 */
#include "app/ui/PrintWindows.h"

#include "platform/Cp1251.h"
#include "platform/FileDoor.h"
#include "platform/Files.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace arv {

namespace {

// Turns a UTF-8 literal into a `QString` for the Russian captions.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Points the printer at a system printer; false when that printer is not
// there. The file of an earlier print to PDF would otherwise take the
// printer's output.
bool AimAtPrinter(QPrinter& printer, const QString& name) {
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
    // The printer is read back, and the result is true only when both the native format and the
    // requested name took.
    return printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() == name;
}

} // namespace

// ---- The printer ----

TQtPrintTarget::~TQtPrintTarget() = default;

// Sizes are given both in millimetres and in device pixels. The offset is the top-left of the
// paintable area in pixels at the printer's resolution.
TPrinterCaps TQtPrintTarget::Caps() {
    TPrinterCaps c;
    c.horzSize = printer_.widthMM();
    c.vertSize = printer_.heightMM();
    c.horzRes = printer_.width();
    c.vertRes = printer_.height();
    const QRect paint = printer_.pageLayout().paintRectPixels(printer_.resolution());
    c.offsetX = paint.left();
    c.offsetY = paint.top();
    return c;
}

bool TQtPrintTarget::Landscape() {
    return printer_.pageLayout().orientation() == QPageLayout::Landscape;
}

void TQtPrintTarget::SetLandscape(bool landscape) {
    printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TQtPrintTarget::SetCopies(int copies) {
    printer_.setCopyCount(copies);
}

// The canvas opens a painter on the printer; an inactive painter means the job could not start.
// The canvas is then dropped, so `EndJob` and `AbortJob` find none.
bool TQtPrintTarget::BeginJob(std::string& errorText) {
    canvas_ = std::make_unique<TQtCanvas>(&printer_, printer_.resolution());
    if (canvas_->Painter().isActive()) return true;
    canvas_.reset();
    errorText = Ru("Принтер не готов");
    return false;
}

TCanvas& TQtPrintTarget::BeginPage(const TRect& r) {
    QPainter& p = canvas_->Painter();
    // `TRect` is inclusive: left 0 and right 99 give a clip 100 pixels wide.
    const QRect clip(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
    p.setClipRect(clip);
    p.fillRect(clip, Qt::white);
    return *canvas_;
}

void TQtPrintTarget::EndPage(const TRect& r, bool frame) {
    QPainter& p = canvas_->Painter();
    if (frame) {
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        // A stroked rectangle grows by the pen's width, so a width of right−left (99 for 0..99)
        // keeps the 1-pixel frame inside the clip.
        p.drawRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
    // Clipping is turned off, so nothing stays clipped between pages until the next `BeginPage`.
    p.setClipping(false);
}

bool TQtPrintTarget::NewPage() {
    return printer_.newPage();
}

// Finishes the canvas if one exists and releases it in any case.
void TQtPrintTarget::EndJob() {
    if (canvas_) canvas_->Finish();
    canvas_.reset();
}

void TQtPrintTarget::AbortJob() {
    // The printer is aborted before the canvas is finished and released.
    printer_.abort();
    if (canvas_) canvas_->Finish();
    canvas_.reset();
}

// ---- The printer's set-up ----

QString TPrinterSetupDlg::PdfEntry() {
    // The extra item at the end of the printer list. `Apply` compares the chosen text with it to
    // tell a PDF from a printer.
    return U("Файл PDF");
}

TPrinterSetupDlg::TPrinterSetupDlg(QPrinter& printer, TPrintDestination& destination,
                                   QWidget* parent)
    : QDialog(parent), printer_(printer), destination_(destination) {
    setObjectName("PrinterSetupDlg");
    setWindowTitle(U("Настройка печати"));
    auto* layout = new QVBoxLayout(this);

    auto* printerBox = new QGroupBox(U("Принтер"));
    auto* pl = new QHBoxLayout(printerBox);
    pl->addWidget(new QLabel(U("Имя:")));
    printerName_ = new QComboBox;
    printerName_->setObjectName("PrinterName");
    printerName_->addItems(AvailablePrinterNames());
    printerName_->addItem(PdfEntry());
    // When the destination is a PDF, or its printer is not in the list, the last entry is
    // selected, and that entry is `PdfEntry()`.
    const int current =
        destination_.ToPdf() ? -1 : printerName_->findText(destination_.printerName);
    printerName_->setCurrentIndex(current >= 0 ? current : printerName_->count() - 1);
    pl->addWidget(printerName_, 1);
    layout->addWidget(printerBox);

    auto* paperBox = new QGroupBox(U("Бумага"));
    auto* ppl = new QHBoxLayout(paperBox);
    ppl->addWidget(new QLabel(U("Размер:")));
    paperSize_ = new QComboBox;
    paperSize_->setObjectName("PaperSize");
    for (QPageSize::PageSizeId id :
         {QPageSize::A5, QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A1, QPageSize::A0,
          QPageSize::Letter, QPageSize::Legal})
        paperSize_->addItem(QPageSize::name(id), static_cast<int>(id));
    const QPageSize::PageSizeId size = printer_.pageLayout().pageSize().id();
    int sizeIndex = paperSize_->findData(static_cast<int>(size));
    // A page size the list lacks is appended, so the combo shows it and `Apply` keeps it.
    if (sizeIndex < 0) {
        paperSize_->addItem(QPageSize::name(size), static_cast<int>(size));
        sizeIndex = paperSize_->count() - 1;
    }
    paperSize_->setCurrentIndex(sizeIndex);
    ppl->addWidget(paperSize_, 1);
    layout->addWidget(paperBox);

    auto* orientBox = new QGroupBox(U("Ориентация"));
    auto* ol = new QHBoxLayout(orientBox);
    portrait_ = new QRadioButton(U("Книжная"));
    portrait_->setObjectName("Portrait");
    landscape_ = new QRadioButton(U("Альбомная"));
    landscape_->setObjectName("Landscape");
    const bool turned = printer_.pageLayout().orientation() == QPageLayout::Landscape;
    portrait_->setChecked(!turned);
    landscape_->setChecked(turned);
    ol->addWidget(portrait_);
    ol->addWidget(landscape_);
    layout->addWidget(orientBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TPrinterSetupDlg::Apply() {
    const QString name = printerName_->currentText();
    // Choosing the PDF entry stores an empty printer name.
    destination_.printerName = name == PdfEntry() ? QString() : name;
    // A printer that is not there is told of when a print is asked for.
    if (destination_.ToPdf())
        printer_.setOutputFormat(QPrinter::PdfFormat);
    else
        AimAtPrinter(printer_, name);
    // The page size comes from the id stored as the combo item's data.
    printer_.setPageSize(
        QPageSize(static_cast<QPageSize::PageSizeId>(paperSize_->currentData().toInt())));
    printer_.setPageOrientation(landscape_->isChecked() ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
}

// Applies the choices to the printer and destination only on OK, and returns whether it did.
bool TPrintDlg::RunPrinterSetup(QWidget* parent) {
    TPrinterSetupDlg dialog(printer_, destination_, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.Apply();
    return true;
}

// ---- The print dialog ----

TPrintDlg::TPrintDlg(TIDrawWin& w, QWidget* parent) : QDialog(parent), w_(w) {
    setObjectName("PrintDlg");
    setWindowTitle(U("Печать документа"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(U("Вписать в формат")), 0, 0);
    comboBox1_ = new QComboBox;
    comboBox1_->setObjectName("ComboBox1");
    // The sheet format is kept as an index into these five entries, in `state_.ComboBox1`.
    comboBox1_->addItems({"A4", "A3", "A2", "A1", "A0"});
    top->addWidget(comboBox1_, 0, 1);
    top->addWidget(new QLabel(U("Число копий")), 1, 0);
    copies_ = new QSpinBox;
    copies_->setObjectName("Copies");
    copies_->setRange(1, 1000);
    top->addWidget(copies_, 1, 1);
    layout->addLayout(top);

    auto* orient = new QGroupBox(U("Ориентация"));
    auto* ol = new QHBoxLayout(orient);
    portret_ = new QRadioButton(U("Портрет"));
    portret_->setObjectName("Portret");
    landScape_ = new QRadioButton(U("Альбом"));
    landScape_->setObjectName("LandScape");
    ol->addWidget(portret_);
    ol->addWidget(landScape_);
    layout->addWidget(orient);

    bord_ = new QCheckBox(U("Печать границ страницы"));
    bord_->setObjectName("Bord");
    bwPrint_ = new QCheckBox(U("Черно-белый принтер"));
    bwPrint_->setObjectName("BWPrint");
    layout->addWidget(bord_);
    layout->addWidget(bwPrint_);

    auto* fields = new QGroupBox(U("Поля"));
    auto* fl = new QGridLayout(fields);
    const char* names[4] = {"LLeft", "LTop", "LRight", "LBottom"};
    const char* captions[4] = {"Слева", "Сверху", "Справа", "Снизу"};
    // The four margins fill two rows of two groups of three columns: i=0 goes to row 0, columns
    // 0–2; i=1 to row 0, columns 3–5; i=2 to row 1, columns 0–2; i=3 to row 1, columns 3–5.
    for (int i = 0; i < 4; ++i) {
        margins_[i] = new QSpinBox;
        margins_[i]->setObjectName(names[i]);
        margins_[i]->setRange(0, 1000);
        fl->addWidget(new QLabel(U(captions[i])), i / 2, (i % 2) * 3);
        fl->addWidget(margins_[i], i / 2, (i % 2) * 3 + 1);
        fl->addWidget(new QLabel(U("в мм")), i / 2, (i % 2) * 3 + 2);
    }
    layout->addWidget(fields);

    auto* area = new QHBoxLayout;
    area->addWidget(new QLabel(U("Область вывода")));
    label3_ = new QLabel;
    label3_->setObjectName("Label3");
    area->addWidget(label3_, 1);
    layout->addLayout(area);

    auto* buttons = new QHBoxLayout;
    // Makes a named button whose click calls the given `TPrintDlg` member through `Safely`.
    auto button = [&](const char* name, const char* caption, void (TPrintDlg::*click)()) {
        auto* b = new QPushButton(U(caption));
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, Safely([this, click] { (this->*click)(); }));
        buttons->addWidget(b);
        return b;
    };
    button("Pok", "Печать", &TPrintDlg::PokClick)->setDefault(true);
    button("Pcansel", "Отмена", &TPrintDlg::PcanselClick);
    button("PSetup", "Принтер ...", &TPrintDlg::PSetupClick);
    // The preview is offered: it shows what the settings above will print.
    button("ButtonPreView", "Просмотр", &TPrintDlg::ButtonPreViewClick);
    layout->addLayout(buttons);

    // The desktop's default printer, or a PDF file where it has none. Qt's
    // printer starts at the system's default on its own; it is aimed here,
    // so that nothing reaches a printer the printer list does not name.
    destination_.printerName = DefaultPrinterName();
    // Falls back to PDF output when there is no default printer or aiming at it fails.
    if (destination_.ToPdf() || !AimAtPrinter(printer_, destination_.printerName))
        printer_.setOutputFormat(QPrinter::PdfFormat);
    // `FormCreate` fills `state_` first, the controls show that state, and the preview is made
    // last with a reference to this dialog.
    state_.FormCreate();
    w_.PrintState.PrintRectMode = false;
    ShowControls();
    preview_ = new TFormPreView(w_, *this, this);
}

TPrintDlg::~TPrintDlg() = default;

// Copies every control into `state_`; printing and the preview both read `state_`, not the
// widgets.
void TPrintDlg::ReadControls() {
    state_.ComboBox1 = comboBox1_->currentIndex();
    state_.Copies = copies_->value();
    state_.Portret = portret_->isChecked();
    state_.Bord = bord_->isChecked();
    state_.BWPrint = bwPrint_->isChecked();
    state_.LLeft = margins_[0]->value();
    state_.LTop = margins_[1]->value();
    state_.LRight = margins_[2]->value();
    state_.LBottom = margins_[3]->value();
}

// The reverse of `ReadControls`; `Label3` is shown here only and never read back.
void TPrintDlg::ShowControls() {
    comboBox1_->setCurrentIndex(state_.ComboBox1);
    copies_->setValue(state_.Copies);
    portret_->setChecked(state_.Portret);
    landScape_->setChecked(!state_.Portret);
    bord_->setChecked(state_.Bord);
    bwPrint_->setChecked(state_.BWPrint);
    margins_[0]->setValue(state_.LLeft);
    margins_[1]->setValue(state_.LTop);
    margins_[2]->setValue(state_.LRight);
    margins_[3]->setValue(state_.LBottom);
    label3_->setText(ToQString(state_.Label3));
}

namespace {

// Puts the PDF written under its temporary name in the file's place when the
// print ended well, and removes it otherwise. False when a finished print
// could not be put there.
bool FinishPdfFile(const std::string& file, const std::string& temp, bool printed) {
    // The move happens only when the print succeeded, the temporary file's size can be read and is
    // above zero, and the replace succeeds; otherwise the temporary file is deleted. A failed
    // print (printed=false) returns true, so the caller's own failure message is the one shown.
    std::error_code ec;
    const auto size = std::filesystem::file_size(NativePath(temp), ec);
    const bool done = printed && !ec && size > 0 && ReplaceFileWith(file, temp);
    if (!done) DeleteFile(temp);
    return done || !printed;
}

} // namespace

void TPrintDlg::PokClick() {
    ReadControls();
    std::string pdfTemp;
    // Nothing to print is said before a file is asked for.
    if (PrintRegionOf(w_.Doc(), w_.PrintState) == TRect{}) {
        MessageBox(Ru("Чертеж пуст: печатать нечего."), "", TMsgButtons::Ok, TMsgIcon::Information);
        return;
    }
    // Each print to a file asks for the file, proposing the last one, and
    // the dialog asks before it replaces one that exists.
    if (destination_.ToPdf()) {
        TFileDialogRequest request;
        request.filter = "PDF|*.pdf";
        request.defaultExt = "pdf";
        request.fileName = FromQString(destination_.lastPdfFile);
        request.overwritePrompt = true;
        // Cancelling either dialog returns with the destination untouched; `lastPdfFile` changes
        // only once both have been accepted.
        if (!SaveFileDialog(request) || AskReplaceFile(request.fileName) != mrYes) return;
        destination_.lastPdfFile = ToQString(request.fileName);
        // Written beside the file and renamed over it when the print ends
        // well: a print that breaks off leaves the file as it was.
        if (!CreateFileBeside(request.fileName, pdfTemp)) {
            MessageBox(
                Format(Ru("Печать не выполнена: не удается записать файл %s."), {request.fileName}),
                "", TMsgButtons::Ok, TMsgIcon::Error);
            return;
        }
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(ToQString(pdfTemp));
    } else if (!AimAtPrinter(printer_, destination_.printerName)) {
        MessageBox(
            Format(Ru("Принтер \"%s\" недоступен. Выберите другой в \"Установки принтера...\"."),
                   {FromQString(destination_.printerName)}),
            "", TMsgButtons::Ok, TMsgIcon::Warning);
        return;
    }
    // The job is titled after the drawing, as a print queue lists it.
    printer_.setDocName(ToQString(ExtractFileName(w_.CurrentFileName())));
    {
        // The `PrintTarget` hook is used when set; otherwise a Qt target on this printer is used.
        // The block ends the target's life before the PDF file is moved into place.
        std::unique_ptr<IPrintTarget> target =
            PrintTarget ? PrintTarget(printer_) : std::make_unique<TQtPrintTarget>(printer_);
        last_ = PrintPlan(w_.Doc(), state_, w_.PrintState, *target);
    }
    // The plan is redrawn after printing, as the preview does after drawing a page.
    w_.RedrawPlan();
    // A print counts as done only without failure and with at least one page. If the file cannot
    // be put in place, the dialog stays open after the message.
    if (destination_.ToPdf() && !FinishPdfFile(FromQString(destination_.lastPdfFile), pdfTemp,
                                               !last_.failed && last_.pages > 0)) {
        MessageBox(Format(Ru("Печать не выполнена: не удается записать файл %s."),
                          {FromQString(destination_.lastPdfFile)}),
                   "", TMsgButtons::Ok, TMsgIcon::Error);
        return;
    }
    // A failure or zero pages is reported, but the dialog still closes.
    if (last_.failed)
        MessageBox(Ru("Печать прервана: ") + last_.errorText, "", TMsgButtons::Ok, TMsgIcon::Error);
    else if (last_.pages == 0)
        MessageBox(Ru("Ничего не напечатано: поля не оставляют места на листе."), "",
                   TMsgButtons::Ok, TMsgIcon::Warning);
    accept();
}

void TPrintDlg::PSetupClick() {
    RunPrinterSetup(this);
}

// Showing the preview raises `showEvent`, which refreshes it. The explicit call refreshes a
// preview that was already visible, where no new show event comes.
void TPrintDlg::ButtonPreViewClick() {
    ReadControls();
    preview_->showMaximized();
    preview_->FormActivate();
}

// ---- The preview ----

TFormPreView::TFormPreView(TIDrawWin& w, TPrintDlg& dlg, QWidget* parent)
    : QWidget(parent, Qt::Window), w_(w), dlg_(dlg) {
    setObjectName("FormPreView");
    setWindowTitle(U("Просмотр"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QWidget;
    panel->setObjectName("Panel1");
    auto* pl = new QHBoxLayout(panel);
    auto* close = new QPushButton(U("Закрыть"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    pl->addWidget(close);
    pl->addStretch(1);
    layout->addWidget(panel);
    scroll_ = new QScrollArea;
    label_ = new QLabel;
    label_->setObjectName("Image1");
    scroll_->setWidget(label_);
    scroll_->setBackgroundRole(QPalette::Base);
    layout->addWidget(scroll_, 1);
    resize(900, 700);
}

// Each show redraws the preview from the dialog's current state.
void TFormPreView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormActivate();
}

// Uses a target on the dialog's own printer, so the orientation chosen here stays set on that
// printer. `ChooseLandscape` weighs the sheet, the printer's millimetre sizes, the portrait choice
// and the current orientation; `Caps` is then read again for the turned page.
void TFormPreView::FormActivate() {
    TQtPrintTarget printer(dlg_.Printer());
    const TPrintDlgState& s = dlg_.State();
    const TPrinterCaps before = printer.Caps();
    printer.SetLandscape(ChooseLandscape(s.Sheet(), before.horzSize, before.vertSize, s.Portret,
                                         printer.Landscape()));
    // The image is at least 100 pixels high and 4 pixels shorter than the viewport.
    const int imageH = std::max(100, scroll_->viewport()->height() - 4);
    TPreviewPage page;
    // When no page can be planned, a blank white image of the viewport's size, at least 100×100,
    // is shown, and `page_` is emptied.
    if (!PlanPreviewPage(w_.Doc(), s, printer.Caps(), page)) {
        page_ = QImage();
        image1_ =
            QImage(std::max(100, scroll_->viewport()->width() - 4), imageH, QImage::Format_RGB32);
        image1_.fill(Qt::white);
        label_->setPixmap(QPixmap::fromImage(image1_));
        label_->resize(image1_.size());
        return;
    }
    page_ = QImage(page.width, page.height, QImage::Format_RGB32);
    {
        // The canvas is scoped so that its painting on `page_` ends before `page_` is drawn below.
        TQtCanvas canvas(page_);
        DrawPreviewPage(w_.Doc(), s, page, canvas);
    }
    // The page left the preview's places in the plan's figures, which the
    // mouse meets: the plan takes its own back, as after a print.
    w_.RedrawPlan();
    // Keeps the page's aspect: a 2480×3508 page at `imageH` 696 gives 2480/3508×696 ≈ 492.
    const int shownW = RoundI(page.width / static_cast<double>(page.height) * imageH);
    // At least 2 pixels wider than the page so the frame fits, and never narrower than the
    // viewport.
    image1_ = QImage(std::max(shownW + 2, scroll_->viewport()->width() - 4), imageH,
                     QImage::Format_RGB32);
    image1_.fill(Qt::white);
    QPainter p(&image1_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target(0, 0, shownW, imageH);
    p.setClipRect(target);
    p.drawImage(target, page_);
    p.setClipping(false);
    p.setPen(Qt::black);
    // Shrunk by one pixel so that the frame's right and bottom edges fall inside the drawn page.
    p.drawRect(target.adjusted(0, 0, -1, -1));
    p.end();
    label_->setPixmap(QPixmap::fromImage(image1_));
    label_->resize(image1_.size());
}

} // namespace arv
