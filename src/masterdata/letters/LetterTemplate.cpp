#include "masterdata/letters/LetterTemplate.h"

#include "masterdata/letters/DocTemplate.h"
#include "masterdata/letters/ZipTemplate.h"

#include <QFile>

namespace quorvan::letters {

std::unique_ptr<LetterTemplate> LetterTemplate::load(const QString& path, const Markers& markers, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Die Vorlage '") + path + QStringLiteral("' kann nicht gelesen werden.\r\n") +
                     file.errorString();
        return nullptr;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Die Vorlage '") + path + QStringLiteral("' kann nicht gelesen werden.\r\n") +
                     file.errorString();
        return nullptr;
    }
    return fromContent(content, markers, error);
}

std::unique_ptr<LetterTemplate> LetterTemplate::fromContent(const QByteArray& content, const Markers& markers,
                                                            QString* error)
{
    if (ZipTemplate::isWordProcessorArchive(content)) return ZipTemplate::read(content, markers, error);
    return std::make_unique<DocTemplate>(content, markers);
}

}  // namespace quorvan::letters
