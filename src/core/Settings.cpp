/*
 * Reads and writes an INI-style file by loading all of its lines each time and keeping no state
 * but the path. read scans for the section header and then the key, both compared without regard
 * to case, and returns the first match with one pair of enclosing quotes removed. write loads the
 * lines again, replaces the first matching key in the section or adds it, and rewrites the whole
 * file through QSaveFile. readNumber and splitOffPiece are separate text helpers that take no part
 * in the file handling.
 */
#include "core/Settings.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

namespace quorvan {

namespace {

QStringList readLines(const QString& path)
{
    // An empty path yields no lines, so read returns the empty text and write builds its lines but
    // stores nothing.
    if (path.isEmpty()) return {};
    QFile f(path);
    // A missing or unreadable file reads like an empty one, so write then creates the section from
    // scratch.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList lines;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) lines << in.readLine();
    return lines;
}

// The trimmed line must start with "[" and end with "]"; the name is trimmed too, so "  [ Program
// ] " gives "Program".
bool isSection(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

}  // namespace

QString Settings::read(const QString& section, const QString& key) const
{
    const QStringList lines = readLines(path_);
    bool inSection = false;
    for (const QString& line : lines) {
        QString name;
        if (isSection(line, &name)) {
            // A later header with the same name switches back in, so a repeated section is
            // searched as well; the first matching key wins.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
        QString v = line.mid(eq + 1).trimmed();
        // Only a pair of quotes at both ends is removed: "\"a b\"" gives "a b", while a lone quote
        // stays part of the value.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) v = v.mid(1, v.size() - 2);
        return v.left(254);
    }
    return QString();
}

void Settings::write(const QString& section, const QString& key, const QString& value)
{
    QStringList lines = readLines(path_);
    QString clean = value;
    // Line breaks become spaces so the value stays on one line; otherwise its rest would be read
    // back as a separate line.
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = key + QLatin1Char('=') + clean;
    int sectionLine = -1;
    int lastInSection = -1;
    bool inSection = false;
    bool done = false;
    for (int i = 0; i < lines.size() && !done; ++i) {
        QString name;
        if (isSection(lines[i], &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection) {
                sectionLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (!inSection) continue;
        // Only non-blank lines move lastInSection, so a new key goes before the blank lines that
        // separate sections: with the header at 0, a key at 1, a blank at 2 and "[Other]" at 3, it
        // is inserted at 2.
        if (!lines[i].trimmed().isEmpty()) lastInSection = i;
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (eq >= 0 && lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = entry;
            done = true;
        }
    }
    if (!done) {
        if (sectionLine < 0) {
            // A new section is set off by one blank line unless the file is empty or already ends
            // with a blank line.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
            lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        } else {
            lines.insert(lastInSection + 1, entry);
        }
    }
    if (path_.isEmpty()) return;
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString& l : lines) out << l << '\n';
    out.flush();
    // The old file is replaced only by commit; when open fails the file stays as it was, and a
    // failed commit is not reported.
    f.commit();
}

double readNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    bool dot = false;
    int end = i;
    while (end < t.size() && (t[end].isDigit() || (!dot && t[end] == QLatin1Char('.')))) {
        if (t[end] == QLatin1Char('.')) dot = true;
        ++end;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok ? v : 0.0;
}

QString splitOffPiece(QString& text, const QString& separator)
{
    // With ";" as the separator, "a ; b ; c" returns "a" and leaves "b ; c"; with no separator the
    // whole trimmed text is returned and text is emptied.
    const int p = text.indexOf(separator, 0, Qt::CaseInsensitive);
    if (p < 0) {
        const QString all = text.trimmed();
        text.clear();
        return all;
    }
    const QString piece = text.left(p).trimmed();
    text = text.mid(p + separator.size()).trimmed();
    return piece;
}

}  // namespace quorvan
