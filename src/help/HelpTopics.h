#pragma once

// The help collection as the program reads it: opening it read-only, its start
// page, and the topic of a window's help keyword. Every window keyword is an
// identifier of the collection's keyword index (see help/de/quorvan.qhp).

#include <QString>
#include <QUrl>

class QHelpEngineCore;

namespace quorvan::help {

// Namespace and virtual folder of Quorvan's help pages (help/de/quorvan.qhp).
inline const QString kHelpNamespace = QStringLiteral("org.quorvan.hilfe");
inline const QString kHelpFolder = QStringLiteral("hilfe");
inline const QString kStartPage = QStringLiteral("index.html");

// The collection's file name beside the program.
inline const QString kCollectionFileName = QStringLiteral("Quorvan.qhc");

// Opens the collection read-only. True when it holds Quorvan's help and its
// documentation file is present; the engine is unusable otherwise.
bool openCollection(QHelpEngineCore& engine, const QString& collectionFile);

// The qthelp address of a page of Quorvan's help ("klassen.html", "schueler.html#bild").
QUrl pageUrl(const QString& page);

class HelpTopics {
public:
    explicit HelpTopics(const QHelpEngineCore& engine) : engine_(engine) {}

    QUrl startPage() const { return pageUrl(kStartPage); }
    // The topic of a help keyword (trimmed): its identifier, else an entry of the
    // keyword index of that name; none for an empty or unknown keyword.
    QUrl find(const QString& keyword) const;
    // The topic, or the start page when the keyword has none.
    QUrl topicOrStart(const QString& keyword) const;

private:
    const QHelpEngineCore& engine_;
};

}  // namespace quorvan::help
