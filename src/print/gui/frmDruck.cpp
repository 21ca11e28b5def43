/*
 * Preview window for one report, plus the two widgets that show its page. The constructor builds
 * and places the controls; showMe sets the type and subject and shows the window. The first
 * showEvent runs firstActivation, which loads the report's data, fills the zoom and orientation
 * boxes and calls redrawPreview. redrawPreview derives the page geometry from the shared printer's
 * page size and the zoom, resizes PagePicture, draws through drawPage and positions the page with
 * scrollPage; redrawPage only draws again. activated_ gates all drawing, and the class register
 * keeps its start date in step with the date picker. printReport draws every page to the program
 * printer at zoom 1.
 */
#include "print/gui/frmDruck.h"

#include "core/AppContext.h"
#include "core/gui/Accessibility.h"
#include "print/ClassRegister.h"
#include "core/gui/CommandGuard.h"
#include "core/DataAccess.h"
#include "print/DrawTarget.h"
#include "print/gui/PageAccessible.h"
#include "core/gui/Gui.h"
#include "print/ProgramPrinter.h"
#include "print/ReportRegistry.h"
#include "print/ReportDocument.h"
#include "core/gui/ToolIcons.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <exception>

namespace quorvan::print {

namespace {

// Design size of the window in twips.
constexpr int kDesignWidth = 11385;
constexpr int kDesignHeight = 7905;

// Layout in pixels.
constexpr int kToolButton = 34;
constexpr int kPagingButton = 26;
constexpr int kScrollBar = 17;
constexpr int kContainerLeft = 38;
constexpr int kContainerTop = 80;
constexpr int kGap = 6;

// Twips of the page in screen pixels.
int px(double twips) { return int(std::floor(twips / DrawTarget::kPixel + 0.5)); }

}  // namespace

// ---------------------------------------------------------------- page widgets

PagePicture::PagePicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picDruck"));
    // paintEvent covers the whole widget, either in white or with the pixmap sized to it, so Qt
    // need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setDesignFont(this, 12, true);
    offerPageCells();
}

void PagePicture::setPage(const QPixmap& page)
{
    page_ = page;
    ++generation_;
    update();
    // Screen readers take the cells of the new page.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&changed);
    }
}

void PagePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (page_.isNull())
        p.fillRect(rect(), Qt::white);
    else
        p.drawPixmap(0, 0, page_);
}

PageContainer::PageContainer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picContainer"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageContainer::drawShadow(const QRect& page)
{
    page_ = page;
    // expandedTo keeps the surface at least 1×1, so a container of zero size still gets a usable
    // pixmap.
    surface_ = QPixmap(size().expandedTo(QSize(1, 1)));
    surface_.fill(palette().color(QPalette::Window).darker(112));
    // An invalid rectangle, as passed while the page is hidden, leaves just the grey background.
    if (page.isValid()) {
        QPainter p(&surface_);
        drawPageShadow(p, page);
    }
    update();
}

void PageContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Until drawShadow rebuilds the surface for a new size, the gap is filled with the background
    // colour and the old surface is drawn over it.
    if (surface_.size() != size()) {
        p.fillRect(rect(), palette().color(QPalette::Window).darker(112));
        if (!surface_.isNull()) p.drawPixmap(0, 0, surface_);
        return;
    }
    p.drawPixmap(0, 0, surface_);
}

// A resize rebuilds the surface around the last page rectangle.
void PageContainer::resizeEvent(QResizeEvent*) { drawShadow(page_); }

// ---------------------------------------------------------------- the window

frmDruck::frmDruck(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmDruck"));
    // The window deletes itself on close, so the pointers handed out by the openers go stale at
    // that point.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Druck-Ausgabe WYSIWYG"));
    setDesignFont(this, 8.25);
    buildControls();
    typeOverDates(this);
    resize(tw(kDesignWidth), tw(kDesignHeight));
    loadSize_ = size();
    // The design size is also the smallest size the window can take.
    setMinimumSize(loadSize_);
    placeControls();
}

