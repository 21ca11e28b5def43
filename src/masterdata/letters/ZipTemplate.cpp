/*
 * Reads a word processor template from a zip archive held in memory and writes it back with
 * placeholder values filled in. read keeps each entry's stored, still compressed bytes and
 * metadata. For the text parts it also decompresses them, wraps them in XmlDocumentText and scans
 * them for placeholders, numbering those across parts with the main document first. render asks
 * the callback for a value per placeholder and re-encodes only the text parts that got at least
 * one value; other entries are copied raw with their original checksum, method and level.
 * Entry::part links an entry to its TextPart, so render relies on read having built both vectors
 * together.
 */
#include "masterdata/letters/ZipTemplate.h"

#include <QBuffer>
#include <QRegularExpression>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace quorvan::letters {

namespace {

const QString kWordDocument = QStringLiteral("word/document.xml");
const QString kOdfContent = QStringLiteral("content.xml");
const QString kMimetype = QStringLiteral("mimetype");

// Only the leading signature is compared; a damaged archive can still pass here and fail later
// when it is opened.
bool isZip(const QByteArray& content) { return content.startsWith(QByteArrayLiteral("PK\x03\x04")); }

// Text parts in the order their placeholders are listed: the main document first.
int textPartRank(TemplateKind kind, const QString& name)
{
    if (kind == TemplateKind::OpenDocument) {
        if (name == kOdfContent) return 0;
        if (name == QLatin1String("styles.xml")) return 1;  // headers and footers
        return -1;
    }
    if (name == kWordDocument) return 0;
    static const QRegularExpression other(QStringLiteral("^word/(header\\d*|footer\\d*|footnotes|endnotes)\\.xml$"));
    return other.match(name).hasMatch() ? 1 : -1;
}

QString unreadable() { return QStringLiteral("Die Vorlage ist kein lesbares Dokument (Zip-Archiv beschädigt)."); }

}  // namespace

bool ZipTemplate::isWordProcessorArchive(const QByteArray& content)
{
    if (!isZip(content)) return false;
    QByteArray copy = content;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip)) return false;
    const QStringList names = zip.getFileNameList();
    return names.contains(kWordDocument) || names.contains(kOdfContent);
}

std::unique_ptr<ZipTemplate> ZipTemplate::read(const QByteArray& content, const Markers& markers, QString* error)
{
    QByteArray copy = content;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip)) {
        if (error) *error = unreadable();
        return nullptr;
    }
    std::unique_ptr<ZipTemplate> t(new ZipTemplate);
    const QStringList names = zip.getFileNameList();
    // Any archive without word/document.xml is taken as OpenDocument, and this dialect decides how
    // XmlDocumentText reads every text part.
    t->kind_ = names.contains(kWordDocument) ? TemplateKind::OfficeOpenXml : TemplateKind::OpenDocument;
    const auto dialect = t->kind_ == TemplateKind::OfficeOpenXml ? XmlDocumentText::Dialect::OfficeOpenXml
                                                                 : XmlDocumentText::Dialect::OpenDocument;

    std::vector<std::pair<int, size_t>> textEntries;  // rank, entry index
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            if (error) *error = unreadable();
            return nullptr;
        }
        Entry e;
        e.name = info.name;
        e.dateTime = info.dateTime;
        e.internalAttr = info.internalAttr;
        e.externalAttr = info.externalAttr;
        e.crc = info.crc;
        e.size = info.uncompressedSize;
        {
            QuaZipFile raw(&zip);
            // The last argument opens the entry raw: readAll returns the compressed bytes and
            // method and level are filled in, so render can copy the entry without recompressing
            // it.
            if (!raw.open(QIODevice::ReadOnly, &e.method, &e.level, true)) {
                if (error) *error = unreadable();
                return nullptr;
            }
            e.stored = raw.readAll();
            raw.close();
        }
        const int rank = textPartRank(t->kind_, e.name);
        if (rank >= 0 || (t->kind_ == TemplateKind::OpenDocument && e.name == kMimetype)) {
            // Bit 0 of the zip general-purpose flags marks an encrypted entry; it is refused only
            // for entries that must be decompressed.
            if (info.flags & 1) {
                if (error) *error = QStringLiteral("Die Vorlage ist verschlüsselt und kann nicht verwendet werden.");
                return nullptr;
            }
            QuaZipFile file(&zip);
            if (!file.open(QIODevice::ReadOnly)) {
                if (error) *error = unreadable();
                return nullptr;
            }
            e.plain = file.readAll();
            file.close();
            // A short read or an inflate error rejects the whole template, e.g. 900 bytes read for
            // an entry whose header says 1000.
            if (file.getZipError() != UNZ_OK || quint64(e.plain.size()) != e.size) {
                if (error) *error = unreadable();
                return nullptr;
            }
            // Only the index is kept, since entries_ still grows and may move its elements.
            if (rank >= 0) textEntries.emplace_back(rank, t->entries_.size());
        }
        t->entries_.push_back(std::move(e));
    }
    if (zip.getZipError() != UNZ_OK) {
        if (error) *error = unreadable();
        return nullptr;
    }

    // A stable sort keeps archive order within a rank, so the main document's placeholders come
    // first, then the other parts in archive order.
    std::stable_sort(textEntries.begin(), textEntries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const PlaceholderScanner scanner(markers);
    for (const auto& [rank, index] : textEntries) {
        Entry& e = t->entries_[index];
        TextPart part;
        part.text = std::make_unique<XmlDocumentText>(e.plain, dialect);
        part.placeholders = scanner.scanText(part.text->text());
        // With three placeholders in word/document.xml and two in word/header1.xml, the header's
        // firstIndex is 3 and its second placeholder is asked for as index 4.
        part.firstIndex = int(t->names_.size());
        for (const auto& p : part.placeholders) t->names_ << p.name;
        e.part = int(t->parts_.size());
        // The parsed text now stands for the part; only the mimetype entry keeps its plain bytes
        // for render.
        e.plain.clear();
        t->parts_.push_back(std::move(part));
    }
    return t;
}

