/*
 * Ties the letter pieces to the application context: it checks the template and the letter folder,
 * loads the template, fills each placeholder through resolveMarker from the current record, and
 * writes the result under a time-stamped name. makeLetter stops at the first failing step and
 * reports it in a LetterOutcome, so the window code only has to show the message or open the path.
 * The ID-based overloads and the mail helpers each run their own query by ID.
 */
#include "masterdata/letters/LetterMaker.h"

#include "core/AppContext.h"
#include "core/DataAccess.h"
#include "core/Recordset.h"
#include "masterdata/letters/LetterFiles.h"
#include "masterdata/letters/LetterTemplate.h"
#include "masterdata/letters/MailLink.h"

#include <QDir>
#include <QFile>

namespace quorvan::letters {

namespace {

const QString kTitle = QStringLiteral("Brief");

// Every kind other than Pupil maps to the firm table.
QString tableOf(LetterKind kind) { return kind == LetterKind::Pupil ? Tables::Schueler : Tables::Betrieb; }

}  // namespace

LetterMaker::LetterMaker(AppContext& ctx) : ctx_(ctx) {}

QString LetterMaker::standardTemplate() const { return standardTemplatePath(ctx_.appDir()); }

std::vector<TemplateMenuEntry> LetterMaker::templateMenu() const
{
    return templateMenuEntries(ctx_.folder(QStringLiteral("Vorlagen")));
}

LetterMessage LetterMaker::templateMissingMessage() const
{
    return {QStringLiteral("Die Briefvorlage 'Brief.DOC' befindet sich nicht im Pfad: \r\n") +
                QDir::toNativeSeparators(ctx_.appDir()),
            MsgIcon::Information, QString()};
}

std::optional<LetterMessage> LetterMaker::checkLetterTemplate(const QString& templatePath) const
{
    // Template first: a missing template is reported before the letter folder is made.
    if (!templateReadable(templatePath)) return templateMissingMessage();
    return letterFolderProblem();
}

bool LetterMaker::templateReadable(const QString& templatePath)
{
    QFile file(templatePath);
    return file.open(QIODevice::ReadOnly);
}

std::optional<LetterMessage> LetterMaker::letterFolderProblem() const
{
    QString error;
    if (!ensureFolder(ctx_.folder(QStringLiteral("Briefe")), &error)) return LetterMessage{error, MsgIcon::Critical, kTitle};
    return std::nullopt;
}

LetterOutcome LetterMaker::makeLetter(const Recordset& record, LetterKind kind, const QString& templatePath) const
{
    LetterOutcome out;
    // An empty record set, or one not on a row, returns the default outcome, NoRecord, with no
    // message.
    if (record.empty() || record.eof() || record.bof()) return out;
    if (!templateReadable(templatePath)) {
        out.status = LetterOutcome::Status::TemplateMissing;
        out.message = templateMissingMessage();
        return out;
    }
    // The folder is checked again here, so makeLetter does not depend on checkLetterTemplate
    // having run first.
    if (auto m = letterFolderProblem()) {
        out.status = LetterOutcome::Status::Failed;
        out.path = ctx_.folder(QStringLiteral("Briefe"));
        out.message = m;
        return out;
    }
    QString error;
    // A default Markers set is used, and the template is read anew for every letter.
    const auto tpl = LetterTemplate::load(templatePath, Markers{}, &error);
    if (!tpl) {
        out.status = LetterOutcome::Status::Failed;
        out.path = templatePath;
        out.message = LetterMessage{error, MsgIcon::Critical, kTitle};
        return out;
    }
    // Today's date is taken once, so every placeholder of one letter sees the same day.
    const QDate today = ctx_.platform.currentDate();
    const QString kindCode = kind == LetterKind::Pupil ? QStringLiteral("S") : QStringLiteral("B");
    const auto content = tpl->render(
        [&](int, const QString& name) -> std::optional<QString> {
            return resolveMarker(ctx_.db, ctx_.scrambler, today, record, kindCode, name);
        },
        &error);
    if (!content) {
        out.status = LetterOutcome::Status::Failed;
        out.path = templatePath;
        out.message = LetterMessage{error, MsgIcon::Critical, kTitle};
        return out;
    }

    QString addressee = kind == LetterKind::Pupil
                            ? ctx_.scrambler.fieldText(record, QStringLiteral("Vorname")) + QLatin1Char(' ') +
                                  ctx_.scrambler.fieldText(record, QStringLiteral("Name"))
                            : ctx_.scrambler.fieldText(record, QStringLiteral("Name"));
    // A firm without a name gets "-"; a pupil with both names blank still has the joining blank,
    // which becomes "_" in the file name.
    if (addressee.isEmpty()) addressee = QStringLiteral("-");
    const QString path =
        letterFileName(ctx_.appDir(), ctx_.platform.currentDateTime(), addressee, letterExtension(templatePath));
    // The path is set before writing, so a failed outcome still carries the target.
    out.path = path;
    if (!writeLetterFile(path, *content, &error)) {
        out.status = LetterOutcome::Status::Failed;
        out.message = LetterMessage{error, MsgIcon::Critical, kTitle};
        return out;
    }
    out.status = LetterOutcome::Status::Written;
    return out;
}

LetterOutcome LetterMaker::makeLetter(LetterKind kind, int id, const QString& templatePath) const
{
    // The ID is appended as digits to the query from selectByIdSql; an ID that matches no row
    // gives an empty set and so NoRecord.
    Recordset rs(ctx_.db, selectByIdSql(tableOf(kind)) + QString::number(id));
    return makeLetter(rs, kind, templatePath);
}

int LetterMaker::firmOfPupil(int pupilId) const
{
    Recordset rs(ctx_.db, QStringLiteral("SELECT BetriebsID FROM t_Schüler WHERE ID = ") + QString::number(pupilId));
    // Column 0 of the row is BetriebsID; a missing pupil gives 0, as does a null value through
    // toInt.
    return rs.empty() ? 0 : rs.value(0).toInt();
}

QString LetterMaker::mailAddress(LetterKind kind, int id) const
{
    Recordset rs(ctx_.db, selectByIdSql(tableOf(kind)) + QString::number(id));
    // A table without an eMail field gives an empty address rather than a failed read.
    if (rs.empty() || !rs.hasField(QStringLiteral("eMail"))) return QString();
    return ctx_.scrambler.fieldText(rs, QStringLiteral("eMail"));
}

std::optional<QString> LetterMaker::mailLinkFor(LetterKind kind, int id) const
{
    const QString address = mailAddress(kind, id);
    // This also covers a missing record: the empty address has no "@", so no link is made.
    if (!address.contains(QLatin1Char('@'))) return std::nullopt;
    return mailLink(address);
}

}  // namespace quorvan::letters
