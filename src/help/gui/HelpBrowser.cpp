/*
 * A QTextBrowser that takes help pages and their pictures and style sheets from the help engine
 * and decides clicked links itself: qthelp links stay in the browser, any other link goes to the
 * platform's open. In both paths a relative address is first resolved against the page shown.
 */
#include "help/gui/HelpBrowser.h"

#include "core/Platform.h"

#include <QHelpEngineCore>

namespace quorvan::help {

HelpBrowser::HelpBrowser(QHelpEngineCore* engine, Platform& platform, QWidget* parent)
    : QTextBrowser(parent), engine_(engine), platform_(platform)
{
    setObjectName(QStringLiteral("browser"));
    // With automatic opening off, followLink decides every clicked anchor.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

void HelpBrowser::followLink(const QUrl& link)
{
    const QUrl target = link.isRelative() ? source().resolved(link) : link;
    if (target.scheme() == QLatin1String("qthelp")) {
        setSource(target);
        return;
    }
    // Web addresses and mail links leave the help.
    platform_.openDocument(target.toString());
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    // With no engine (help missing) even qthelp names fall through to the base loader.
    if (engine_ && url.scheme() == QLatin1String("qthelp")) {
        const QByteArray data = engine_->fileData(url);
        // Pages and style sheets come back as UTF-8 decoded text; pictures and other resources as
        // raw bytes.
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(data);
        return data;
    }
    return QTextBrowser::loadResource(type, url);
}

}  // namespace quorvan::help
