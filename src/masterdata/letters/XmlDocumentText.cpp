/*
 * Turns an OpenDocument or WordprocessingML XML part into plain text, and maps each text character
 * back to the raw XML it came from, so replacements found in the text can be written into the XML.
 * The constructor decodes UTF-8 and runs parse, a small tag scanner. It fills text_, sources_ (one
 * entry per character of text_, with raw span, segment and origin) and segments_ (for .docx, one
 * per text element, with where xml:space can be inserted). valueXml turns a value into element
 * content of the dialect. replaced turns text-offset replacements into raw edits, applies them in
 * file order and returns UTF-8.
 */
#include "masterdata/letters/XmlDocumentText.h"

#include <algorithm>
#include <set>

namespace quorvan::letters {

namespace {

const QString kOdfText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kOdfOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kWordMain = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// An empty prefix stands for the default namespace, whose names carry no prefix.
QString qualified(const QString& prefix, const char* local)
{
    if (prefix.isEmpty()) return QLatin1String(local);
    return prefix + QLatin1Char(':') + QLatin1String(local);
}

bool isXmlSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Attributes of a start tag as (name, value) pairs, values with their entities
// left as written (the names looked up here never need them).
std::vector<std::pair<QString, QString>> attributesOf(QStringView attrs)
{
    std::vector<std::pair<QString, QString>> out;
    qsizetype k = 0;
    const qsizetype n = attrs.size();
    // Example: ` text:c="3" a='x'` gives ("text:c", "3") and ("a", "x"); the scan stops at the
    // first value without quotes.
    while (k < n) {
        while (k < n && isXmlSpace(attrs[k])) ++k;
        const qsizetype nameStart = k;
        while (k < n && attrs[k] != QLatin1Char('=') && !isXmlSpace(attrs[k])) ++k;
        const QString name = attrs.mid(nameStart, k - nameStart).toString();
        while (k < n && attrs[k] != QLatin1Char('=')) ++k;
        // This steps past the "=". A name with no "=" after it pushes k past the end, and the
        // check below then ends the scan.
        ++k;
        while (k < n && isXmlSpace(attrs[k])) ++k;
        if (k >= n) break;
        const QChar quote = attrs[k];
        if (quote != QLatin1Char('"') && quote != QLatin1Char('\'')) break;
        const qsizetype valueStart = ++k;
        while (k < n && attrs[k] != quote) ++k;
        out.emplace_back(name, attrs.mid(valueStart, k - valueStart).toString());
        ++k;
    }
    return out;
}

QString attributeValue(QStringView attrs, const QString& name, const QString& fallback = QString())
{
    for (const auto& [n, v] : attributesOf(attrs))
        if (n == name) return v;
    return fallback;
}

// The prefix bound to a namespace on the root element ("" for the default namespace).
QString prefixOf(QStringView rootAttrs, const QString& uri, const QString& fallback)
{
    for (const auto& [n, v] : attributesOf(rootAttrs)) {
        if (v != uri) continue;
        // Example: a root declaring xmlns:t with the searched URI gives "t", and a plain xmlns
        // declaration gives "". With no declaration, the fallback is returned.
        if (n == QLatin1String("xmlns")) return QString();
        if (n.startsWith(QLatin1String("xmlns:"))) return n.mid(6);
    }
    return fallback;
}

// The characters of an entity reference ("amp", "#233", "#x20AC"); empty when unknown.
QString entityText(QStringView name)
{
    if (name == QLatin1String("amp")) return QStringLiteral("&");
    if (name == QLatin1String("lt")) return QStringLiteral("<");
    if (name == QLatin1String("gt")) return QStringLiteral(">");
    if (name == QLatin1String("quot")) return QStringLiteral("\"");
    if (name == QLatin1String("apos")) return QStringLiteral("'");
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'))
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        // Code 0 and values above the last Unicode code point give the empty text, so such a
        // reference adds no characters.
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t cp = code;
            return QString::fromUcs4(&cp, 1);
        }
    }
    return QString();
}

}  // namespace

XmlDocumentText::XmlDocumentText(const QByteArray& xml, Dialect dialect) : dialect_(dialect)
{
    // Word processors write these parts in UTF-8; a part in UTF-16 is left alone.
    if (xml.startsWith("\xFF\xFE") || xml.startsWith("\xFE\xFF")) {
        // The part is not parsed: text_ and sources_ stay empty.
        xml_ = QString::fromLatin1(xml);
        return;
    }
    xml_ = QString::fromUtf8(xml);
    parse();
}

