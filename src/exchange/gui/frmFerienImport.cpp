/*
 * Lets the teacher take holiday periods from an iCalendar file and store them as general free
 * days. The constructor parses the file content once for each of the four offered school years and
 * keeps the periods per year in periods_. Choosing a year calls showYear, which asks
 * SchoolHolidayImport for candidates and fills the list, keeping candidates_ in the same order as
 * the list items. Checking or unchecking an item only recounts through updateSummary. The import
 * button passes the checked candidates' periods to SchoolHolidayImport, reports what was stored
 * and closes the dialog with accept.
 */
#include "exchange/gui/frmFerienImport.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/gui/Gui.h"
#include "exchange/ICalendarReader.h"
#include "exchange/SchoolYear.h"
#include "core/gui/CommandGuard.h"
#include "exchange/gui/PathLabel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvan::exchange {

namespace {

// Writes a date as two-digit day, two-digit month and four-digit year, separated by dots.
QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// The years offered: the current school year, the one before and the two after it.
std::vector<int> offeredYears(int current) { return {current - 1, current, current + 1, current + 2}; }

}  // namespace

frmFerienImport::frmFerienImport(AppContext& ctx, const QString& path, const QByteArray& content, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      ctx_(ctx)
{
    setObjectName(QStringLiteral("frmFerienImport"));
    setWindowTitle(QString::fromUtf8(kTitle));
    applyToolButtons(this, QString());  // the program's icon
    setDesignFont(this, 8.25);

    const int current = SchoolYear::of(ctx_.today());
    const QString fileName = QFileInfo(path).fileName();
    for (int year : offeredYears(current)) {
        // Each year gets its own reader bounded by that school year's first and last day, so the
        // same content yields a separate period list per year.
        const auto read = ICalendarReader(SchoolYear::firstDay(year), SchoolYear::lastDay(year))
                              .readText(content, fileName);
        // A failed read gives that year an empty list instead of stopping the dialog; the year
        // then simply shows no events.
        periods_[year] = read.ok() ? read.periods : std::vector<CalendarPeriod>{};
    }
    int shown = current;
    // The years are tried in this order and the first with events wins; if all are empty, the
    // current year stays. With events only in the previous and the next year, the next year is
    // shown because it is tried second.
    for (int year : {current, current + 1, current - 1, current + 2}) {
        if (!periods_[year].empty()) {
            shown = year;
            break;
        }
    }

    lblFile_ = new PathLabel(this);
    lblFile_->setObjectName(QStringLiteral("lblFile"));
    lblFile_->setAccessibleName(QStringLiteral("Datei"));
    lblFile_->setPath(path);

    cmbSchuljahr_ = new QComboBox(this);
    cmbSchuljahr_->setObjectName(QStringLiteral("cmbSchuljahr"));
    cmbSchuljahr_->setAccessibleName(QStringLiteral("Schuljahr"));
    for (int year : offeredYears(current)) cmbSchuljahr_->addItem(SchoolYear::name(year), year);
    // This runs before the signals are connected, so it does not call showYear; the list is first
    // filled by the call at the end of the constructor.
    cmbSchuljahr_->setCurrentIndex(cmbSchuljahr_->findData(shown));

    lstTermine_ = new QTreeWidget(this);
    lstTermine_->setObjectName(QStringLiteral("lstTermine"));
    lstTermine_->setAccessibleName(QStringLiteral("Termine der Datei"));
    lstTermine_->setRootIsDecorated(false);
    lstTermine_->setUniformRowHeights(true);
    lstTermine_->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Erster Tag"),
                                  QStringLiteral("Letzter Tag"), QStringLiteral("Hinweis")});
    lstTermine_->header()->setStretchLastSection(true);
    // The name column takes the spare width, the two date columns fit their text, and the note
    // column starts 190 pixels wide and can be resized by hand.
    lstTermine_->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    lstTermine_->header()->setSectionResizeMode(FirstColumn, QHeaderView::ResizeToContents);
    lstTermine_->header()->setSectionResizeMode(LastColumn, QHeaderView::ResizeToContents);
    lstTermine_->header()->setSectionResizeMode(NoteColumn, QHeaderView::Interactive);
    lstTermine_->header()->setStretchLastSection(false);
    lstTermine_->header()->resizeSection(NoteColumn, 190);

    lblSumme_ = new QLabel(this);
    lblSumme_->setObjectName(QStringLiteral("lblSumme"));

    auto* buttons = new QDialogButtonBox(this);
    btnImport_ = buttons->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::AcceptRole);
    btnImport_->setObjectName(QStringLiteral("btnImport"));
    btnAbbrechen_ = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    btnAbbrechen_->setObjectName(QStringLiteral("btnAbbrechen"));

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    auto* fileLabel = new QLabel(QStringLiteral("Datei"), this);
    auto* yearLabel = new QLabel(QStringLiteral("Schuljahr"), this);
    yearLabel->setBuddy(cmbSchuljahr_);
    top->addWidget(fileLabel, 0, 0);
    top->addWidget(lblFile_, 0, 1, 1, 2);
    top->addWidget(yearLabel, 1, 0);
    top->addWidget(cmbSchuljahr_, 1, 1);
    top->setColumnStretch(2, 1);

    auto* hint = new QLabel(QStringLiteral("Die angehakten Termine werden allgemein freie Tage für alle Klassen. "
                                           "Termine, die sich mit eingetragenen freien Tagen überschneiden, sind "
                                           "zunächst nicht angehakt; schon genau so eingetragene sind ausgegraut."),
                            this);
    hint->setWordWrap(true);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->addLayout(top);
    main->addWidget(hint);
    main->addWidget(lstTermine_, 1);
    main->addWidget(lblSumme_);
    main->addWidget(buttons);
    resize(tw(9000), tw(6600));

    // A year change refills the list inside runCommand; itemChanged only recounts, so each check
    // or uncheck updates the summary and the import button.
    connect(cmbSchuljahr_, &QComboBox::currentIndexChanged, this,
            [this] { runCommand(ctx_, [this] { showYear(); }); });
    connect(lstTermine_, &QTreeWidget::itemChanged, this, [this] { updateSummary(); });
    connect(btnImport_, &QPushButton::clicked, this, [this] { runCommand(ctx_, [this] { importChecked(); }); });
    connect(btnAbbrechen_, &QPushButton::clicked, this, &QDialog::reject);

    // The first fill runs here, once every widget and connection exists.
    runCommand(ctx_, [this] { showYear(); });
}

