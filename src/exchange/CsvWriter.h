#pragma once

// Writes ";"-separated lines in the program's layout: every value followed by
// "; ", lines ended by CR LF. A value holding ";", a double quote or a line
// break is written in double quotes with its quotes doubled, and the blank
// before it is left out, so that spreadsheets see the quote first.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvan::exchange {

class CsvWriter {
public:
    void addLine(const QStringList& values);
    const QString& text() const { return text_; }
    int lineCount() const { return lines_; }

    // The text in Windows-1252; `replaced` counts characters the code page lacks.
    QByteArray windows1252(int* replaced = nullptr) const;
    // Writes the file whole, replacing it; false with `error` set when it fails.
    bool writeFile(const QString& path, int* replaced, QString* error) const;

    static bool needsQuotes(const QString& value);
    static QString quoted(const QString& value);

private:
    QString text_;
    int lines_ = 0;
};

}  // namespace quorvan::exchange