std::optional<QByteArray> ZipTemplate::render(const ValueFor& valueFor, QString* error) const
{
    // The new content of every text part that has a value for a placeholder.
    std::vector<QByteArray> edited(parts_.size());
    std::vector<bool> changed(parts_.size(), false);
    for (size_t pi = 0; pi < parts_.size(); ++pi) {
        const TextPart& part = parts_[pi];
        std::vector<XmlDocumentText::Replacement> replacements;
        for (size_t k = 0; k < part.placeholders.size(); ++k) {
            const Placeholder& p = part.placeholders[k];
            const std::optional<QString> v = valueFor(part.firstIndex + int(k), p.name);
            // A placeholder without a value keeps its text; a part where none gets a value is not
            // re-encoded and goes out as stored.
            if (v) replacements.push_back({p.offset, p.length, *v});
        }
        if (replacements.empty()) continue;
        edited[pi] = part.text->replaced(replacements);
        changed[pi] = true;
    }

    QByteArray out;
    {
        QBuffer buffer(&out);
        QuaZip zip(&buffer);
        // No data descriptors are written after the entries.
        zip.setDataDescriptorWritingEnabled(false);
        if (!zip.open(QuaZip::mdCreate)) {
            if (error) *error = QStringLiteral("Das Dokument konnte nicht zusammengesetzt werden.");
            return std::nullopt;
        }
        std::vector<const Entry*> order;
        // The mimetype entry is moved to the front; all others keep their archive order.
        for (const Entry& e : entries_)
            if (kind_ == TemplateKind::OpenDocument && e.name == kMimetype) order.insert(order.begin(), &e);
            else order.push_back(&e);

        for (const Entry* e : order) {
            QuaZipNewInfo info(e->name);
            info.dateTime = e->dateTime;
            info.internalAttr = e->internalAttr;
            info.externalAttr = e->externalAttr;
            QuaZipFile file(&zip);
            bool ok = false;
            if (e->part >= 0 && changed[size_t(e->part)]) {
                // An edited part is deflated afresh, so the writer computes its new checksum and
                // sizes.
                ok = file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION) &&
                     file.write(edited[size_t(e->part)]) == edited[size_t(e->part)].size();
            } else if (kind_ == TemplateKind::OpenDocument && e->name == kMimetype) {
                // Readers recognise the document by this entry: first, stored, no extra field.
                QByteArray plain = e->plain;
                // Method 0 and level 0 write the entry stored, uncompressed.
                ok = file.open(QIODevice::WriteOnly, info, nullptr, 0, 0, 0) && file.write(plain) == plain.size();
            } else {
                // Raw write: the stored bytes go in unchanged, so the original checksum and
                // uncompressed size must be given, since they cannot be computed from compressed
                // data.
                info.uncompressedSize = ulong(e->size);
                ok = file.open(QIODevice::WriteOnly, info, nullptr, e->crc, e->method, e->level, true) &&
                     file.write(e->stored) == e->stored.size();
            }
            file.close();
            if (!ok || file.getZipError() != ZIP_OK) {
                if (error) *error = QStringLiteral("Das Dokument konnte nicht zusammengesetzt werden.");
                return std::nullopt;
            }
        }
        // Closing writes the central directory; only after that does out hold a complete archive.
        zip.close();
        if (zip.getZipError() != ZIP_OK) {
            if (error) *error = QStringLiteral("Das Dokument konnte nicht zusammengesetzt werden.");
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace quorvan::letters
