// The template engine: placeholders in .DOC bytes (single bytes and UTF-16LE)
// replaced in place with the file keeping its length, and placeholders in the
// text of .odt and .docx archives, also where they are split over runs.

#include "ZipFixture.h"

#include "masterdata/letters/DocTemplate.h"
#include "masterdata/letters/LetterTemplate.h"
#include "masterdata/letters/PlaceholderScanner.h"
#include "masterdata/letters/ZipTemplate.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

using namespace quorvan::letters;
using namespace quorvan::test;

namespace {

using Values = std::map<QString, QString>;

// Values looked up by placeholder name without regard to case; a name without
// a value stays as it is.
LetterTemplate::ValueFor byName(const Values& values)
{
    // The lambda captures the map by value, so the returned function stays valid after the
    // caller's map is gone. Lookup scans every pair and compares names without regard to case, so
    // {"name", "x"} answers a placeholder read as "Name". Returning nullopt leaves the placeholder
    // text untouched, which the "name without a value stays" case expects. The int argument is
    // ignored here.
    return [values](int, const QString& name) -> std::optional<QString> {
        for (const auto& [k, v] : values)
            if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
        return std::nullopt;
    };
}

// Encodes one byte per QChar through the scanner's own cp1252Byte, so templates and expected
// output use the same code page mapping as the engine. "Ł" in the "outside the code page" case
// therefore yields the same byte the engine writes, "?".
QByteArray cp1252(const QString& s)
{
    QByteArray out;
    for (QChar c : s) out.append(char(PlaceholderScanner::cp1252Byte(c)));
    return out;
}

// Writes the low byte, then the high byte, of each UTF-16 unit, so "A" becomes 0x41 0x00. A
// character beyond the BMP arrives as two surrogate units, and each is written this way.
QByteArray utf16le(const QString& s)
{
    QByteArray out;
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Builds a fresh DocTemplate from the same bytes and markers, so rendering does not share state
// with the template whose names a case checks. No error string is requested.
QByteArray renderBytes(const QByteArray& content, const Markers& markers, const Values& values)
{
    DocTemplate t(content, markers);
    return *t.render(byName(values), nullptr);
}

// Reads to the end; any parse error makes the result false, for instance a raw "&" or "<" that a
// replacement put into the text.
bool wellFormed(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) r.readNext();
    return !r.hasError();
}

}  // namespace