frmDruck::~frmDruck()
{
    // Taking the window down moves the focus out of the zoom box, which would
    // report an edit to this half-destroyed window.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

void frmDruck::buildControls()
{
    cmbSize_ = new QComboBox(this);
    cmbSize_->setObjectName(QStringLiteral("cmbSize"));
    cmbSize_->setEditable(true);
    // Typed text is never added to the list of entries.
    cmbSize_->setInsertPolicy(QComboBox::NoInsert);
    // A typed percentage stays as typed ("10" must not become "100%").
    cmbSize_->setCompleter(nullptr);
    // The box is the focus proxy of its edit field: focus and keys reach the box.
    cmbSize_->installEventFilter(this);
    // A list entry redraws at once (the box also reports the end of an edit this way).
    connect(cmbSize_, qOverload<int>(&QComboBox::activated), this, guarded(ctx_, [this] {
                // The entry becomes the restore point for a later invalid entry; the page is
                // redrawn only if the text differs from the one last drawn.
                zoomTextAtFocus_ = cmbSize_->currentText();
                if (zoomTextAtFocus_ != drawnZoomText_) redrawPreview();
            }));

    label2_ = new QLabel(QStringLiteral("DIN A4"), this);
    label2_->setObjectName(QStringLiteral("Label2(0)"));
    cmbOrientation_ = new QComboBox(this);
    cmbOrientation_->setObjectName(QStringLiteral("cmbOrientation"));
    connect(cmbOrientation_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { runCommand(ctx_, [&] { orientationChosen(index); }); });

    label1_ = new QLabel(QStringLiteral("S t a r t d a t u m"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    dtPicker1_ = new QDateEdit(this);
    dtPicker1_->setObjectName(QStringLiteral("DTPicker1"));
    dtPicker1_->setCalendarPopup(true);
    dtPicker1_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    txtAnzahlTage_ = new QLineEdit(QString::number(kInitialDayCount), this);
    txtAnzahlTage_->setObjectName(QStringLiteral("txtAnzahlTage"));
    // The day count is read-only; it changes only through the arrow buttons.
    txtAnzahlTage_->setReadOnly(true);
    txtAnzahlTage_->setAlignment(Qt::AlignCenter);
    upDown1_ = new QWidget(this);
    upDown1_->setObjectName(QStringLiteral("UpDown1"));
    upDownUp_ = new QToolButton(upDown1_);
    upDownUp_->setArrowType(Qt::UpArrow);
    upDownDown_ = new QToolButton(upDown1_);
    upDownDown_->setArrowType(Qt::DownArrow);
    connect(upDownUp_, &QToolButton::clicked, this, guarded(ctx_, [this] { changeDayCount(true); }));
    connect(upDownDown_, &QToolButton::clicked, this, guarded(ctx_, [this] { changeDayCount(false); }));
    btnUnterrichtsAusfall_ = new QPushButton(QString::fromUtf8("Unterrichtsausfälle"), this);
    btnUnterrichtsAusfall_->setObjectName(QStringLiteral("btnUnterrichtsAusfall"));
    connect(btnUnterrichtsAusfall_, &QPushButton::clicked, this, guarded(ctx_, [this] { openCancellationReport(); }));

    static const char* const kTips[] = {"Fenster schließen", "Drucken"};
    for (int i = 0; i < 2; ++i) {
        btnButton_[i] = new QPushButton(this);
        btnButton_[i]->setObjectName(QStringLiteral("btnButton(%1)").arg(i));
        btnButton_[i]->setToolTip(QString::fromUtf8(kTips[i]));
        btnButton_[i]->setIconSize(QSize(24, 24));
        btnButton_[i]->setAutoDefault(false);
    }
    connect(btnButton_[0], &QPushButton::clicked, this, &QWidget::close);
    connect(btnButton_[1], &QPushButton::clicked, this, guarded(ctx_, [this] { printReport(); }));
    // Cancel button: Escape closes the window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Buttons 0 to 3 page through the report; button 4 shows the page label (see
    // syncPagingButtons).
    for (int i = 0; i < 5; ++i) {
        btnJM_[i] = new QPushButton(this);
        btnJM_[i]->setObjectName(QStringLiteral("btnJM(%1)").arg(i));
        btnJM_[i]->setAutoDefault(false);
        btnJM_[i]->hide();
        connect(btnJM_[i], &QPushButton::clicked, this, guarded(ctx_, [this, i] { pagingClicked(PagingRow::JM, i); }));
    }
    for (int i = 0; i < 4; ++i) {
        btnNamen_[i] = new QPushButton(this);
        btnNamen_[i]->setObjectName(QStringLiteral("btnNamen(%1)").arg(i));
        btnNamen_[i]->setAutoDefault(false);
        btnNamen_[i]->hide();
        connect(btnNamen_[i], &QPushButton::clicked, this,
                guarded(ctx_, [this, i] { pagingClicked(PagingRow::Namen, i); }));
    }

    picContainer_ = new PageContainer(this);
    // The picture is a child of the container, so scrollPage moves it inside the container's clip.
    picDruck_ = new PagePicture(picContainer_);
    picDruck_->hide();
    // Mouse releases on the page go to eventFilter.
    picDruck_->installEventFilter(this);
    // Screen readers are told of the register's cells where the page shows them.
    picDruck_->setCellSource([this] {
        std::vector<PageCell> out;
        if (auto* reg = classRegister())
            for (const RegisterCell& c : reg->cells()) {
                // Each edge is rounded on its own and the size is taken from the rounded edges, so
                // two cells that share an edge in twips also share it in pixels.
                const QPoint topLeft(px(c.rect.left()), px(c.rect.top()));
                const QPoint end(px(c.rect.right()), px(c.rect.bottom()));
                out.push_back({QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())), c.name,
                               c.description});
            }
        return out;
    });

    // The scroll bars never keep the focus.
    hScroll1_ = new QScrollBar(Qt::Horizontal, this);
    hScroll1_->setObjectName(QStringLiteral("HScroll1"));
    vScroll1_ = new QScrollBar(Qt::Vertical, this);
    vScroll1_->setObjectName(QStringLiteral("VScroll1"));
    for (QScrollBar* s : {hScroll1_, vScroll1_}) {
        // The values are percentages of the scroll distance that scrollPage computes, not pixels.
        s->setRange(0, 100);
        s->setPageStep(10);
        s->setFocusPolicy(Qt::NoFocus);
        s->hide();
        connect(s, &QScrollBar::valueChanged, this, &frmDruck::scrollPage);
    }

    mnuSchueler_ = new QMenu(this);
    mnuSchueler_->setObjectName(QStringLiteral("mnuSchueler"));
    connect(mnuSchueler_->addAction(QStringLiteral("Nach &oben")), &QAction::triggered, this,
            guarded(ctx_, [this] { movePupilChosen(-1); }));
    connect(mnuSchueler_->addAction(QStringLiteral("Nach &unten")), &QAction::triggered, this,
            guarded(ctx_, [this] { movePupilChosen(1); }));
    mnuPopUp_ = new QMenu(this);
    mnuPopUp_->setObjectName(QStringLiteral("mnuPopUp"));
    connect(mnuPopUp_->addAction(QStringLiteral("Eintrag &neu")), &QAction::triggered, this,
            guarded(ctx_, [this] { eventEntryChosen(calendar::EventDialogMode::New); }));
    connect(mnuPopUp_->addAction(QString::fromUtf8("Eintrag zeigen/ändern")), &QAction::triggered, this,
            guarded(ctx_, [this] { eventEntryChosen(calendar::EventDialogMode::Change); }));
    connect(mnuPopUp_->addAction(QString::fromUtf8("Eintrag löschen")), &QAction::triggered, this,
            guarded(ctx_, [this] { eventEntryChosen(calendar::EventDialogMode::Delete); }));

    // The register controls stay hidden until setUpForType shows them for the class register.
    for (QWidget* w : {static_cast<QWidget*>(label1_), static_cast<QWidget*>(dtPicker1_),
                       static_cast<QWidget*>(txtAnzahlTage_), upDown1_, static_cast<QWidget*>(btnUnterrichtsAusfall_)})
        w->hide();

    // What screen readers call the controls that have no caption of their own.
    cmbSize_->setAccessibleName(QStringLiteral("Ansicht"));
    cmbSize_->setToolTip(QString::fromUtf8("Größe der Seite in Prozent"));
    cmbOrientation_->setAccessibleName(QStringLiteral("Papierausrichtung"));
    cmbOrientation_->setAccessibleDescription(QStringLiteral("DIN A4 hoch oder quer"));
    txtAnzahlTage_->setAccessibleName(QStringLiteral("Anzahl der Tage"));
    upDownUp_->setToolTip(QStringLiteral("Einen Tag mehr"));
    upDownDown_->setToolTip(QStringLiteral("Einen Tag weniger"));
    hScroll1_->setAccessibleName(QStringLiteral("Seite waagerecht verschieben"));
    vScroll1_->setAccessibleName(QStringLiteral("Seite senkrecht verschieben"));
    applyAccessibility(this);
}

void frmDruck::placeControls()
{
    const int w = width();
    const int h = height();
    cmbSize_->setGeometry(8, 22, 104, 24);
    label2_->setGeometry(120, 4, 80, 16);
    cmbOrientation_->setGeometry(120, 22, 70, 24);
    label1_->setGeometry(200, 4, 120, 16);
    dtPicker1_->setGeometry(200, 22, 110, 24);
    txtAnzahlTage_->setGeometry(316, 22, 32, 24);
    upDown1_->setGeometry(348, 22, 16, 24);
    upDownUp_->setGeometry(0, 0, 16, 12);
    upDownDown_->setGeometry(0, 12, 16, 12);
    btnUnterrichtsAusfall_->setGeometry(372, 21, 130, 26);
    // The close button keeps to the right edge; the others follow leftwards at its spacing.
    btnButton_[0]->setGeometry(w - kGap - kToolButton, kGap, kToolButton, kToolButton);
    // With kGap 6 and kToolButton 34 on a window 800 pixels wide, the close button starts at 760
    // and the print button at 722, leaving 4 pixels between them.
    btnButton_[1]->setGeometry(w - kGap - 2 * kToolButton - 4, kGap, kToolButton, kToolButton);
    for (int i = 0; i < 4; ++i)
        btnJM_[i]->setGeometry(kContainerLeft + i * (kPagingButton + 2), 50, kPagingButton, kPagingButton);
    // The fifth button is three buttons wide and carries the page label.
    btnJM_[4]->setGeometry(kContainerLeft + 4 * (kPagingButton + 2), 50, 3 * kPagingButton, kPagingButton);
    for (int i = 0; i < 4; ++i)
        btnNamen_[i]->setGeometry(kGap, kContainerTop + i * (kPagingButton + 2), kPagingButton, kPagingButton);
    // The container takes the rest of the window, minus the scroll bar strips; at 800 × 600 it is
    // 739 × 497.
    const int cw = w - kContainerLeft - kGap - kScrollBar;
    const int ch = h - kContainerTop - kGap - kScrollBar;
    picContainer_->setGeometry(kContainerLeft, kContainerTop, cw, ch);
    hScroll1_->setGeometry(kContainerLeft, kContainerTop + ch, cw, kScrollBar);
    vScroll1_->setGeometry(kContainerLeft + cw, kContainerTop, kScrollBar, ch);
    placeReportTools();
}

void frmDruck::showMe(PrintType type, const ReportSubject& subject)
{
    // Only the type and subject are kept here; the report is built in setUpForType and its data is
    // read on the first show.
    type_ = type;
    subject_ = subject;
    typeSet_ = true;
    setUpForType();
    show();
}

bool frmDruck::showMe(const QString& printType, const ReportSubject& subject)
{
    const auto type = printTypeFromText(printType);
    // An unknown type text leaves the window hidden and returns false.
    if (!type) return false;
    showMe(*type, subject);
    return true;
}

void frmDruck::showMe(std::unique_ptr<Report> report)
{
    // A null report is ignored, and the window stays hidden.
    if (!report) return;
    report_ = std::move(report);
    type_ = report_->type();
    typeSet_ = true;
    setUpForType();
    show();
}

ClassRegister* frmDruck::classRegister() const { return dynamic_cast<ClassRegister*>(report_.get()); }

void frmDruck::setUpForType()
{
    // A report passed in through showMe is kept when its type matches; otherwise makeReport builds
    // one from the subject. report_ may stay null, and every use below checks it.
    if (!report_ || report_->type() != type_) report_ = makeReport(ctx_, type_, subject_);
    const PageFont font = report_ ? report_->pageFont() : PageFont{};
    setDesignFont(picDruck_, font.points, font.bold);
    // The start date, the day count and the cancellation button belong to the class register only.
    const bool reg = type_ == PrintType::Klassenbuch;
    for (QWidget* w : {static_cast<QWidget*>(label1_), static_cast<QWidget*>(dtPicker1_),
                       static_cast<QWidget*>(txtAnzahlTage_), upDown1_, static_cast<QWidget*>(btnUnterrichtsAusfall_)})
        w->setVisible(reg);
    // The cancellation report opens from here once this build has it.
    btnUnterrichtsAusfall_->setEnabled(reportAvailable(PrintType::Unterrichtsausfall));
    syncPagingButtons();
    setUpReportTools();
    applyAccessibility(this);
}

void frmDruck::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Runs once: only the first show after a type was set activates the window. If firstActivation
    // fails, the close is queued so it happens after showEvent returns, and WA_DeleteOnClose then
    // deletes the window.
    if (activated_ || !typeSet_) return;
    // A report whose data cannot be read shows the error; the window goes again.
    if (!runCommand(ctx_, [this] { firstActivation(); }))
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void frmDruck::firstActivation()
{
    // Set before the report loads, so that redrawPreview at the end is not skipped.
    activated_ = true;
    applyToolButtons(this, QString());
    btnButton_[0]->setIcon(toolIcon(ToolPicture::Ende));
    btnButton_[1]->setIcon(toolIcon(ToolPicture::Druck));
    static const ToolPicture kJM[] = {ToolPicture::JM0, ToolPicture::JM1, ToolPicture::JM2, ToolPicture::JM3};
    static const ToolPicture kNamen[] = {ToolPicture::Namen0, ToolPicture::Namen1, ToolPicture::Namen2,
                                         ToolPicture::Namen3};
    for (int i = 0; i < 4; ++i) {
        btnJM_[i]->setIcon(toolIcon(kJM[i]));
        btnNamen_[i]->setIcon(toolIcon(kNamen[i]));
    }
    // The report's design font, set in setUpForType, becomes the base that drawPage scales by the
    // zoom.
    baseFontSize_ = picDruck_->font().pointSizeF();
    baseBold_ = picDruck_->font().bold();
    setWindowTitle(printTypeText(type_));
    // A report whose data cannot be read fails the opening (see showEvent).
    if (report_) report_->load();
    // The picker shows the register's start date as loaded; drawPage reads it back before each
    // draw.
    if (auto* reg = classRegister()) dtPicker1_->setDate(reg->startDate());

    cmbSize_->clear();
    cmbSize_->addItems(zoomList());
    // The preview starts at page width, which is also the first restore point for the zoom box.
    cmbSize_->setCurrentText(QString::fromUtf8(kZoomPageWidth));
    zoomTextAtFocus_ = cmbSize_->currentText();
    cmbOrientation_->clear();
    cmbOrientation_->addItems({QStringLiteral("Hoch"), QStringLiteral("Quer")});
    cmbOrientation_->setCurrentIndex(0);
    setPrinterOrientation(ctx_, kPortrait);
    redrawPreview();
}

bool frmDruck::fittedZoom() const
{
    const QString t = cmbSize_->currentText();
    return t == QLatin1String(kZoomPageWidth) || t == QLatin1String(kZoomWholePage);
}

void frmDruck::redrawPreview()
{
    if (!activated_) return;
    // The shared printer follows this window's paper orientation.
    setPrinterOrientation(ctx_, cmbOrientation_->currentIndex() == 1 ? kLandscape : kPortrait);
    const PageSize page = printerPageSize(ctx_);
    // The container size in twips, the unit zoomFromText compares with the page.
    const QSizeF container(picContainer_->width() * DrawTarget::kPixel, picContainer_->height() * DrawTarget::kPixel);
    drawnZoomText_ = cmbSize_->currentText();
    const double zoom = zoomFromText(drawnZoomText_, container, page);
    applyPageGeometry(geometry_, page, zoom);
    // At least one pixel each way, so a tiny zoom never gives an empty widget.
    picDruck_->resize(std::max(1, px(geometry_.pageWidth)), std::max(1, px(geometry_.pageHeight)));
    picDruck_->show();
    hScroll1_->show();
    vScroll1_->show();
    drawPage();
    // The blockers keep setValue from calling scrollPage twice; it is called once below, with both
    // bars at 0.
    const QSignalBlocker bh(hScroll1_);
    const QSignalBlocker bv(vScroll1_);
    hScroll1_->setValue(0);
    vScroll1_->setValue(0);
    scrollPage();
}

// Draws again at the current zoom and scroll position, for changes of content only.
void frmDruck::redrawPage()
{
    if (!activated_) return;
    drawPage();
}

void frmDruck::drawPage()
{
    // The register always takes the picker's date before drawing, so an edited date appears on the
    // next draw.
    if (auto* reg = classRegister()) reg->setStartDate(dtPicker1_->date());
    QPixmap page(picDruck_->size());
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // The scale 1 / kPixel turns the report's twips into the pixmap's pixels.
        DrawTarget target(painter, 1.0 / DrawTarget::kPixel);
        target.setFontName(picDruck_->font().family());
        target.setFontSize(baseFontSize_ * geometry_.zoom);
        // Below 100%, text is drawn in normal weight; the line width scales with the zoom, from
        // 1.7 at zoom 1.
        target.setBold(geometry_.zoom >= 1.0);
        target.setLineWidth(1.7 * geometry_.zoom);
        // What the page cannot read is shown; the page keeps what was drawn.
        runCommand(ctx_, [&] {
            if (report_) report_->draw(target, geometry_);
        });
    }
    // The pixmap is set even after a failed draw, so whatever was drawn stays visible.
    picDruck_->setPage(page);
    ++pageDraws_;
    syncDayLabels();
    syncPagingButtons();
}

