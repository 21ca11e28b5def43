/*
 * Reads a template file once and picks its kind from the content: a word-processor zip archive
 * goes to ZipTemplate::read, and anything else becomes a DocTemplate. Every failure, whether in
 * opening, reading or unpacking, ends as one cannotRead message naming the file.
 */
#include "masterdata/letters/LetterTemplate.h"

#include "masterdata/letters/DocTemplate.h"
#include "masterdata/letters/ZipTemplate.h"

#include <QDir>
#include <QFile>

namespace quorvan::letters {

QString LetterTemplate::cannotRead(const QString& path, const QString& reason)
{
    return QStringLiteral("Die Vorlage '") + QDir::toNativeSeparators(path) +
           QStringLiteral("' kann nicht gelesen werden.\r\n") + reason;
}

std::unique_ptr<LetterTemplate> LetterTemplate::load(const QString& path, const Markers& markers, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = cannotRead(path, file.errorString());
        return nullptr;
    }
    const QByteArray content = file.readAll();
    // A read error after a successful open is caught here, and the content is then not parsed at
    // all.
    QString reason = file.error() != QFileDevice::NoError ? file.errorString() : QString();
    std::unique_ptr<LetterTemplate> t;
    if (reason.isEmpty()) t = fromContent(content, markers, &reason);
    // With no read error, the reason is whatever ZipTemplate::read left; a DocTemplate is always
    // made, so byte templates never fail at this point.
    if (!t && error) *error = cannotRead(path, reason);
    return t;
}

std::unique_ptr<LetterTemplate> LetterTemplate::fromContent(const QByteArray& content, const Markers& markers,
                                                            QString* error)
{
    if (ZipTemplate::isWordProcessorArchive(content)) return ZipTemplate::read(content, markers, error);
    return std::make_unique<DocTemplate>(content, markers);
}

}  // namespace quorvan::letters