// The year is read from the item data, not from the displayed name.
int frmFerienImport::schoolYear() const { return cmbSchuljahr_->currentData().toInt(); }

void frmFerienImport::setSchoolYear(int year)
{
    // A year that is not offered gives -1 and is ignored; an offered year that differs from the
    // current one refills the list through the connected slot.
    const int index = cmbSchuljahr_->findData(year);
    if (index >= 0) cmbSchuljahr_->setCurrentIndex(index);
}

void frmFerienImport::keyPressEvent(QKeyEvent* e)
{
    // F1 opens the help for this dialog's keyword and is consumed; every other key goes to
    // QDialog, so Escape still cancels.
    if (e->key() == Qt::Key_F1) {
        ctx_.platform.showHelp(HelpCommand::Keyword, QString::fromUtf8(kHelpKeyword));
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmFerienImport::showYear()
{
    // Blocking the list's signals keeps clear and setCheckState from firing itemChanged once per
    // item; updateSummary runs once at the end instead.
    const QSignalBlocker block(lstTermine_);
    lstTermine_->clear();
    candidates_.clear();
    // A year missing from periods_ leaves candidates_ empty and the list blank.
    const auto it = periods_.find(schoolYear());
    if (it != periods_.end()) candidates_ = SchoolHolidayImport(ctx_).candidates(it->second);
    const QColor noteColour(170, 85, 0);
    for (const HolidayCandidate& c : candidates_) {
        auto* item = new QTreeWidgetItem(lstTermine_);
        item->setText(NameColumn, c.period.name);
        item->setText(FirstColumn, dayText(c.period.first));
        item->setText(LastColumn, dayText(c.period.last));
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
        // Already stored takes priority over an overlap; such an item loses ItemIsEnabled, so it
        // stays unchecked and cannot be checked.
        if (c.alreadyStored) {
            item->setText(NoteColumn, QStringLiteral("bereits eingetragen"));
            flags &= ~Qt::ItemIsEnabled;
            item->setCheckState(NameColumn, Qt::Unchecked);
        } else if (c.overlapsFreeDays) {
            item->setText(NoteColumn, QStringLiteral("überschneidet freie Tage"));
            item->setForeground(NoteColumn, noteColour);
            item->setCheckState(NameColumn, Qt::Unchecked);
        } else {
            item->setCheckState(NameColumn, Qt::Checked);
        }
        item->setFlags(flags);
    }
    updateSummary();
}

void frmFerienImport::updateSummary()
{
    // Disabled items are unchecked, so they never count. Five events of which two are already
    // stored and one overlaps give "5 Termine im Schuljahr …, davon 2 angehakt."
    int checked = 0;
    for (int i = 0; i < lstTermine_->topLevelItemCount(); ++i)
        if (lstTermine_->topLevelItem(i)->checkState(NameColumn) == Qt::Checked) ++checked;
    const int count = lstTermine_->topLevelItemCount();
    const QString year = SchoolYear::name(schoolYear());
    if (count == 0)
        lblSumme_->setText(QStringLiteral("Die Datei enthält keine Termine im Schuljahr ") + year + QLatin1Char('.'));
    else
        lblSumme_->setText(QString::number(count) + (count == 1 ? QStringLiteral(" Termin") : QStringLiteral(" Termine")) +
                           QStringLiteral(" im Schuljahr ") + year + QStringLiteral(", davon ") +
                           QString::number(checked) + QStringLiteral(" angehakt."));
    // Importing is possible only while at least one event is checked.
    btnImport_->setEnabled(checked > 0);
}

void frmFerienImport::importChecked()
{
    std::vector<CalendarPeriod> chosen;
    // List items and candidates_ were built together in showYear, so item i belongs to candidate
    // i; the loop stops at the shorter of the two.
    for (int i = 0; i < lstTermine_->topLevelItemCount() && i < int(candidates_.size()); ++i)
        if (lstTermine_->topLevelItem(i)->checkState(NameColumn) == Qt::Checked)
            chosen.push_back(candidates_[size_t(i)].period);
    // With nothing checked, nothing is imported and the dialog stays open.
    if (chosen.empty()) return;
    // Kept in result_ so result() reports it after the dialog has closed.
    result_ = SchoolHolidayImport(ctx_).importPeriods(chosen);
    QString text = QStringLiteral("Es wurden ") + QString::number(result_.added) +
                   (result_.added == 1 ? QStringLiteral(" Termin") : QStringLiteral(" Termine")) +
                   QStringLiteral(" als allgemein freie Tage eingetragen.");
    // The second line appears only when the import found periods already stored.
    if (result_.alreadyStored > 0)
        text += QStringLiteral("\r\n") + QString::number(result_.alreadyStored) +
                (result_.alreadyStored == 1 ? QStringLiteral(" Termin war") : QStringLiteral(" Termine waren")) +
                QStringLiteral(" bereits eingetragen.");
    ctx_.platform.message(text, MsgButtons::Ok, MsgIcon::Information, QString::fromUtf8(kTitle));
    // The dialog closes after the message.
    accept();
}

}  // namespace quorvan::exchange
