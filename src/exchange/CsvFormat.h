#pragma once

// The CSV format of the import and export: ";"-separated text with a header
// line, read as UTF-8 or Windows-1252 (CsvReader, TextEncoding) and written in
// the program's layout in Windows-1252 (CsvWriter).

#include "exchange/ExchangeFormat.h"

namespace quorvan::exchange {

class CsvFormat : public ExchangeFormat {
public:
    QString name() const override { return QStringLiteral("CSV"); }
    QString fileFilter() const override { return QStringLiteral("CSV-Dateien (*.csv)|*.csv"); }
    bool handles(const QString& path) const override;
    std::optional<ImportFile> read(const QString& path, QString* error = nullptr) const override;
    bool write(const QString& path, const ExchangeTable& table, int* replaced = nullptr,
               QString* error = nullptr) const override;
};

}  // namespace quorvan::exchange
