/*
 * Lets the teacher write a school year's general free days, one class's cancelled lessons and the
 * public holidays into an iCalendar file. choice() reads the controls into an
 * ICalendarExportChoice; every change of a control calls updateSummary, which counts the entries
 * ICalendarExport gives for that choice and enables export only when something is chosen.
 * exportFile asks for a path, writes the file for the same choice, records the path in written_
 * and closes the dialog with accept.
 */
#include "exchange/gui/frmKalenderExport.h"

#include "calendar/Holidays.h"
#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/gui/Gui.h"
#include "exchange/SchoolYear.h"
#include "core/gui/CommandGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvan::exchange {

namespace {

// Description and patterns separated by "|", in the form askSaveFile takes.
const QString kFileFilter = QStringLiteral("iCalendar-Dateien (*.ics)|*.ics;*.ICS");

}  // namespace

frmKalenderExport::frmKalenderExport(AppContext& ctx, int classId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmKalenderExport"));
    setWindowTitle(QString::fromUtf8(kTitle));
    applyToolButtons(this, QString());  // the program's icon
    setDesignFont(this, 8.25);

    const int current = SchoolYear::of(ctx_.today());
    cmbSchuljahr_ = new QComboBox(this);
    cmbSchuljahr_->setObjectName(QStringLiteral("cmbSchuljahr"));
    cmbSchuljahr_->setAccessibleName(QStringLiteral("Schuljahr"));
    // Four years from the one before the current to two after it; index 1 is the current year.
    for (int year = current - 1; year <= current + 2; ++year) cmbSchuljahr_->addItem(SchoolYear::name(year), year);
    cmbSchuljahr_->setCurrentIndex(1);

    chkFreieTage_ = new QCheckBox(QStringLiteral("Allgemein freie Tage (alle Klassen)"), this);
    chkFreieTage_->setObjectName(QStringLiteral("chkFreieTage"));
    chkFreieTage_->setChecked(true);

    cmbKlasse_ = new QComboBox(this);
    cmbKlasse_->setObjectName(QStringLiteral("cmbKlasse"));
    cmbKlasse_->setAccessibleName(QStringLiteral("Unterrichtsausfall der Klasse"));
    cmbKlasse_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbKlasse_->setMinimumContentsLength(20);
    // Entry 0 carries id 0, which choice() passes on as no class.
    cmbKlasse_->addItem(QStringLiteral(" Keine Klasse"), 0);
    // Each class entry carries its id as item data, read inside runCommand.
    runCommand(ctx_, [&] {
        for (const NameEntry& e : readNameList(ctx_.db, ctx_.scrambler, Tables::Klasse, QString()))
            cmbKlasse_->addItem(e.caption, e.id);
    });
    // A classId not in the list gives -1 from findData, which is clamped to 0 and so preselects no
    // class.
    cmbKlasse_->setCurrentIndex(std::max(0, cmbKlasse_->findData(classId)));

    // The public holidays are those of the state chosen in the settings.
    QString state;
    runCommand(ctx_, [&] {
        calendar::Holidays& holidays = ctx_.service<calendar::Holidays>();
        // The state's name is looked up only for a positive state id; otherwise the check box is
        // labelled without a state.
        holidays.prepareHolidayYear(current);
        if (holidays.selectedStateId() > 0)
            state = lookupName(ctx_.db, ctx_.scrambler, Tables::Bundesland, holidays.selectedStateId());
    });
    // Public holidays start unchecked, whereas general free days start checked.
    chkFeiertage_ = new QCheckBox(state.isEmpty() ? QStringLiteral("Gesetzliche Feiertage")
                                                  : QStringLiteral("Gesetzliche Feiertage (") + state + QLatin1Char(')'),
                                  this);
    chkFeiertage_->setObjectName(QStringLiteral("chkFeiertage"));

    lblSumme_ = new QLabel(this);
    lblSumme_->setObjectName(QStringLiteral("lblSumme"));

    auto* buttons = new QDialogButtonBox(this);
    btnExport_ = buttons->addButton(QStringLiteral("Exportieren…"), QDialogButtonBox::AcceptRole);
    btnExport_->setObjectName(QStringLiteral("btnExport"));
    btnAbbrechen_ = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    btnAbbrechen_->setObjectName(QStringLiteral("btnAbbrechen"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    auto* yearLabel = new QLabel(QStringLiteral("Schuljahr"), this);
    yearLabel->setBuddy(cmbSchuljahr_);
    auto* classLabel = new QLabel(QStringLiteral("Unterrichtsausfall der Klasse"), this);
    classLabel->setBuddy(cmbKlasse_);
    grid->addWidget(yearLabel, 0, 0);
    grid->addWidget(cmbSchuljahr_, 0, 1, Qt::AlignLeft);
    grid->addWidget(chkFreieTage_, 1, 0, 1, 2);
    grid->addWidget(classLabel, 2, 0);
    grid->addWidget(cmbKlasse_, 2, 1);
    grid->addWidget(chkFeiertage_, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 10);
    main->setSpacing(10);
    main->addLayout(grid);
    main->addWidget(lblSumme_);
    main->addStretch();
    main->addWidget(buttons);
    resize(tw(6600), tw(3600));
    // The window can grow at most 40 pixels taller than its size hint.
    setMaximumHeight(sizeHint().height() + 40);

    // These connections come after all controls are set up, so setCurrentIndex and setChecked
    // above call no summary before lblSumme_ and btnExport_ exist; the first summary comes from
    // the explicit call below.
    connect(cmbSchuljahr_, &QComboBox::currentIndexChanged, this, &frmKalenderExport::updateSummary);
    connect(cmbKlasse_, &QComboBox::currentIndexChanged, this, &frmKalenderExport::updateSummary);
    connect(chkFreieTage_, &QCheckBox::toggled, this, &frmKalenderExport::updateSummary);
    connect(chkFeiertage_, &QCheckBox::toggled, this, &frmKalenderExport::updateSummary);
    connect(btnExport_, &QPushButton::clicked, this, [this] { runCommand(ctx_, [this] { exportFile(); }); });
    connect(btnAbbrechen_, &QPushButton::clicked, this, &QDialog::reject);
    updateSummary();
}

ICalendarExportChoice frmKalenderExport::choice() const
{
    ICalendarExportChoice c;
    c.schoolYear = cmbSchuljahr_->currentData().toInt();
    c.generalFreeDays = chkFreieTage_->isChecked();
    c.classId = cmbKlasse_->currentData().toInt();
    c.publicHolidays = chkFeiertage_->isChecked();
    return c;
}

void frmKalenderExport::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, QString::fromUtf8(kHelpKeyword));
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmKalenderExport::updateSummary()
{
    const ICalendarExportChoice c = choice();
    // With all three sources off, the export button is disabled and nothing is counted.
    if (!c.generalFreeDays && c.classId == 0 && !c.publicHolidays) {
        lblSumme_->setText(QStringLiteral("Nichts gewählt."));
        btnExport_->setEnabled(false);
        return;
    }
    btnExport_->setEnabled(true);
    runCommand(ctx_, [&] {
        // Counted by entries(c), as exportFile does, so the summary matches the number the export
        // reports.
        const auto n = ICalendarExport(ctx_).entries(c).size();
        lblSumme_->setText(QString::number(n) + (n == 1 ? QStringLiteral(" Termin") : QStringLiteral(" Termine")) +
                           QStringLiteral(" im Schuljahr ") + SchoolYear::name(c.schoolYear) + QLatin1Char('.'));
    });
}

void frmKalenderExport::exportFile()
{
    const ICalendarExportChoice c = choice();
    // Any "/" in the school year's name becomes "-", so the proposal stays one file name inside
    // appDir instead of pointing into a subfolder.
    const QString proposed = ctx_.appDir() + QStringLiteral("/Kalender ") +
                             SchoolYear::name(c.schoolYear).replace(QLatin1Char('/'), QLatin1Char('-')) +
                             QStringLiteral(".ics");
    QString path = ctx_.platform.askSaveFile(QString::fromUtf8(kTitle), proposed, kFileFilter);
    if (path.isEmpty()) return;
    // ".ics" is added only when the path has no suffix: "Ferien" becomes "Ferien.ics", while
    // "Ferien.txt" stays as it is.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".ics");
    ICalendarExport exporter(ctx_);
    // The count is taken before writing, for the same choice that is written.
    const auto n = exporter.entries(c).size();
    // An empty string means success; otherwise the error is shown and the dialog stays open.
    const QString error = exporter.writeFile(path, c);
    if (!error.isEmpty()) {
        ctx_.platform.message(error, MsgButtons::Ok, MsgIcon::Critical, QString::fromUtf8(kTitle));
        return;
    }
    // written_ is set only after a successful write.
    written_ = path;
    ctx_.platform.message(QStringLiteral("Es wurden ") + QString::number(n) +
                              (n == 1 ? QStringLiteral(" Termin") : QStringLiteral(" Termine")) +
                              QStringLiteral(" in die Datei \"") + QFileInfo(path).fileName() +
                              QStringLiteral("\" geschrieben."),
                          MsgButtons::Ok, MsgIcon::Information, QString::fromUtf8(kTitle));
    accept();
}

}  // namespace quorvan::exchange
