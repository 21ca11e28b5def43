#pragma once

// The settings file beside the executable (INI kind, sections and keys compared
// without regard to case) and the built-in values that may be overridden there.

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

    // Built-in texts that every copy reading the same databases must share;
    // kept as settings whose default is the built-in value.
    QString builtInKeyText() const;
    QString resetMarkerText() const;
    QString masterPasswordText(int row) const;  // rows 1 to 9

    static constexpr const char* kDefaultBuiltInKey = "QRV";
    static constexpr const char* kDefaultResetMarker = "NEUPW";

private:
    QString path_;
};

// Reads the leading number of a text ("." as decimal point); 0 when there is none.
double readNumber(const QString& text);
// Splits off the part before the first separator (without regard to case), both
// parts trimmed; the rest stays in text.
QString splitOffPiece(QString& text, const QString& separator);

}  // namespace quorvan