void frmDruck::syncPagingButtons()
{
    // The buttons show pictures only; their tool tips say what they do in this report.
    for (PagingRow row : {PagingRow::JM, PagingRow::Namen}) {
        // Rows the report does not use are hidden; for shown rows, the enabled state, tip and
        // accessible name come from the report each time.
        const bool shown = report_ && report_->showsPagingRow(row);
        QPushButton* const* buttons = row == PagingRow::JM ? btnJM_ : btnNamen_;
        // Only the first four buttons page through the report; button 4 is the label, handled
        // below.
        for (int i = 0; i < 4; ++i) {
            buttons[i]->setVisible(shown);
            if (!shown) continue;
            buttons[i]->setEnabled(report_->pagingEnabled(row, i));
            const QString tip = report_->pagingTip(row, i);
            buttons[i]->setToolTip(tip);
            buttons[i]->setAccessibleName(tip);
        }
    }
    const QString label = report_ ? report_->pageLabel() : QString();
    btnJM_[4]->setVisible(!label.isEmpty());
    btnJM_[4]->setText(label);
    btnJM_[4]->setToolTip(QStringLiteral("Seite"));
    // Without the row's buttons the label starts where they would.
    const QRect at = btnJM_[4]->geometry();
    const bool row = report_ && report_->showsPagingRow(PagingRow::JM);
    // With the row shown, the label sits after the four buttons and is three buttons wide; without
    // it, the label sits at the container's left and is 130 pixels wide.
    btnJM_[4]->setGeometry(row ? kContainerLeft + 4 * (kPagingButton + 2) : picContainer_->x(), at.y(),
                           row ? 3 * kPagingButton : 130, at.height());
}