void XmlDocumentText::parse()
{
    const QString& x = xml_;
    const qsizetype n = x.size();
    const bool odf = dialect_ == Dialect::OpenDocument;

    // These are default prefixes until the root element declares others; setNames rebuilds the
    // element names after that.
    QString officePrefix = QStringLiteral("office");
    textPrefix_ = odf ? QStringLiteral("text") : QStringLiteral("w");
    bool rootSeen = false;

    // Element names, set once the root has told the prefixes.
    QString para, heading, space, wordText;
    std::set<QString> breaks, ignored;
    auto setNames = [&] {
        const QString& t = textPrefix_;
        if (odf) {
            para = qualified(t, "p");
            heading = qualified(t, "h");
            space = qualified(t, "s");
            breaks = {qualified(t, "tab"), qualified(t, "line-break")};
            ignored = {qualified(officePrefix, "annotation"), qualified(t, "note-citation"),
                       qualified(t, "tracked-changes"), qualified(t, "ruby-text")};
        } else {
            para = qualified(t, "p");
            wordText = qualified(t, "t");
            for (const char* b : {"tab", "br", "cr", "noBreakHyphen", "sym", "drawing", "pict", "object",
                                  "footnoteReference", "endnoteReference"})
                breaks.insert(qualified(t, b));
        }
    };
    setNames();

    // paraDepth counts open paragraphs and headings (.odt), ignoreDepth counts open ignored
    // elements, and wordTextDepth counts open text elements (.docx). Each is held at zero or above
    // against stray end tags.
    int paraDepth = 0;
    int ignoreDepth = 0;
    int wordTextDepth = 0;
    int segment = -1;  // .docx: the open text element's run

    // A break is one "\n" in text_ with a value-initialised source. Every addition to text_ pushes
    // exactly one entry to sources_, so character k of the text has its source at sources_[k].
    auto addBreak = [&] {
        text_ += QLatin1Char('\n');
        sources_.push_back({});
    };
    // In .odt, text counts inside a paragraph and outside ignored elements; in .docx, it counts
    // only inside a text element.
    auto inText = [&] { return odf ? (paraDepth > 0 && ignoreDepth == 0) : wordTextDepth > 0; };
    auto addData = [&](qsizetype from, qsizetype to) {
        int seg = segment;
        // Each .odt run of data gets a segment of its own, so replaced never joins characters
        // across runs. A .docx run uses the open text element's segment.
        if (odf || seg < 0) {
            segments_.push_back({});
            seg = int(segments_.size()) - 1;
        }
        qsizetype k = from;
        while (k < to) {
            const QChar c = x[k];
            if (c == QLatin1Char('&')) {
                const qsizetype semi = x.indexOf(QLatin1Char(';'), k);
                // An entity counts only when its ";" lies within this run of data; otherwise the
                // "&" is taken as a plain character.
                if (semi > k && semi < to) {
                    const QString t = entityText(QStringView(x).mid(k + 1, semi - k - 1));
                    for (QChar u : t) {
                        text_ += u;
                        // Every character of an entity maps to the whole reference, so "&amp;"
                        // adds one "&" with the raw span of all five characters.
                        sources_.push_back({k, semi + 1, seg, Origin::Data});
                    }
                    k = semi + 1;
                    continue;
                }
            }
            // Line ends and tabs written into the XML are white space to the reader.
            text_ += (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')) ? QChar(u' ') : c;
            sources_.push_back({k, k + 1, seg, Origin::Data});
            ++k;
        }
    };

    qsizetype i = 0;
    while (i < n) {
        if (x[i] != QLatin1Char('<')) {
            qsizetype j = x.indexOf(QLatin1Char('<'), i);
            if (j < 0) j = n;
            if (rootSeen && inText()) addData(i, j);
            i = j;
            continue;
        }
        // An unclosed comment, instruction or section runs to the end of the part.
        auto skipTo = [&](const char* close, qsizetype from) {
            const qsizetype j = x.indexOf(QLatin1String(close), from);
            return j < 0 ? n : j + qsizetype(qstrlen(close));
        };
        const QStringView rest = QStringView(x).mid(i);
        if (rest.startsWith(QLatin1String("<!--"))) {
            i = skipTo("-->", i + 4);
            continue;
        }
        if (rest.startsWith(QLatin1String("<![CDATA["))) {
            // CDATA content is not taken as text and a break takes its place. The "\n" is a
            // control unit, at which PlaceholderScanner ends a placeholder search.
            if (inText()) addBreak();
            i = skipTo("]]>", i + 9);
            continue;
        }
        if (rest.startsWith(QLatin1String("<?"))) {
            i = skipTo("?>", i + 2);
            continue;
        }
        if (rest.startsWith(QLatin1String("<!"))) {
            i = skipTo(">", i + 2);
            continue;
        }
        qsizetype j = i + 1;
        const bool endTag = j < n && x[j] == QLatin1Char('/');
        if (endTag) ++j;
        const qsizetype nameStart = j;
        while (j < n && !isXmlSpace(x[j]) && x[j] != QLatin1Char('>') && x[j] != QLatin1Char('/')) ++j;
        const QString name = x.mid(nameStart, j - nameStart);
        const qsizetype attrStart = j;
        QChar quote;
        // Quotes are tracked so a ">" inside an attribute value does not end the tag.
        while (j < n) {
            const QChar c = x[j];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            }
            ++j;
        }
        const qsizetype tagEnd = j;  // the '>'
        // Example: in "<w:br/>" the "/" before ">" makes the tag self-closing, and it is kept out
        // of attrs.
        const bool selfClosing = !endTag && tagEnd > attrStart && x[tagEnd - 1] == QLatin1Char('/');
        const QStringView attrs = QStringView(x).mid(attrStart, (selfClosing ? tagEnd - 1 : tagEnd) - attrStart);
        const qsizetype after = std::min(n, tagEnd + 1);

        // The first start tag is the root, and its namespace declarations decide the prefixes of
        // every name compared below.
        if (!rootSeen && !endTag) {
            rootSeen = true;
            if (odf) {
                textPrefix_ = prefixOf(attrs, kOdfText, textPrefix_);
                officePrefix = prefixOf(attrs, kOdfOffice, officePrefix);
            } else {
                textPrefix_ = prefixOf(attrs, kWordMain, textPrefix_);
            }
            setNames();
        }

        if (ignored.count(name)) {
            if (inText()) addBreak();
            if (!selfClosing) ignoreDepth += endTag ? -1 : 1;
            ignoreDepth = std::max(ignoreDepth, 0);
        } else if (name == para || (odf && name == heading)) {
            // The start and the end of a paragraph both add a break, so text of neighbouring
            // paragraphs never joins.
            addBreak();
            if (!selfClosing) paraDepth = std::max(0, paraDepth + (endTag ? -1 : 1));
        } else if (!odf && name == wordText) {
            if (endTag) {
                wordTextDepth = std::max(0, wordTextDepth - 1);
                segment = -1;
            } else if (!selfClosing) {
                ++wordTextDepth;
                const bool keeps = attributeValue(attrs, QStringLiteral("xml:space")) == QLatin1String("preserve");
                // tagEnd is the ">" of the start tag, where replaced can insert the xml:space
                // attribute; keeps records whether that attribute is already there.
                segments_.push_back({tagEnd, keeps});
                segment = int(segments_.size()) - 1;
            }
        } else if (odf && name == space && !endTag) {
            if (inText()) {
                bool ok = false;
                // Example: <text:s text:c="3"/> adds three blanks. A missing or bad count means
                // one, and counts above 10000 are capped.
                int count = attributeValue(attrs, qualified(textPrefix_, "c")).toInt(&ok);
                if (!ok || count < 1) count = 1;
                count = std::min(count, 10000);
                const int first = int(sources_.size());
                for (int k = 0; k < count; ++k) {
                    text_ += QLatin1Char(' ');
                    // All blanks of one element share its raw tag span. Their segment field holds
                    // the index of the element's first blank in sources_, which replaced uses to
                    // find the whole group.
                    sources_.push_back({i, after, first, Origin::Space});
                }
            }
        } else if (!endTag && breaks.count(name)) {
            // .odt tabs and line breaks count only inside a paragraph, while the .docx elements
            // listed in breaks count anywhere.
            if (!odf || paraDepth > 0) addBreak();
        }
        i = after;
    }
}

