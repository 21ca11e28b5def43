#pragma once

// The document text of one XML part of an .odt (content.xml, styles.xml) or a
// .docx (word/document.xml, headers, footers): the characters the reader sees,
// in order, with every paragraph end, tab and line break as a line feed. A word
// processor splits text into runs wherever formatting, spelling marks or
// revision ids change, so a placeholder may lie across several runs; in this
// text it is whole.
//
// Replacing a span of this text edits the XML only where the span's characters
// stand: the value goes whole, XML-escaped, where the span starts, the span's
// other characters are removed from their runs, and every tag stays in place.
// All other bytes of the part are kept.

#include "masterdata/letters/PlaceholderScanner.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorvan::letters {

class XmlDocumentText {
public:
    enum class Dialect { OpenDocument, OfficeOpenXml };

    XmlDocumentText(const QByteArray& xml, Dialect dialect);

    const QString& text() const { return text_; }

    struct Replacement {
        qsizetype offset = 0;  // in text()
        qsizetype length = 0;
        QString value;
    };
    // The part with the spans replaced; spans must not overlap.
    QByteArray replaced(const std::vector<Replacement>& replacements) const;

private:
    void parse();
    QString valueXml(const QString& value) const;

    Dialect dialect_;
    QString xml_;
    QString text_;

    // Where each character of text_ comes from.
    enum class Origin : quint8 { Data, Space, Break };
    struct CharSource {
        qsizetype rawStart = 0;  // range in xml_ (a character or entity; a whole space element)
        qsizetype rawEnd = 0;
        int segment = -1;        // character data: index into segments_; space element: its first character
        Origin origin = Origin::Break;
    };
    std::vector<CharSource> sources_;

    // A run of character data; for .docx the text element holding it.
    struct Segment {
        qsizetype tagInsert = -1;  // where an xml:space attribute goes into the start tag
        bool preserves = true;     // the start tag keeps blanks (xml:space="preserve")
    };
    std::vector<Segment> segments_;

    QString textPrefix_;  // prefix of the text namespace ("text" or "w")
};

}  // namespace quorvan::letters
