#pragma once

// Finds the placeholders of a letter template: a start marker, a name and the
// next end marker after it ("##Name#" with the standard markers). Markers are
// compared without regard to case. A placeholder never reaches across a line
// or paragraph end or binary data: a character below the blank between the
// markers means that the start marker opens no placeholder, and the search goes
// on behind it.
//
// Byte templates (.DOC) hold their text either as single bytes of the Windows
// code page 1252 or as UTF-16LE; both forms are found. A placeholder keeps its
// byte length: the value is padded with blanks or cut to the room it had.

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorvan::letters {

struct Markers {
    QString start = QStringLiteral("##");
    QString end = QStringLiteral("#");
};

struct Placeholder {
    qsizetype offset = 0;  // first byte (or character) of the start marker
    qsizetype length = 0;  // up to and including the end marker
    QString name;          // the text between the markers, trimmed
    bool wide = false;     // UTF-16LE text of a byte template
};

class PlaceholderScanner {
public:
    // Markers are used with surrounding blanks removed; an empty marker finds nothing.
    explicit PlaceholderScanner(const Markers& markers);

    // Both byte forms, in file order; a placeholder never overlaps another.
    std::vector<Placeholder> scanBytes(const QByteArray& content) const;
    // Offsets and lengths count UTF-16 code units of the text.
    std::vector<Placeholder> scanText(const QString& text) const;

    // The bytes that overwrite the placeholder: the value followed by blanks, cut
    // to exactly the placeholder's length. Characters the form cannot hold become
    // "?" (single bytes); control characters other than the tab become blanks.
    static QByteArray fitted(const QString& value, const Placeholder& p);

    // Windows-1252 byte of a character (-1 when the code page lacks it) and back.
    static int cp1252Byte(QChar c);
    static QChar cp1252Char(uchar byte);

private:
    std::vector<char16_t> start_;
    std::vector<char16_t> end_;
};

}  // namespace quorvan::letters