QString XmlDocumentText::valueXml(const QString& value) const
{
    const bool odf = dialect_ == Dialect::OpenDocument;
    const QString& t = textPrefix_;
    // A line break or tab of the value: an element of its own; in a .docx the
    // text element is closed around it.
    auto inlineElement = [&](const char* odfName, const char* wordName) -> QString {
        // Example for .docx with prefix "w": a line break becomes "</w:t><w:br/><w:t
        // xml:space="preserve">", closing and reopening the text element around it.
        if (odf) return QLatin1Char('<') + qualified(t, odfName) + QStringLiteral("/>");
        return QStringLiteral("</") + qualified(t, "t") + QStringLiteral("><") + qualified(t, wordName) +
               QStringLiteral("/><") + qualified(t, "t") + QStringLiteral(" xml:space=\"preserve\">");
    };
    const QString lineBreak = inlineElement("line-break", "br");
    const QString tab = inlineElement("tab", "tab");
    QString out;
    out.reserve(value.size() + 8);
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value[i];
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n') {
            // A CR LF pair gives one line break; a lone CR or LF gives one each.
            if (u == u'\r' && i + 1 < n && value[i + 1] == QLatin1Char('\n')) ++i;
            out += lineBreak;
        } else if (u == u'\t') {
            out += tab;
        } else if (u < 0x20 || u == 0xFFFE || u == 0xFFFF) {
            continue;  // not allowed in XML
        } else if (c.isHighSurrogate()) {
            // A high surrogate is written only together with the low one after it; an unpaired
            // half is dropped.
            if (i + 1 < n && value[i + 1].isLowSurrogate()) {
                out += c;
                out += value[++i];
            }
        } else if (c.isLowSurrogate()) {
            continue;
        } else if (u == u'&') {
            out += QStringLiteral("&amp;");
        } else if (u == u'<') {
            out += QStringLiteral("&lt;");
        } else if (u == u'>') {
            out += QStringLiteral("&gt;");
        } else if (u == u' ' && odf) {
            // The reader folds a row of blanks into one; the ones after the first are written as elements.
            qsizetype run = 1;
            while (i + run < n && value[i + run] == QLatin1Char(' ')) ++run;
            out += QLatin1Char(' ');
            if (run > 1) {
                out += QLatin1Char('<') + qualified(t, "s");
                // Example: three blanks give " <text:s text:c="2"/>" and two give " <text:s/>",
                // whose count of one is the default parse assumes.
                if (run > 2) out += QLatin1Char(' ') + qualified(t, "c") + QStringLiteral("=\"") + QString::number(run - 1) + QLatin1Char('"');
                out += QStringLiteral("/>");
            }
            i += run - 1;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray XmlDocumentText::replaced(const std::vector<Replacement>& replacements) const
{
    struct Edit {
        qsizetype start;
        qsizetype end;
        QString text;
    };
    std::vector<Edit> edits;
    std::set<int> touched;
    const bool odf = dialect_ == Dialect::OpenDocument;

    for (const Replacement& r : replacements) {
        // Offsets and lengths count characters of text_, and a span reaching past the end is cut.
        const qsizetype end = std::min<qsizetype>(r.offset + r.length, qsizetype(sources_.size()));
        bool first = true;
        qsizetype k = r.offset;
        while (k < end) {
            const CharSource& s = sources_[size_t(k)];
            if (s.origin == Origin::Data) {
                qsizetype rawEnd = s.rawEnd;
                qsizetype g = k + 1;
                // This groups the following data characters of the same segment whose raw text
                // directly continues the group's, so one contiguous piece of XML becomes one edit.
                while (g < end && sources_[size_t(g)].origin == Origin::Data && sources_[size_t(g)].segment == s.segment &&
                       sources_[size_t(g)].rawStart >= s.rawStart && sources_[size_t(g)].rawStart <= rawEnd) {
                    rawEnd = std::max(rawEnd, sources_[size_t(g)].rawEnd);
                    ++g;
                }
                // Only the first piece of a replacement gets the value; the others are deleted.
                // Example: a .docx placeholder split over two text elements, "##Na" and "me#",
                // gives the value in the first and empty text in the second.
                edits.push_back({s.rawStart, rawEnd, first ? valueXml(r.value) : QString()});
                first = false;
                // The touched text elements get xml:space="preserve" below, so blanks at the edges
                // of the value are kept.
                if (!odf) touched.insert(s.segment);
                k = g;
            } else if (s.origin == Origin::Space) {
                // The element goes when all of its blanks lie in the span.
                const qsizetype firstOfElement = s.segment;
                qsizetype last = firstOfElement;
                while (last + 1 < qsizetype(sources_.size()) && sources_[size_t(last + 1)].origin == Origin::Space &&
                       sources_[size_t(last + 1)].rawStart == s.rawStart)
                    ++last;
                // An element only partly inside the span stays, blanks and all. An example is a
                // <text:s text:c="3"/> of which the span covers only two blanks.
                if (firstOfElement >= r.offset && last < end) {
                    edits.push_back({s.rawStart, s.rawEnd, first ? valueXml(r.value) : QString()});
                    first = false;
                }
                k = last + 1;
            } else {
                ++k;
            }
        }
    }
    for (int seg : touched) {
        const Segment& s = segments_[size_t(seg)];
        // The attribute is inserted at the ">" of the start tag. Text elements that already
        // preserve blanks, and segments without an insertion point, get nothing.
        if (!s.preserves && s.tagInsert >= 0) edits.push_back({s.tagInsert, s.tagInsert, QStringLiteral(" xml:space=\"preserve\"")});
    }
    // The sort is stable, so edits with the same start keep the order in which they were made.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start < b.start; });

    QString out;
    out.reserve(xml_.size() + 64);
    qsizetype pos = 0;
    for (const Edit& e : edits) {
        if (e.start < pos) continue;  // overlapping spans are not asked for
        // The raw XML between edits is copied unchanged, then the edit's text, and copying
        // continues after the edited span.
        out += QStringView(xml_).mid(pos, e.start - pos);
        out += e.text;
        pos = e.end;
    }
    out += QStringView(xml_).mid(pos);
    return out.toUtf8();
}

}  // namespace quorvan::letters