QPixmap frmDruck::pageBitmap() const { return picDruck_->page(); }

void frmDruck::scrollPage()
{
    // All four sizes are in twips, the unit in which the page is positioned.
    const double pw = picDruck_->width() * DrawTarget::kPixel;
    const double ph = picDruck_->height() * DrawTarget::kPixel;
    const double cw = picContainer_->width() * DrawTarget::kPixel;
    const double ch = picContainer_->height() * DrawTarget::kPixel;
    // At value 0 the page sits 100 twips in; at 100 its right edge sits 400 twips inside the
    // container. For example, a page of 12000, a container of 9000 and a value of 50 give 100 − 50
    // × 3500 / 100 = −1650.
    const double left = 100 - hScroll1_->value() * (pw + 500 - cw) / 100.0;
    const double top = 100 - vScroll1_->value() * (ph + 500 - ch) / 100.0;
    picDruck_->move(px(left), px(top));
    drawShadow();
}

void frmDruck::drawShadow()
{
    picContainer_->drawShadow(picDruck_->isVisible() ? picDruck_->geometry() : QRect());
}

void frmDruck::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Nothing is placed while the window is minimized.
    if (isMinimized()) return;
    placeControls();
    runCommand(ctx_, [this] {
        // Fitted zooms depend on the container size and need a full redraw; a fixed zoom only
        // repositions the page.
        if (activated_ && fittedZoom())
            redrawPreview();
        else if (activated_)
            scrollPage();
    });
}

