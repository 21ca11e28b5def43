#pragma once

// The help collection built from help/ (Quorvan.qhc with its Quorvan.qch), copied
// into a folder of the test so that the search index it makes stays there.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace quorvan::test {

class HelpCollection {
public:
    HelpCollection()
    {
        const QFileInfo built(QStringLiteral(QUORVAN_HELP_COLLECTION));
        for (const char* name : {"Quorvan.qhc", "Quorvan.qch"})
            copied_ &= QFile::copy(built.absolutePath() + QLatin1Char('/') + QLatin1String(name), dir_.filePath(QLatin1String(name)));
    }
    bool ok() const { return dir_.isValid() && copied_; }
    QString file() const { return dir_.filePath(QStringLiteral("Quorvan.qhc")); }
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool copied_ = true;
};

}  // namespace quorvan::test
