#include "DataBackup.h"

#include "AppContext.h"
#include "DataAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <sqlite3.h>

namespace quorvan {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void reportError(AppContext& ctx, const QString& intro, int code, const QString& description)
{
    ctx.platform.message(intro + kCrLf + QString::number(code) + QStringLiteral("  ") + description, MsgButtons::Ok,
                         MsgIcon::Critical, QStringLiteral("Fehler bei der Datensicherung"));
}

}  // namespace

QString backupFilter() { return QStringLiteral("*.DAS|*.DAS"); }

QString proposedBackupName(const QDate& day)
{
    return QStringLiteral("IAS") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".DAS");
}

QString checkQuorvanDatabase(const QString& path)
{
    if (!QFileInfo(path).isFile()) return QStringLiteral("Die Datei wurde nicht gefunden.");
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("Die Datei lässt sich nicht als Datenbank öffnen.");
    }
    QString problem;
    QStringList present;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK ||
        sqlite3_step(st) != SQLITE_ROW ||
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != QLatin1String("ok")) {
        problem = QStringLiteral("Die Datei ist keine Datenbank oder sie ist beschädigt.");
    }
    sqlite3_finalize(st);
    st = nullptr;
    if (problem.isEmpty()) {
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                present << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        QStringList missing;
        for (const QString& t : mainTables())
            if (!present.contains(QStringLiteral("t_") + t, Qt::CaseInsensitive)) missing << QStringLiteral("t_") + t;
        if (!missing.isEmpty())
            problem = QStringLiteral("Der Datenbank fehlen Tabellen von Quorvan: ") + missing.join(QStringLiteral(", "));
    }
    sqlite3_close(db);
    return problem;
}

void copyWholeFile(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) throw CopyError{int(in.error()), in.errorString() + QStringLiteral(": ") + from};
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) throw CopyError{int(out.error()), out.errorString() + QStringLiteral(": ") + to};
    qint64 copied = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw CopyError{int(in.error()), in.errorString() + QStringLiteral(": ") + from};
        if (out.write(chunk) != chunk.size())
            throw CopyError{int(out.error()), out.errorString() + QStringLiteral(": ") + to};
        copied += chunk.size();
    }
    if (copied != in.size())
        throw CopyError{int(QFileDevice::ReadError), QStringLiteral("Die Datei wurde nicht vollständig gelesen: ") + from};
    // Renames the finished copy over the target; until then the target is untouched.
    if (!out.commit()) throw CopyError{int(out.error()), out.errorString() + QStringLiteral(": ") + to};
}

bool reopenDatabase(AppContext& ctx) { return ctx.openDatabaseOrEnd(); }

bool backupDatabase(AppContext& ctx)
{
    const QString target =
        ctx.platform.askSaveFile(QStringLiteral("Datensicherung"), proposedBackupName(ctx.today()), backupFilter());
    if (target.isEmpty()) return false;
    const QString intro = QStringLiteral("Bei der Datensicherung ist folgender Fehler aufgetreten: ");
    try {
        ctx.closeDatabase();
        copyWholeFile(ctx.databasePath(), target);
        ctx.openDatabase();
        ctx.platform.message(QStringLiteral("Datensicherung war erfolgreich!"), MsgButtons::Ok, MsgIcon::Information,
                             QStringLiteral("Datensicherung"));
        return true;
    } catch (const CopyError& e) {
        reportError(ctx, intro, e.code, e.description);
    } catch (const DbError& e) {
        reportError(ctx, intro, e.code(), e.message());
    }
    if (!ctx.db.isOpen()) reopenDatabase(ctx);
    return false;
}

bool restoreDatabase(AppContext& ctx)
{
    const QString source = ctx.platform.askOpenFile(QStringLiteral("Datenrekonstruktion"), QString(), backupFilter());
    if (source.isEmpty()) return false;
    const QString problem = checkQuorvanDatabase(source);
    if (!problem.isEmpty()) {
        ctx.platform.message(QStringLiteral("Die gewählte Datei ist keine Datensicherung von Quorvan:") + kCrLf + source +
                                 kCrLf + problem + kCrLf +
                                 QStringLiteral("Es wurde nichts zurückgebracht, Ihre Daten auf dem Stick bleiben "
                                                "unverändert."),
                             MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Datenrekonstruktion"));
        return false;
    }
    const MsgAnswer answer = ctx.platform.message(
        QStringLiteral("Mit der Datenrekonstruktion wird ein alter Stand Ihrer Daten auf den Stick zurückgebracht. Der "
                       "momentane Stand geht dabei verloren. Wollen Sie dies?"),
        MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Achtung!"));
    if (answer != MsgAnswer::Yes) return false;
    try {
        ctx.closeDatabase();
        // A journal left beside the old file would be played into the restored one.
        const QString journal = ctx.databasePath() + QStringLiteral("-journal");
        if (QFile::exists(journal) && !QFile::remove(journal))
            throw CopyError{int(QFileDevice::RemoveError), QStringLiteral("Datei kann nicht entfernt werden: ") + journal};
        copyWholeFile(source, ctx.databasePath());
        ctx.platform.message(QStringLiteral("Daten wurden erfolgreich rekonstruiert! Bitte starten Sie das Programm neu..."),
                             MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Datenrekonstruktion"));
        ctx.platform.endProgram();
        return true;
    } catch (const CopyError& e) {
        reportError(ctx, QStringLiteral("Bei der Datenrekonstruktion ist folgender Fehler aufgetreten: "), e.code,
                    e.description);
    }
    reopenDatabase(ctx);
    return false;
}

void deleteAllData(AppContext& ctx)
{
    {
        Database::Transaction tx(ctx.db);
        for (const char* table : {"t_Schüler", "t_Klasse", "t_Betrieb", "t_Beruf", "t_DruckProtokoll", "t_Event",
                                  "t_Gefehlt", "t_Textblock", "t_Log"})
            ctx.db.execute(QStringLiteral("DELETE * FROM ") + QString::fromUtf8(table));
        tx.commit();
    }
    ctx.settings.write(QStringLiteral("Program"), QStringLiteral("Daten"), QStringLiteral("OK"));
    ctx.closeDatabase();
    ctx.platform.message(QStringLiteral("Ihr Datenbestand wurde bereinigt...") + kCrLf +
                             QStringLiteral("Starten Sie das Programm neu..."),
                         MsgButtons::Ok, MsgIcon::Information);
    ctx.platform.endProgram();
}

}  // namespace quorvan