// Each placeholder's bytes, markers included, are the room for its value. The value is cut to that
// width or padded with blanks to it, so the file keeps its length.
TEST(DocTemplate, SingleByteCases)
{
    const Markers standard;
    struct Case {
        const char* what;
        QString tpl;
        Markers markers;
        Values values;
        QString expected;
        QStringList names;
    };
    // Worked widths: "##Name#" is 7 bytes, so "Anna Meier" becomes "Anna Me". "##DatumHeute#" is
    // 13, so a 10-character date gets 3 blanks. With the standard markers, "##Name##" ends at its
    // first "#" (7 bytes), so "Anna" plus 3 blanks is written and the last "#" stays.
    const Case cases[] = {
        {"cut to the placeholder", "Brief an ##Name#.", standard, {{"Name", "Anna Meier"}}, "Brief an Anna Me.", {"Name"}},
        {"padded date", "##DatumHeute#", standard, {{"DatumHeute", "05.03.2024"}}, "05.03.2024   ", {"DatumHeute"}},
        {"blanks reserve room", "##Name      #", standard, {{"Name", "Anna Meier"}}, "Anna Meier   ", {"Name"}},
        {"two placeholders", "Sehr geehrte ##Anrede# ##Name#", standard, {{"Anrede", "Frau"}, {"Name", "Meier"}},
         "Sehr geehrte Frau      Meier  ", {"Anrede", "Name"}},
        {"longer value cut", "##Ort#", standard, {{"Ort", QStringLiteral("Mönchengladb")}}, QStringLiteral("Mönche"), {"Ort"}},
        {"end marker changed to ##", "##Name##", {"##", "##"}, {{"Name", "Anna"}}, "Anna    ", {"Name"}},
        {"standard end marker before ##", "##Name##", standard, {{"Name", "Anna"}}, "Anna   #", {"Name"}},
        {"no end marker", "Text ##Name ohne Ende", standard, {{"Name", "Anna"}}, "Text ##Name ohne Ende", {}},
        {"no placeholder across a line end", "##Na\r\nme# ##Ort#", standard, {{"Na\r\nme", "x"}, {"Ort", "Bonn"}},
         "##Na\r\nme# Bonn  ", {"Ort"}},
        {"markers without regard to case", "<ANameB>", {"<a", "b>"}, {{"name", "x"}}, "x       ", {"Name"}},
        {"markers trimmed", "[[Name]]", {" [[ ", " ]] "}, {{"Name", "Anna"}}, "Anna    ", {"Name"}},
        {"name without a value stays", "##Frei# ##Name#", standard, {{"Name", "Anna"}}, "##Frei# Anna   ", {"Frei", "Name"}},
        {"character outside the code page", "##N#", standard, {{"N", QStringLiteral("Łx")}}, "?x  ", {"N"}},
        {"line end in a value becomes a blank", "##Ort  #", standard, {{"Ort", "a\r\nb"}}, "a  b    ", {"Ort"}},
        {"empty marker finds nothing", "##Name#", {"", "#"}, {{"Name", "x"}}, "##Name#", {}},
    };
    // Names come from one DocTemplate and the rendering from another built from the same bytes.
    // The size check is the in-place rule that a .DOC letter depends on.
    for (const auto& c : cases) {
        const QByteArray tpl = cp1252(c.tpl);
        DocTemplate t(tpl, c.markers);
        EXPECT_EQ(t.placeholderNames(), c.names) << c.what;
        const QByteArray out = renderBytes(tpl, c.markers, c.values);
        EXPECT_EQ(out.size(), tpl.size()) << c.what;
        EXPECT_EQ(out, cp1252(c.expected)) << c.what;
    }
}

TEST(DocTemplate, Utf16TextBetweenBinaryDataKeepsEveryOtherByte)
{
    // A binary head with stray "#" bytes, UTF-16LE text at an odd offset, more
    // binary data and a single-byte placeholder at the end.
    QByteArray head("\xD0\xCF\x11\xE0##\x00\x01##\x02#", 12);
    // Three zero bytes make the head 15 bytes long, so the UTF-16 text starts at an odd offset, as
    // the assertion below confirms. The scanner must find wide text that is not aligned to two
    // bytes.
    head.append(QByteArray(3, '\0'));
    const QByteArray text = utf16le(QStringLiteral("Sehr geehrte ##Anrede# ##Name      #,\r##Ohne Ende"));
    // These "#" bytes sit between zeros and other binary bytes. They look like fragments of wide
    // or narrow markers but close no placeholder, and the expected output keeps them unchanged.
    const QByteArray middle("\x00#\x00#\x00\x13\xFF#\x01##\x02", 12);
    const QByteArray tail = cp1252(QStringLiteral(" ##Ort#"));
    const QByteArray tpl = head + text + middle + tail;
    ASSERT_EQ(head.size() % 2, 1);

    DocTemplate t(tpl, Markers{});
    // "##Ohne Ende" has no end marker, and the stray "#" runs in the binary parts open nothing, so
    // only three names are found, in file order.
    EXPECT_EQ(t.placeholderNames(), (QStringList{"Anrede", "Name", "Ort"}));
    const QByteArray out =
        renderBytes(tpl, Markers{}, {{"Anrede", "Frau"}, {"Name", QStringLiteral("Anna Müller")}, {"Ort", "Köln"}});

    // Widths in UTF-16 units: "##Anrede#" is 9, so "Frau" plus 5 blanks, followed by the text's
    // own space. "##Name      #" is 13, so "Anna Müller" (11) plus 2 blanks. The single-byte
    // "##Ort#" is 6 bytes, so "Köln" plus 2 blanks.
    const QByteArray expected = head +
                                utf16le(QStringLiteral("Sehr geehrte Frau      Anna Müller  ,\r##Ohne Ende")) +
                                middle + cp1252(QStringLiteral(" Köln  "));
    EXPECT_EQ(out.size(), tpl.size());
    EXPECT_EQ(out, expected);
}

