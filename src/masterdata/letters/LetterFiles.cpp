/*
 * Plain file helpers for letters: file names are built from a sanitized addressee and the current
 * time, templates are found beside the program or listed from a folder, the letter folder is made
 * on demand, and letters are written through QSaveFile. The functions share no state; failures
 * come back as German messages that end with the hint about the stick.
 */
#include "masterdata/letters/LetterFiles.h"

#include "core/DataAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace quorvan::letters {

namespace {

const QString kCheckStick = QStringLiteral("Bitte prüfen Sie, ob der Stick schreibgeschützt oder voll ist.");

// The file in the folder whose name equals `name` without regard to case.
QString findInFolder(const QDir& dir, const QString& name)
{
    // The exact name is tried first, so the usual case needs no listing; only then is the folder
    // scanned, hidden files included, and the first case-insensitive match in listing order wins.
    if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort))
        if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return QString();
}

}  // namespace

QString sanitizedFileNamePart(const QString& text)
{
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || kForbidden.contains(c)) c = QLatin1Char('_');
    // Only the leading run of dots is replaced: "..\x" becomes ".._x" in the first loop and "___x"
    // here, while an inner dot, as in "a.b", stays.
    for (QChar& c : out) {
        if (c != QLatin1Char('.')) break;
        c = QLatin1Char('_');
    }
    return out;
}

QString letterFileName(const QString& appDir, const QDateTime& now, const QString& addressee,
                       const QString& extension)
{
    QString name = sanitizedFileNamePart(addressee);
    // Blanks become underscores after sanitizing, so "Anna Berg" gives "Anna_Berg", and the name
    // ends up as yyyyMMdd_HHmm_Anna_Berg plus the extension.
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return appDir + QStringLiteral("/Briefe/") + now.toString(QStringLiteral("yyyyMMdd_HHmm")) + QLatin1Char('_') +
           name + extension;
}

QString letterExtension(const QString& templatePath)
{
    const QString suffix = QFileInfo(templatePath).suffix().toLower();
    if (suffix == QLatin1String("odt")) return QStringLiteral(".odt");
    if (suffix == QLatin1String("docx")) return QStringLiteral(".docx");
    return QStringLiteral(".DOC");
}

QString standardTemplatePath(const QString& appDir)
{
    const QDir dir(appDir);
    // Order of preference: a .Doc template wins over .odt, and .odt over .docx, when more than one
    // is present.
    for (const char* name : {"Brief.Doc", "Brief.odt", "Brief.docx"}) {
        const QString found = findInFolder(dir, QLatin1String(name));
        if (!found.isEmpty()) return found;
    }
    // Nothing found: the path of a Brief.Doc that is not there, so the readability check in
    // LetterMaker reports the template as missing.
    return dir.filePath(QStringLiteral("Brief.Doc"));
}

std::vector<TemplateMenuEntry> templateMenuEntries(const QString& folder)
{
    std::vector<TemplateMenuEntry> entries;
    const QDir dir(folder);
    if (!dir.exists()) return entries;
    QHash<QString, int> uses;
    // Only files directly in the folder are listed; the extension is compared in lower case, so
    // BRIEF.DOC counts too.
    for (const QString& file : dir.entryList(QDir::Files, QDir::NoSort)) {
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix != QLatin1String("doc") && suffix != QLatin1String("odt") && suffix != QLatin1String("docx"))
            continue;
        entries.push_back({baseNameOfPath(file), dir.filePath(file)});
        // Captions are counted in lower case, so Mahnung.doc and mahnung.odt clash and become
        // "Mahnung (doc)" and "mahnung (odt)", with the bracket keeping the extension's own case.
        ++uses[entries.back().caption.toLower()];
    }
    for (auto& e : entries)
        if (uses.value(e.caption.toLower()) > 1)
            e.caption += QStringLiteral(" (") + QFileInfo(e.path).suffix() + QLatin1Char(')');
    return entries;
}

bool ensureFolder(const QString& folder, QString* error)
{
    if (QFileInfo(folder).isDir()) return true;
    // mkpath also makes any missing parent folders.
    if (QDir().mkpath(folder)) return true;
    if (error)
        *error = QStringLiteral("Der Ordner '") + QDir::toNativeSeparators(folder) +
                 QStringLiteral("' konnte nicht angelegt werden.\r\n") + kCheckStick;
    return false;
}

bool writeLetterFile(const QString& path, const QByteArray& content, QString* error)
{
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else if (file.write(content) != content.size()) {
        reason = file.errorString();
        file.cancelWriting();
    } else if (!file.commit()) {
        // commit is where the temporary file replaces the target; a failure here leaves any older
        // file as it was.
        reason = file.errorString();
    }
    if (reason.isEmpty()) return true;
    if (error)
        *error = QStringLiteral("Der Brief '") + QDir::toNativeSeparators(path) +
                 QStringLiteral("' konnte nicht geschrieben werden.\r\n") + reason + QStringLiteral("\r\n") + kCheckStick;
    return false;
}

}  // namespace quorvan::letters
