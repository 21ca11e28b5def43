#pragma once

// Reads ";"-separated text as spreadsheets write it: a value in double quotes
// keeps its ";", its line breaks and its doubled quotes ("") as one quote.
// Values outside quotes are trimmed, and a lone double quote at either end of
// such a value is dropped, so files without quoted values read as they always
// did. Records end at CR LF, LF or CR outside quotes.

#include <QString>
#include <QStringList>

namespace quorvan::exchange {

struct CsvRecord {
    int line = 0;        // line of the file where the record starts, from 1
    QStringList values;  // one per ";"-separated value, at least one

    // The value in the column (from 0); empty when the record is shorter.
    QString value(int column) const { return column >= 0 && column < values.size() ? values.at(column) : QString(); }
    // True when every value is empty: a line of blanks and separators only.
    bool isBlank() const;
};

class CsvReader {
public:
    static constexpr QChar kSeparator = QLatin1Char(';');

    explicit CsvReader(QString text);

    // The next record; false at the end of the text.
    bool next(CsvRecord& record);
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    bool readQuoted(QString& value);
    void skipLineEnd();

    QString text_;
    int pos_ = 0;
    int line_ = 1;
};

}  // namespace quorvan::exchange
