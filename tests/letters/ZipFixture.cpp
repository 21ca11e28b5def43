/*
 * Builds zip archives in memory and reads them back through QuaZip over a QBuffer, for the
 * template tests. makeZip writes the entries in the given order with a fixed timestamp. The three
 * readers each open their own copy of the bytes. When the archive or the entry cannot be opened
 * they return an empty list, empty bytes, or a StoredEntry with its defaults.
 */
#include "ZipFixture.h"

#include <QBuffer>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace quorvan::test {

QByteArray makeZip(const std::vector<ZipEntry>& entries)
{
    QByteArray out;
    QBuffer buffer(&out);
    QuaZip zip(&buffer);
    // Without data descriptors, sizes and CRC are written into each local header.
    zip.setDataDescriptorWritingEnabled(false);
    zip.open(QuaZip::mdCreate);
    for (const auto& e : entries) {
        QuaZipFile f(&zip);
        QuaZipNewInfo info(e.name);
        info.dateTime = QDateTime(QDate(2024, 3, 1), QTime(12, 0));
        // Method 0 with level 0 stores the entry; otherwise it is deflated at the default level.
        f.open(QIODevice::WriteOnly, info, nullptr, 0, e.stored ? 0 : Z_DEFLATED, e.stored ? 0 : Z_DEFAULT_COMPRESSION);
        f.write(e.data);
        f.close();
    }
    zip.close();
    return out;
}

QStringList zipNames(const QByteArray& bytes)
{
    // QBuffer needs a non-const QByteArray, so the reader works on a copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip)) return {};
    return zip.getFileNameList();
}

QByteArray zipEntry(const QByteArray& bytes, const QString& name)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name)) return {};
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

StoredEntry zipStored(const QByteArray& bytes, const QString& name)
{
    StoredEntry out;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name)) return out;
    QuaZipFileInfo64 info;
    zip.getCurrentFileInfo(&info);
    out.crc = info.crc;
    QuaZipFile f(&zip);
    int level = 0;
    // Raw mode returns the compressed bytes as stored and fills in the method and level instead of
    // inflating.
    if (!f.open(QIODevice::ReadOnly, &out.method, &level, true)) return out;
    out.bytes = f.readAll();
    return out;
}

}  // namespace quorvan::test
