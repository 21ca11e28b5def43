#include "exchange/CsvReader.h"

namespace quorvan::exchange {

namespace {

bool isLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// An unquoted value: trimmed, and a lone double quote at either end dropped.
QString plainValue(QStringView raw)
{
    QString v = raw.trimmed().toString();
    if (v.startsWith(QLatin1Char('"'))) v.remove(0, 1);
    if (v.endsWith(QLatin1Char('"'))) v.chop(1);
    return v;
}

}  // namespace

bool CsvRecord::isBlank() const
{
    for (const QString& v : values)
        if (!v.trimmed().isEmpty()) return false;
    return true;
}

CsvReader::CsvReader(QString text) : text_(std::move(text)) {}

void CsvReader::skipLineEnd()
{
    if (pos_ >= text_.size()) return;
    if (text_.at(pos_) == QLatin1Char('\r')) {
        ++pos_;
        if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('\n')) ++pos_;
    } else {
        ++pos_;
    }
    ++line_;
}

// At an opening quote (after optional blanks). Reads up to the closing quote and
// whatever stands between it and the next separator. Returns false, moving
// nothing, when no closing quote follows: the quote is then an ordinary character.
bool CsvReader::readQuoted(QString& value)
{
    const int n = int(text_.size());
    int p = pos_;
    while (p < n && isBlank(text_.at(p))) ++p;
    ++p;  // the opening quote
    QString v;
    int breaks = 0;
    for (;;) {
        const int q = text_.indexOf(QLatin1Char('"'), p);
        if (q < 0) return false;
        v += QStringView(text_).mid(p, q - p);
        if (q + 1 < n && text_.at(q + 1) == QLatin1Char('"')) {
            v += QLatin1Char('"');
            p = q + 2;
            continue;
        }
        p = q + 1;
        break;
    }
    // Line breaks inside the quotes count for the line numbers of later records.
    for (int i = pos_; i < p; ++i) {
        const QChar c = text_.at(i);
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= n || text_.at(i + 1) != QLatin1Char('\n'))))
            ++breaks;
    }
    // Text after the closing quote up to the separator belongs to the value;
    // blanks after it do not.
    int e = p;
    while (e < n && text_.at(e) != kSeparator && !isLineEnd(text_.at(e))) ++e;
    int end = e;
    while (end > p && isBlank(text_.at(end - 1))) --end;
    v += QStringView(text_).mid(p, end - p);
    value = v;
    pos_ = e;
    line_ += breaks;
    return true;
}

bool CsvReader::next(CsvRecord& record)
{
    const int n = int(text_.size());
    if (pos_ >= n) return false;
    record.line = line_;
    record.values.clear();
    for (;;) {
        int p = pos_;
        while (p < n && isBlank(text_.at(p))) ++p;
        QString value;
        if (p < n && text_.at(p) == QLatin1Char('"') && readQuoted(value)) {
            record.values << value;
        } else {
            int e = pos_;
            while (e < n && text_.at(e) != kSeparator && !isLineEnd(text_.at(e))) ++e;
            record.values << plainValue(QStringView(text_).mid(pos_, e - pos_));
            pos_ = e;
        }
        if (pos_ < n && text_.at(pos_) == kSeparator) {
            ++pos_;
            continue;
        }
        skipLineEnd();
        return true;
    }
}

}  // namespace quorvan::exchange