TEST(DocTemplate, WideValueCutInsideASurrogatePairLeavesABlank)
{
    Placeholder p;
    p.length = 4;  // two UTF-16 units
    p.wide = true;
    // Four bytes hold "a" and one more unit. The emoji is a surrogate pair, and its first unit
    // alone would be half a character, so a blank fills the room instead.
    EXPECT_EQ(PlaceholderScanner::fitted(QStringLiteral("a\U0001F600"), p), utf16le(QStringLiteral("a ")));
}

TEST(DocTemplate, ManyStartMarkersWithoutEndStayFast)
{
    // Every "##" of a long line without an end marker opens no placeholder.
    QByteArray tpl(200000, 'x');
    // A "<" every third byte gives about 66,700 start markers and no ">". The assertion only
    // checks that no name is found; how long the scan takes shows in the test's run time.
    for (int i = 0; i < tpl.size(); i += 3) tpl[i] = '<';
    DocTemplate t(tpl, Markers{"<", ">"});
    EXPECT_TRUE(t.placeholderNames().isEmpty());
}

// --- .odt and .docx ---------------------------------------------------------

namespace {

// Traps in this content: "##Name#" is split as "##Na" in span T1, "me" outside, and "#" in span
// T2. "##DatumHeute" is followed by <text:s c="4"/> before its "#". An annotation holds "##Nicht#"
// twice, which must stay. "##Ohne…Ende#" crosses a line break. "##Zeichen&amp;Co#" has the name
// "Zeichen&Co" once unescaped.
const QByteArray kOdtContent = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.3\"><office:body><office:text>\n"
    "<text:p text:style-name=\"P1\">Hallo <text:span text:style-name=\"T1\">##Na</text:span>me"
    "<text:span text:style-name=\"T2\">#</text:span>, heute ist ##DatumHeute<text:s text:c=\"4\"/>#.</text:p>\n"
    "<text:p>##Firma#<office:annotation><dc:creator>##Nicht#</dc:creator><text:p>##Nicht#</text:p>"
    "</office:annotation></text:p>\n"
    "<text:p>##Ohne<text:line-break/>Ende# &amp; ##Zeichen&amp;Co#</text:p>\n"
    "</office:text></office:body></office:document-content>\n");

// The page header holds another "##Name#", which the name list reports after those of content.xml.
const QByteArray kOdtStyles = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:master-styles>"
    "<style:master-page style:name=\"Standard\"><style:header><text:p>Kopf: ##Name#</text:p></style:header>"
    "</style:master-page></office:master-styles></office:document-styles>\n");

const QByteArray kMimetype = QByteArrayLiteral("application/vnd.oasis.opendocument.text");

// Fixed, non-text bytes from a simple formula, recomputed at the end to compare with the unpacked
// entry.
QByteArray binaryPicture()
{
    QByteArray b;
    for (int i = 0; i < 5000; ++i) b.append(char((i * 7919) % 251));
    return b;
}

}  // namespace