void frmDruck::keyPressEvent(QKeyEvent* e)
{
    // F1 only while the window itself holds the focus; the help keyword is empty.
    if (e->key() == Qt::Key_F1 && (!focusWidget() || focusWidget() == this)) {
        ctx_.platform.showHelp(HelpCommand::Keyword, QString());
        return;
    }
    QWidget::keyPressEvent(e);
}

bool frmDruck::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == cmbSize_) {
        // Only moving between the controls counts: a message box taking the window's
        // focus, or the box opening its own list, neither enters nor leaves the box.
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        }
        // Entering the box stores the text to restore if the new entry is refused.
        if (e->type() == QEvent::FocusIn) zoomTextAtFocus_ = cmbSize_->currentText();
        if (e->type() == QEvent::FocusOut) runCommand(ctx_, [this] { zoomLostFocus(); });
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // Return and Enter check the entry as leaving the box would, make it the new restore
            // point, and are consumed before the box sees them.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                runCommand(ctx_, [this] { zoomLostFocus(); });
                zoomTextAtFocus_ = cmbSize_->currentText();
                return true;
            }
        }
        return false;
    }
    if (watched == picDruck_ && e->type() == QEvent::MouseButtonRelease) {
        runCommand(ctx_, [&] { pageMouseReleased(static_cast<QMouseEvent*>(e)); });
        // Consumed, so the page widget gets no release of its own.
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        // Only labels in dayLabels_ count; other labels fall through to the default filter.
        if (auto* label = qobject_cast<QLabel*>(watched);
            label && std::find(dayLabels_.begin(), dayLabels_.end(), label) != dayLabels_.end()) {
            runCommand(ctx_, [&] { dayLabelReleased(label, static_cast<QMouseEvent*>(e)); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmDruck::zoomLostFocus()
{
    const QString text = cmbSize_->currentText();
    // checkZoomEntry reports whether the text is accepted and gives the text to keep.
    const ZoomEntry entry = checkZoomEntry(text);
    if (!entry.accepted) {
        ctx_.platform.message(QString::fromUtf8(kMsgZoomRange));
        // Signals are blocked, so restoring the text triggers nothing.
        const QSignalBlocker quiet(cmbSize_);
        cmbSize_->setCurrentText(zoomTextAtFocus_);
        return;
    }
    if (entry.text != text) {
        const QSignalBlocker quiet(cmbSize_);
        // The accepted text replaces the typed one in the box.
        cmbSize_->setCurrentText(entry.text);
    }
    // Redraws only when the kept text differs from the one last drawn.
    if (entry.text != drawnZoomText_) redrawPreview();
}

void frmDruck::orientationChosen(int index)
{
    if (!activated_) return;
    // The box index is passed plus one, as printReport does; redrawPreview then sets the
    // orientation again from the box.
    setPrinterOrientation(ctx_, index + 1);
    redrawPreview();
}

void frmDruck::pagingClicked(PagingRow row, int index)
{
    if (!report_) return;
    // The picker's date goes to the register first, so paging starts from what the user sees.
    if (auto* reg = classRegister()) reg->setStartDate(dtPicker1_->date());
    // A false result means the page did not change, so nothing is redrawn; otherwise the picker
    // takes the register's new start date.
    if (!report_->page(row, index)) return;
    if (auto* reg = classRegister()) dtPicker1_->setDate(reg->startDate());
    redrawPreview();
}

void frmDruck::printReport()
{
    if (report_) report_->prepareForPrint();
    // Set-up: follow the default printer, the printer dialog, this window's paper orientation.
    setPrinterTrackDefault(ctx_, true);
    auto& programPrinter = ctx_.service<ProgramPrinter>();
    QPrinter* printer = programPrinter.printer();
    // Without a printer, nothing prints and no message is shown.
    if (!printer) return;
    // A PDF file is proposed on the stick, named after the report and the day.
    const QString proposal = proposedPrintFile(ctx_, printTypeText(type_));
    printer->setDocName(QFileInfo(proposal).completeBaseName());
    proposePrintFile(*printer, proposal);
    // The dialog starts from the printer's present orientation; the window's choice wins afterwards.
    const bool accepted = ctx_.platform.askPrinter(*printer);
    // Runs whether or not the dialog was accepted.
    dropUnusedProposal(*printer, proposal);
    if (!accepted) {
        // Cancelling draws the screen page again before returning.
        redrawPage();
        return;
    }
    // The dialog may have changed the orientation; the box's choice overrides it for printing.
    setPrinterOrientation(ctx_, cmbOrientation_->currentIndex() + 1);

    QPainter painter;
    if (!painter.begin(printer)) {
        showPrinterError(ctx_.platform, 482, QString::fromUtf8("Der Drucker kann nicht angesprochen werden."));
        redrawPage();
        return;
    }
    std::exception_ptr failure;
    {
        // Printer pixels per twip: 1440 twips make an inch, so 600 dpi gives 600 / 1440 ≈ 0.42.
        DrawTarget target(painter, printer->logicalDpiX() / 1440.0, printer);
        target.setFontName(picDruck_->font().family());
        // Printing uses zoom 1 throughout: the base font size unscaled, bold text, line width 1.7,
        // and a fresh geometry from the page size after the orientation is set.
        target.setFontSize(baseFontSize_);
        target.setBold(true);
        target.setLineWidth(1.7);
        PageGeometry g;
        applyPageGeometry(g, printerPageSize(ctx_), 1.0);
        // Every page of a report that continues; the others are one page.
        try {
            printAllPages(target, g);
        } catch (...) {
            // The failure is kept so that DrawTarget goes out of scope and the painter ends before
            // it is rethrown.
            failure = std::current_exception();
        }
    }
    if (failure) {
        // The document is closed and the screen page drawn again before the
        // command's guard shows what failed.
        painter.end();
        redrawPage();
        std::rethrow_exception(failure);
    }
    // end reports whether the document could be finished.
    if (!painter.end()) {
        showPrinterError(ctx_.platform, 482, QString::fromUtf8("Das Dokument konnte nicht abgeschlossen werden."));
        redrawPage();
        return;
    }
    ctx_.platform.message(QStringLiteral("Druckvorgang wurde gestartet..."));
    // The screen shows what the state now is (the register from its first pupil).
    redrawPage();
}

void frmDruck::printAllPages(DrawTarget& target, PageGeometry& geometry)
{
    // Without a report nothing is drawn, yet printReport still ends the document and reports the
    // print as started.
    if (report_) print::ReportDocument::drawAllPages(target, *report_, geometry);
}

}  // namespace quorvan::print
