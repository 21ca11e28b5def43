/*
 * Opens and checks the help collection, builds qthelp page addresses and finds a keyword's topic
 * through the engine. HelpTopics lookups only return pages when openCollection succeeded on the
 * engine first.
 */
#include "help/HelpTopics.h"

#include <QFileInfo>
#include <QHelpEngineCore>
#include <QHelpLink>

namespace quorvan::help {

bool openCollection(QHelpEngineCore& engine, const QString& collectionFile)
{
    // A missing or non-file path fails before the engine is touched.
    if (!QFileInfo(collectionFile).isFile()) return false;
    // The stick may be write-protected, and the help never changes the collection.
    engine.setReadOnly(true);
    engine.setCollectionFile(collectionFile);
    if (!engine.setupData()) return false;
    // A collection that opens but lacks Quorvan's namespace counts as missing help.
    if (!engine.registeredDocumentations().contains(kHelpNamespace)) return false;
    return QFileInfo(engine.documentationFileName(kHelpNamespace)).isFile();
}

QUrl pageUrl(const QString& page)
{
    return QUrl(QStringLiteral("qthelp://") + kHelpNamespace + QLatin1Char('/') + kHelpFolder + QLatin1Char('/') + page);
}

QUrl HelpTopics::find(const QString& keyword) const
{
    const QString k = keyword.trimmed();
    if (k.isEmpty()) return QUrl();
    QList<QHelpLink> links = engine_.documentsForIdentifier(k);
    // Identifier lookup comes first, the keyword index is the fallback; of several matching pages
    // the first is taken.
    if (links.isEmpty()) links = engine_.documentsForKeyword(k);
    return links.isEmpty() ? QUrl() : links.first().url;
}

QUrl HelpTopics::topicOrStart(const QString& keyword) const
{
    const QUrl topic = find(keyword);
    return topic.isEmpty() ? startPage() : topic;
}

}  // namespace quorvan::help