TEST(ZipTemplate, OdtPlaceholdersSplitOverSpansAreReplacedWhole)
{
    // "mimetype" second and compressed here: the letter puts it first and stored.
    const QByteArray odt = makeZip({{"META-INF/manifest.xml", "<manifest/>"},
                                    {"mimetype", kMimetype},
                                    {"content.xml", kOdtContent},
                                    {"styles.xml", kOdtStyles},
                                    {"Pictures/bild.png", binaryPicture()}});
    QString error;
    // The kind is chosen from the bytes alone, here an archive carrying the OpenDocument mimetype.
    const auto t = LetterTemplate::fromContent(odt, Markers{}, &error);
    ASSERT_TRUE(t) << error.toStdString();
    EXPECT_EQ(t->kind(), TemplateKind::OpenDocument);
    // Names keep document order and repeats: "Name" again comes from styles.xml. The annotation
    // and line-break cases contribute none.
    EXPECT_EQ(t->placeholderNames(), (QStringList{"Name", "DatumHeute", "Firma", "Zeichen&Co", "Name"}));

    // "Nicht" and "Ohne\nEnde" get the value "falsch". If the engine replaced text inside
    // annotations or across a line break, "falsch" would show up in the checks below.
    const auto out = t->render(byName({{"Name", "Anna Meier"},
                                       {"DatumHeute", "05.03.2024"},
                                       {"Firma", QStringLiteral("Müller & Söhne <GmbH>  Nord")},
                                       {"Zeichen&Co", "ok"},
                                       {"Nicht", "falsch"},
                                       {"Ohne\nEnde", "falsch"}}),
                               &error);
    ASSERT_TRUE(out) << error.toStdString();

    EXPECT_EQ(zipNames(*out), (QStringList{"mimetype", "META-INF/manifest.xml", "content.xml", "styles.xml",
                                           "Pictures/bild.png"}));
    // The first local header: "mimetype", stored, no extra field, its text right behind.
    EXPECT_EQ(out->mid(0, 4), QByteArray("PK\x03\x04"));
    // ZIP local header layout: bytes 8–9 are the compression method (0 is stored), 28–29 the
    // extra-field length, and the file name starts at 30. The entry's data follows directly after
    // the 8-byte name.
    EXPECT_EQ(out->at(8), 0);
    EXPECT_EQ(out->at(9), 0);
    EXPECT_EQ(out->at(28), 0);
    EXPECT_EQ(out->at(29), 0);
    EXPECT_EQ(out->mid(30, 8 + kMimetype.size()), "mimetype" + kMimetype);

    const QByteArray content = zipEntry(*out, "content.xml");
    EXPECT_TRUE(wellFormed(content));
    // The whole value goes into the span where the placeholder starts. The later span T2 is left
    // empty. The <text:s> inside "##DatumHeute    #" is dropped together with the placeholder.
    EXPECT_TRUE(content.contains(
        "Hallo <text:span text:style-name=\"T1\">Anna Meier</text:span><text:span text:style-name=\"T2\"></text:span>, "
        "heute ist 05.03.2024.</text:p>"))
        << content.toStdString();
    // "&", "<" and ">" in the value are escaped. Of the value's two blanks, the second becomes
    // <text:s/>, because ODF collapses repeated plain spaces.
    EXPECT_TRUE(content.contains(QStringLiteral("<text:p>Müller &amp; Söhne &lt;GmbH&gt; <text:s/>Nord<office:annotation>"
                                                "<dc:creator>##Nicht#</dc:creator><text:p>##Nicht#</text:p>")
                                     .toUtf8()))
        << content.toStdString();
    EXPECT_TRUE(content.contains("<text:p>##Ohne<text:line-break/>Ende# &amp; ok</text:p>")) << content.toStdString();
    // styles.xml is compared whole: apart from the placeholder, every byte of the entry is as
    // before.
    EXPECT_EQ(zipEntry(*out, "styles.xml"), QByteArray(kOdtStyles).replace("##Name#", "Anna Meier"));

    // Entries without placeholders are copied as they were stored.
    const auto before = zipStored(odt, "Pictures/bild.png");
    // Equal compressed bytes, method and CRC show the entry was copied raw, not unpacked and
    // packed again.
    const auto after = zipStored(*out, "Pictures/bild.png");
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.method, before.method);
    EXPECT_EQ(after.crc, before.crc);
    EXPECT_EQ(zipEntry(*out, "Pictures/bild.png"), binaryPicture());
}

