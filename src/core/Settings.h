#pragma once

// The settings file beside the executable (INI kind, sections and keys compared
// without regard to case). It holds preferences only: nothing read from it
// takes part in the stored-text format or in opening a stick.

#include <QString>

namespace quorvan {

class Settings {
public:
    // path: application directory + "/" + executable base name + ".Ini"
    explicit Settings(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // The stored value (cut at 254 characters) or the empty text.
    QString read(const QString& section, const QString& key) const;
    // Stores the value; a file that cannot be written is silently left as it is.
    void write(const QString& section, const QString& key, const QString& value);

private:
    QString path_;
};

// Reads the leading number of a text ("." as decimal point); 0 when there is none.
double readNumber(const QString& text);
// Splits off the part before the first separator (without regard to case), both
// parts trimmed; the rest stays in text.
QString splitOffPiece(QString& text, const QString& separator);

}  // namespace quorvan
