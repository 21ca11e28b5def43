/*
 * Builds CSV text in memory and writes it out. addLine appends each value followed by "; ",
 * quoting a value only when needsQuotes finds a separator, quote or line break in it. On writing,
 * the whole text is encoded to Windows-1252 and handed to a QSaveFile.
 */
#include "exchange/CsvWriter.h"

#include "exchange/TextEncoding.h"

#include <QSaveFile>

namespace quorvan::exchange {

bool CsvWriter::needsQuotes(const QString& value)
{
    for (const QChar c : value)
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}

QString CsvWriter::quoted(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

void CsvWriter::addLine(const QStringList& values)
{
    for (const QString& v : values) {
        // For the values "a" and "x;y" the line becomes a;"x;y"; and then CR LF.
        if (needsQuotes(v)) {
            // The blank of the separator before it would hide the quote.
            if (text_.endsWith(QLatin1String("; "))) text_.chop(1);
            text_ += quoted(v);
        } else {
            text_ += v;
        }
        text_ += QLatin1String("; ");
    }
    text_ += QLatin1String("\r\n");
    ++lines_;
}

QByteArray CsvWriter::windows1252(int* replaced) const { return TextEncoding::encodeWindows1252(text_, replaced); }

bool CsvWriter::writeFile(const QString& path, int* replaced, QString* error) const
{
    QSaveFile file(path);
    const QByteArray bytes = windows1252(replaced);
    // QSaveFile replaces the file only on commit, so a failed open, a short write or a failed
    // commit leaves any old file as it was, with QSaveFile's errorString as the reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace quorvan::exchange
