/*
 * Gives exchange tables lookups by column name and gives the CSV format its file test, reading and
 * writing. Reading is left to ImportFile, and writing puts the header line and then each row
 * through one CsvWriter.
 */
#include "exchange/CsvFormat.h"

#include "exchange/CsvWriter.h"

namespace quorvan::exchange {

// The first header matching the name in any letter case wins; -1 when none does.
int ExchangeTable::columnOf(const QString& name) const
{
    for (int i = 0; i < header.size(); ++i)
        if (header.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString ExchangeTable::value(const QStringList& row, int column) const
{
    // A column out of the row's range, such as -1 from columnOf, yields an empty string.
    return column >= 0 && column < row.size() ? row.at(column) : QString();
}

bool CsvFormat::handles(const QString& path) const { return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive); }

std::optional<ImportFile> CsvFormat::read(const QString& path, QString* error) const
{
    return ImportFile::read(path, error);
}

bool CsvFormat::write(const QString& path, const ExchangeTable& table, int* replaced, QString* error) const
{
    CsvWriter out;
    out.addLine(table.header);
    for (const QStringList& row : table.rows) out.addLine(row);
    int count = 0;
    const bool written = out.writeFile(path, &count, error);
    // The count of replaced characters is passed on whether or not the write succeeded.
    if (replaced) *replaced = count;
    return written;
}

}  // namespace quorvan::exchange
