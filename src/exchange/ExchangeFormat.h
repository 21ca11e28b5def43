#pragma once

// A file format of the data exchange. Every format hands the import rows of
// named columns (an ImportFile: header names and records), so that the mapping
// onto a table, the find-or-create of classes, firms and occupations and the
// one transaction stay the import's own; and it writes the rows of named
// columns the export or another run gives it (an ExchangeTable). CSV is the
// format of the import and export runs; iCalendar carries calendar entries
// (exchange/ICalendarFormat.h). A new format derives from this class in its own
// files and is added to exchangeFormats() (ExchangeFormats.cpp).

#include "exchange/ImportFile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvan::exchange {

// Rows of named columns to be written: the header names and, per row, one
// text per column.
struct ExchangeTable {
    QStringList header;
    std::vector<QStringList> rows;

    // The column of the header name (without regard to case); -1 when there is none.
    int columnOf(const QString& name) const;
    // The row's text in the column; empty when the row is shorter or the column -1.
    QString value(const QStringList& row, int column) const;
};

class ExchangeFormat {
public:
    virtual ~ExchangeFormat() = default;

    // The format's name as the windows show it ("CSV", "iCalendar").
    virtual QString name() const = 0;
    // The file dialog's filter in the platform's form: "Text (*.ext)|*.ext".
    virtual QString fileFilter() const = 0;
    // Whether the file's name ends in one of the format's extensions (any letter case).
    virtual bool handles(const QString& path) const = 0;

    // The file's rows of named columns; nothing, with the reason in error, when
    // the file cannot be read or is not of this format.
    virtual std::optional<ImportFile> read(const QString& path, QString* error = nullptr) const = 0;
    // Writes the rows into the file, whole or not at all. replaced (when given)
    // counts characters the file's encoding cannot hold. False with the reason in error.
    virtual bool write(const QString& path, const ExchangeTable& table, int* replaced = nullptr,
                       QString* error = nullptr) const = 0;
};

}  // namespace quorvan::exchange
