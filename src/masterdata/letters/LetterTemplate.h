#pragma once

// A letter template read once and turned into any number of letters. Three
// kinds: a byte template (.DOC and any other file), replaced byte for byte with
// the file keeping its length, and the two zip archives of XML that word
// processors write today (.odt, .docx), whose document text gets each value
// whole. The kind is found from the content, not from the file name.

#include "masterdata/letters/PlaceholderScanner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quorvan::letters {

enum class TemplateKind { Bytes, OpenDocument, OfficeOpenXml };

class LetterTemplate {
public:
    virtual ~LetterTemplate() = default;

    // Reads the file; nullptr with a German reason in *error when it cannot be
    // read (or, for an archive, when its document text cannot be read).
    static std::unique_ptr<LetterTemplate> load(const QString& path, const Markers& markers, QString* error);
    static std::unique_ptr<LetterTemplate> fromContent(const QByteArray& content, const Markers& markers,
                                                       QString* error);

    virtual TemplateKind kind() const = 0;

    // The names of the placeholders in the order they occur; a repeated
    // placeholder is listed each time.
    const QStringList& placeholderNames() const { return names_; }

    // The value for the placeholder at `index` of placeholderNames(), or nothing
    // to leave that placeholder as it stands.
    using ValueFor = std::function<std::optional<QString>(int index, const QString& name)>;

    // The letter's content; nothing when it cannot be put together (a German
    // reason in *error).
    virtual std::optional<QByteArray> render(const ValueFor& valueFor, QString* error) const = 0;

    // "Die Vorlage '<path>' kann nicht gelesen werden." and the reason on a line of its own.
    static QString cannotRead(const QString& path, const QString& reason);

protected:
    QStringList names_;
};

}  // namespace quorvan::letters
