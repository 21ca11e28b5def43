/*
 * Loads a CSV file into header columns and data records. read opens the file and decodes its bytes
 * with TextEncoding; fromText then takes the first record as the header and the later ones as
 * data, and headerNames and columnOf answer from the header list.
 */
#include "exchange/ImportFile.h"

#include "exchange/TextEncoding.h"

#include <QFile>

namespace quorvan::exchange {

std::optional<ImportFile> ImportFile::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    return fromText(TextEncoding::decode(file.readAll()));
}

ImportFile ImportFile::fromText(const QString& text)
{
    ImportFile f;
    // A byte-order mark read as a character is no part of the first name.
    CsvReader reader(text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text);
    CsvRecord record;
    // Empty text gives an empty header and no records.
    if (!reader.next(record)) return f;
    for (int i = 0; i < record.values.size(); ++i) {
        const QString name = record.values.at(i).trimmed();
        // Each name keeps the column it stands in, so empty header cells leave gaps: a header
        // whose second cell is empty maps its third name to column 2.
        if (!name.isEmpty()) f.header_.push_back({name, i});
    }
    while (reader.next(record))
        if (!record.isBlank()) f.records_.push_back(record);
    return f;
}

QStringList ImportFile::headerNames() const
{
    QStringList names;
    for (const auto& h : header_) names << h.name;
    return names;
}

int ImportFile::columnOf(const QString& name) const
{
    // Searched from the end, so a name that appears twice resolves to its last column.
    for (auto it = header_.rbegin(); it != header_.rend(); ++it)
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) return it->column;
    return -1;
}

}  // namespace quorvan::exchange
