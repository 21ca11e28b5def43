#pragma once

// A CSV file as the import reads it: the header list from its first record
// (names trimmed, empty names left out, each with the column it heads) and the
// data records after it, without records that hold nothing but blanks and
// separators.

#include "exchange/CsvReader.h"

#include <optional>
#include <vector>

namespace quorvan::exchange {

struct HeaderColumn {
    QString name;
    int column = 0;  // position in the record, from 0
};

class ImportFile {
public:
    ImportFile() = default;
    // Rows of named columns from any source (another file format).
    ImportFile(std::vector<HeaderColumn> header, std::vector<CsvRecord> records)
        : header_(std::move(header)), records_(std::move(records)) {}

    // Reads and decodes the file; nothing (and `error` set) when it cannot be read.
    static std::optional<ImportFile> read(const QString& path, QString* error = nullptr);
    static ImportFile fromText(const QString& text);

    const std::vector<HeaderColumn>& header() const { return header_; }
    // The header names in file order: the sources a mapping row can choose.
    QStringList headerNames() const;
    // The column of the last header name equal to `name` (without regard to
    // case); -1 when there is none.
    int columnOf(const QString& name) const;
    const std::vector<CsvRecord>& records() const { return records_; }

private:
    std::vector<HeaderColumn> header_;
    std::vector<CsvRecord> records_;
};

}  // namespace quorvan::exchange
