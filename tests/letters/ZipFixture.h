#pragma once

// Small zip archives for the template tests, written and read through QuaZip.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvan::test {

struct ZipEntry {
    QString name;
    QByteArray data;
    bool stored = false;  // uncompressed; otherwise deflated
};

QByteArray makeZip(const std::vector<ZipEntry>& entries);
// Names in archive order.
QStringList zipNames(const QByteArray& zip);
// The uncompressed content of an entry; empty when missing.
QByteArray zipEntry(const QByteArray& zip, const QString& name);
// The entry as stored (compressed bytes), its method and CRC.
struct StoredEntry {
    QByteArray bytes;
    int method = -1;
    quint32 crc = 0;
};
StoredEntry zipStored(const QByteArray& zip, const QString& name);

}  // namespace quorvan::test
