/*
 * Lists, loads and parses the key=value definition files of foreign systems. load checks the name,
 * finds the file (falling back to a case-insensitive match on the whole file name), decodes its
 * bytes with TextEncoding and passes the text to fromText. fromText keeps only lines holding "=",
 * in file order, duplicates included.
 */
#include "exchange/ForeignSystem.h"

#include "exchange/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace quorvan::exchange {

QStringList ForeignSystem::names(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    if (!dir.exists()) return out;
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // For "Schule.ini" the listed name is "Schule"; a file named just ".INI" is listed with an
        // empty name.
        if (file.size() < 4 || !file.endsWith(QLatin1String(".INI"), Qt::CaseInsensitive)) continue;
        out << file.left(file.lastIndexOf(QLatin1Char('.')));
    }
    return out;
}

std::optional<ForeignSystem> ForeignSystem::load(const QString& folder, const QString& name)
{
    // The name becomes part of a path: only a plain file name is taken.
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String("..") || name.contains(QLatin1Char(':')))
        return std::nullopt;
    QFile file(QDir(folder).filePath(name + QStringLiteral(".INI")));
    if (!file.exists()) {
        // The folder may spell the extension in another case.
        for (const QString& entry : QDir(folder).entryList(QDir::Files)) {
            if (entry.compare(name + QStringLiteral(".INI"), Qt::CaseInsensitive) == 0) {
                file.setFileName(QDir(folder).filePath(entry));
                break;
            }
        }
    }
    // When neither spelling is found the name stays unchanged, the open fails and nothing is
    // returned.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return fromText(TextEncoding::decode(file.readAll()));
}

ForeignSystem ForeignSystem::fromText(const QString& text)
{
    ForeignSystem def;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : text.split(lineEnd)) {
        if (line.trimmed().isEmpty()) continue;
        // The split is at the first "=", so a value may hold "=" itself: "A = b=c" gives key "A"
        // and value "b=c", and "=x" gives an empty key.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        def.entries_.push_back({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return def;
}

QStringList ForeignSystem::lines() const
{
    QStringList out;
    // Entries are rejoined from their trimmed parts, so "A = b" comes back as "A=b", not as the
    // file spelled it.
    for (const auto& e : entries_) out << e.key + QLatin1Char('=') + e.value;
    return out;
}

QString ForeignSystem::constantText(const QString& value)
{
    QString v = value;
    // At most one single quote is dropped at each end: "'abc'" gives "abc", and a lone "'" gives
    // an empty text.
    if (v.startsWith(QLatin1Char('\''))) v.remove(0, 1);
    if (v.endsWith(QLatin1Char('\''))) v.chop(1);
    return v;
}

}  // namespace quorvan::exchange
