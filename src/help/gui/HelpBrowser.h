#pragma once

// The page view of the help window: shows the pages of the help collection with
// their pictures and style sheet; links out of the help (web, mail) go to the
// platform's "open".

#include <QTextBrowser>

class QHelpEngineCore;

namespace quorvan {
class Platform;
}

namespace quorvan::help {

class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(QHelpEngineCore* engine, Platform& platform, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void followLink(const QUrl& link);

    QHelpEngineCore* engine_;  // null while the help is missing
    Platform& platform_;
};

}  // namespace quorvan::help