TEST(ZipTemplate, DocxPlaceholdersSplitOverRunsAreReplacedWhole)
{
    // Traps here: "##Anr" and "ede#" sit in two runs with a proofErr between them, and the second
    // run is bold. instrText and delText hold "##Feld#" and "##Weg#", which must stay.
    // "##Tab…Stopp#" crosses a <w:tab/>.
    const QByteArray document = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        "<w:p><w:r><w:t xml:space=\"preserve\">Sehr geehrte </w:t></w:r><w:r><w:t>##Anr</w:t></w:r>"
        "<w:proofErr w:type=\"spellStart\"/><w:r><w:rPr><w:b/></w:rPr><w:t>ede#</w:t></w:r>"
        "<w:proofErr w:type=\"spellEnd\"/><w:r><w:t xml:space=\"preserve\"> ##Name#,</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>##Adresse#</w:t></w:r></w:p>"
        "<w:p><w:r><w:instrText> ##Feld# </w:instrText></w:r><w:r><w:delText>##Weg#</w:delText></w:r>"
        "<w:r><w:t>##Tab</w:t><w:tab/><w:t>Stopp#</w:t></w:r></w:p>"
        "</w:body></w:document>\n");
    const QByteArray header = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p><w:r><w:t>##DatumHeute#</w:t>"
        "</w:r></w:p></w:hdr>");
    const QByteArray types = QByteArrayLiteral("<Types/>");
    const QByteArray docx = makeZip({{"[Content_Types].xml", types},
                                     {"word/header1.xml", header},
                                     {"word/document.xml", document},
                                     {"word/media/image1.png", binaryPicture()}});
    QString error;
    const auto t = LetterTemplate::fromContent(docx, Markers{}, &error);
    ASSERT_TRUE(t) << error.toStdString();
    EXPECT_EQ(t->kind(), TemplateKind::OfficeOpenXml);
    // The main document first, then headers and footers.
    EXPECT_EQ(t->placeholderNames(), (QStringList{"Anrede", "Name", "Adresse", "DatumHeute"}));

    const auto out = t->render(byName({{"Anrede", "Frau"},
                                       {"Name", "Meier"},
                                       {"Adresse", "Weg 1\r\nBonn"},
                                       {"DatumHeute", "05.03.2024"},
                                       {"Feld", "x"},
                                       {"Weg", "x"}}),
                               &error);
    ASSERT_TRUE(out) << error.toStdString();
    EXPECT_EQ(zipNames(*out), zipNames(docx));
    const QByteArray doc = zipEntry(*out, "word/document.xml");
    EXPECT_TRUE(wellFormed(doc)) << doc.toStdString();
    // The value lands in the first run, whose <w:t> gains xml:space="preserve". The bold run keeps
    // its properties with empty text.
    EXPECT_TRUE(doc.contains("<w:r><w:t xml:space=\"preserve\">Frau</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
                             "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\"></w:t></w:r>"))
        << doc.toStdString();
    EXPECT_TRUE(doc.contains("<w:t xml:space=\"preserve\"> Meier,</w:t>")) << doc.toStdString();
    // A line end in a value splits the text into two <w:t> elements with a <w:br/> between them;
    // the "\r\n" itself is not written.
    EXPECT_TRUE(doc.contains("<w:t xml:space=\"preserve\">Weg 1</w:t><w:br/><w:t xml:space=\"preserve\">Bonn</w:t>"))
        << doc.toStdString();
    // Field codes, deleted text and a placeholder across a tab come out exactly as they went in,
    // despite the values offered for "Feld" and "Weg".
    EXPECT_TRUE(doc.contains("<w:instrText> ##Feld# </w:instrText></w:r><w:r><w:delText>##Weg#</w:delText>"));
    EXPECT_TRUE(doc.contains("<w:t>##Tab</w:t><w:tab/><w:t>Stopp#</w:t>"));
    EXPECT_TRUE(zipEntry(*out, "word/header1.xml").contains("<w:t xml:space=\"preserve\">05.03.2024</w:t>"));
    EXPECT_EQ(zipStored(*out, "[Content_Types].xml").bytes, zipStored(docx, "[Content_Types].xml").bytes);
    EXPECT_EQ(zipStored(*out, "word/media/image1.png").bytes, zipStored(docx, "word/media/image1.png").bytes);
}

TEST(ZipTemplate, OtherZipArchivesAndDamagedOnesAreByteTemplates)
{
    // The third field stores this entry uncompressed.
    const QByteArray plainZip = makeZip({{"liesmich.txt", "##Name#", true}});
    EXPECT_FALSE(ZipTemplate::isWordProcessorArchive(plainZip));
    const auto t = LetterTemplate::fromContent(plainZip, Markers{}, nullptr);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind(), TemplateKind::Bytes);

    // Only a local-header signature followed by filler. Like the plain zip above, it falls back to
    // the byte engine rather than failing to load.
    const QByteArray damaged = QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x');
    const auto d = LetterTemplate::fromContent(damaged, Markers{}, nullptr);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind(), TemplateKind::Bytes);
}
