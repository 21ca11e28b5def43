#pragma once

// An .odt or .docx template: a zip archive whose document text lives in XML
// parts. The placeholders are looked for in the text of the main document and
// of its headers, footers and notes; each value is inserted whole. Every other
// entry of the archive is copied as it is stored, compressed bytes included; the
// "mimetype" entry of an OpenDocument file is written first and uncompressed.

#include "masterdata/letters/LetterTemplate.h"
#include "masterdata/letters/XmlDocumentText.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace quorvan::letters {

class ZipTemplate : public LetterTemplate {
public:
    // True when the content is a zip archive that holds a word processor's document.
    static bool isWordProcessorArchive(const QByteArray& content);

    // nullptr with a reason in *error when the archive or its text cannot be read.
    static std::unique_ptr<ZipTemplate> read(const QByteArray& content, const Markers& markers, QString* error);

    TemplateKind kind() const override { return kind_; }
    std::optional<QByteArray> render(const ValueFor& valueFor, QString* error) const override;

private:
    ZipTemplate() = default;

    struct Entry {
        QString name;
        QDateTime dateTime;
        quint16 internalAttr = 0;
        quint32 externalAttr = 0;
        int method = 0;
        int level = 0;
        quint32 crc = 0;
        quint64 size = 0;
        QByteArray stored;  // as stored in the archive (compressed)
        QByteArray plain;   // uncompressed: the mimetype entry
        int part = -1;      // index into parts_ for a text part
    };
    struct TextPart {
        std::unique_ptr<XmlDocumentText> text;
        std::vector<Placeholder> placeholders;
        int firstIndex = 0;  // index of its first placeholder among all names
    };

    TemplateKind kind_ = TemplateKind::OpenDocument;
    std::vector<Entry> entries_;
    std::vector<TextPart> parts_;
};

}  // namespace quorvan::letters
