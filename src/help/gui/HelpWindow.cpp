/*
 * Builds the help window around a QHelpEngine it owns: a splitter holds a tab widget for
 * navigation and a HelpBrowser for pages, and the toolbar drives the browser. The constructor
 * opens the collection first; when that fails the browser gets no engine, all toolbar actions stay
 * disabled, the tabs are hidden and a message page is shown, and showCommand and search return at
 * once. Otherwise contents, index and search tabs are built from the engine's own widgets, the
 * full-text index is scheduled, and each page change updates the title and the marked contents
 * entry. Pages are opened through openPage.
 */
#include "help/gui/HelpWindow.h"

#include "help/HelpTopics.h"
#include "help/gui/HelpBrowser.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quorvan::help {

namespace {

// Stacks the given widgets in a new widget with 4-pixel margins; the index and search tabs are
// built this way.
QWidget* column(QWidget* parent, std::initializer_list<QWidget*> widgets, const QString& name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(4, 4, 4, 4);
    for (QWidget* child : widgets) layout->addWidget(child);
    return w;
}

}  // namespace

QString HelpWindow::missingHelpHeading() { return QStringLiteral("Die Hilfe fehlt"); }

HelpWindow::HelpWindow(const QString& collectionFile, Platform& platform, QWidget* parent)
    : QMainWindow(parent, Qt::Window), platform_(platform)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quorvan - Hilfe"));
    setWindowIcon(QApplication::windowIcon());
    resize(1000, 680);

    // The engine starts with no collection; openCollection sets the real file and reports whether
    // it is usable.
    engine_ = std::make_unique<QHelpEngine>(QString());
    available_ = openCollection(*engine_, collectionFile);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    tabs_ = new QTabWidget(splitter);
    tabs_->setObjectName(QStringLiteral("tabs"));
    // A null engine keeps loadResource away from a collection that failed to open.
    browser_ = new HelpBrowser(available_ ? engine_.get() : nullptr, platform_, splitter);
    browser_->setMinimumWidth(420);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({320, 680});
    setCentralWidget(splitter);
    // The toolbar needs browser_ for its back and forward slots and available_ for its enabled
    // states, so it is built after both.
    buildToolBar();

    // Without the help no navigation is built and no browser signals are connected.
    if (!available_) {
        showMissingHelp(collectionFile);
        return;
    }
    buildNavigation();
    refreshSearchIndex(collectionFile);
    // The browser reports the new page before source() names it.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        const QString title = browser_->documentTitle();
        // The title falls back to the bare window title when the page has none.
        setWindowTitle(title.isEmpty() ? QStringLiteral("Quorvan - Hilfe") : QStringLiteral("Quorvan - Hilfe - ") + title);
        syncContents(url);
    });
    // Back and forward follow the browser's history from here on.
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
}

HelpWindow::~HelpWindow()
{
    // The navigation widgets work on the engine's models: they go first.
    delete takeCentralWidget();
}

void HelpWindow::buildToolBar()
{
    auto* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    back_ = bar->addAction(QStringLiteral("Zurück"), browser_, &QTextBrowser::backward);
    back_->setShortcut(QKeySequence::Back);
    back_->setEnabled(false);
    forward_ = bar->addAction(QStringLiteral("Vor"), browser_, &QTextBrowser::forward);
    forward_->setShortcut(QKeySequence::Forward);
    forward_->setEnabled(false);
    auto* home = bar->addAction(QStringLiteral("Startseite"), this, [this] { openPage(pageUrl(kStartPage)); });
    bar->addSeparator();
    auto* print = bar->addAction(QStringLiteral("Drucken"), this, &HelpWindow::printPage);
    print->setShortcut(QKeySequence::Print);
    bar->addSeparator();
    auto* larger = bar->addAction(QStringLiteral("Schrift größer"), this, [this] { browser_->zoomIn(1); });
    larger->setShortcut(QKeySequence::ZoomIn);
    auto* smaller = bar->addAction(QStringLiteral("Schrift kleiner"), this, [this] { browser_->zoomOut(1); });
    smaller->setShortcut(QKeySequence::ZoomOut);
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) continue;
        // With help missing every action is disabled; back and forward always start disabled and
        // are enabled only by the browser's signals.
        a->setEnabled(available_ && a != back_ && a != forward_);
    }
    Q_UNUSED(home);
}

void HelpWindow::buildNavigation()
{
    QHelpContentWidget* contents = engine_->contentWidget();
    contents->setObjectName(QStringLiteral("contents"));
    contents->setHeaderHidden(true);
    tabs_->addTab(contents, QStringLiteral("Inhalt"));
    // Picking a contents entry opens its page through openPage.
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::openPage);
    // The contents are read in the background; the page shown is marked once they stand.
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this,
            [this] { syncContents(browser_->source()); });

    // Created without a parent; the layout in column() takes it over.
    indexFilter_ = new QLineEdit;
    indexFilter_->setObjectName(QStringLiteral("txtIndex"));
    indexFilter_->setPlaceholderText(QStringLiteral("Stichwort eingeben"));
    QHelpIndexWidget* index = engine_->indexWidget();
    index->setObjectName(QStringLiteral("index"));
    auto* indexLabel = new QLabel(QStringLiteral("Gesuchtes Stichwort:"));
    tabs_->addTab(column(tabs_, {indexLabel, indexFilter_, index}, QStringLiteral("indexTab")), QStringLiteral("Index"));
    // The index is filtered on each keystroke, and Enter opens the item currently chosen.
    connect(indexFilter_, &QLineEdit::textChanged, index, [index](const QString& text) { index->filterIndices(text); });
    connect(indexFilter_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link, const QString&) { openPage(link.url); });
    // A keyword with several pages opens the first; an empty list opens nothing.
    connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink>& links, const QString&) {
        if (!links.isEmpty()) openPage(links.first().url);
    });

    QHelpSearchEngine* search = engine_->searchEngine();
    QHelpSearchQueryWidget* query = search->queryWidget();
    query->setObjectName(QStringLiteral("query"));
    QHelpSearchResultWidget* results = search->resultWidget();
    results->setObjectName(QStringLiteral("results"));
    tabs_->addTab(column(tabs_, {query, results}, QStringLiteral("searchTab")), QStringLiteral("Suchen"));
    // The query widget's search signal runs the search with the text it holds.
    connect(query, &QHelpSearchQueryWidget::search, search, [search, query] { search->search(query->searchInput()); });
    connect(results, &QHelpSearchResultWidget::requestShowLink, this, &HelpWindow::openPage);
}

void HelpWindow::refreshSearchIndex(const QString& collectionFile)
{
    // The full-text index lies in ".Quorvan" beside the collection. It is built
    // in the background when missing, and built anew when the help files are
    // newer than it.
    const QFileInfo collection(collectionFile);
    // E.g. /stick/Quorvan.qhc gives the index folder /stick/.Quorvan/fts.
    const QFileInfo index(collection.absolutePath() + QStringLiteral("/.") + collection.completeBaseName() +
                          QStringLiteral("/fts"));
    const QFileInfo docs(engine_->documentationFileName(kHelpNamespace));
    QHelpSearchEngine* search = engine_->searchEngine();
    if (index.exists() && index.lastModified() < docs.lastModified())
        search->reindexDocumentation();
    else
        search->scheduleIndexDocumentation();
}

void HelpWindow::showMissingHelp(const QString& collectionFile)
{
    tabs_->hide();
    // The folder path is HTML-escaped so unusual characters in it can't break the message page.
    browser_->setHtml(
        QStringLiteral("<h2>") + missingHelpHeading() +
        QStringLiteral("</h2><p>Die Hilfedateien <b>Quorvan.qhc</b> und <b>Quorvan.qch</b> wurden im Programmordner "
                       "nicht gefunden oder sind beschädigt:</p><p><code>") +
        QDir::toNativeSeparators(QFileInfo(collectionFile).absolutePath()).toHtmlEscaped() +
        QStringLiteral("</code></p><p>Kopieren Sie beide Dateien wieder neben das Programm, zum Beispiel aus "
                       "der Kopie, mit der Sie Quorvan bekommen haben. Alle anderen Funktionen von Quorvan "
                       "arbeiten auch ohne die Hilfe.</p>"));
}

void HelpWindow::showCommand(HelpCommand command, const QString& keyword)
{
    // Nothing is built to show when the help is missing.
    if (!available_) return;
    const HelpTopics topics(*engine_);
    switch (command) {
    case HelpCommand::Contents:
        tabs_->setCurrentIndex(0);
        // Contents, index and search open the start page only when no page is shown yet; a keyword
        // always opens its topic.
        if (browser_->source().isEmpty()) openPage(topics.startPage());
        break;
    case HelpCommand::Index:
        tabs_->setCurrentIndex(1);
        if (browser_->source().isEmpty()) openPage(topics.startPage());
        indexFilter_->setFocus();
        indexFilter_->selectAll();
        break;
    case HelpCommand::Search:
        tabs_->setCurrentIndex(2);
        if (browser_->source().isEmpty()) openPage(topics.startPage());
        engine_->searchEngine()->queryWidget()->setFocus();
        break;
    case HelpCommand::Keyword:
        tabs_->setCurrentIndex(0);
        // An empty or unknown keyword gives the start page.
        openPage(topics.topicOrStart(keyword));
        break;
    }
}

void HelpWindow::search(const QString& text)
{
    if (!available_) return;
    tabs_->setCurrentIndex(2);
    QHelpSearchEngine* search = engine_->searchEngine();
    // Putting the text in the query widget keeps the search tab showing what was searched.
    search->queryWidget()->setSearchInput(text);
    search->search(text);
}

QUrl HelpWindow::currentUrl() const { return browser_->source(); }

void HelpWindow::openPage(const QUrl& url)
{
    // An empty address or the page already shown leaves the browser untouched.
    if (url.isEmpty() || url == browser_->source()) return;
    browser_->setSource(url);
}

void HelpWindow::syncContents(QUrl page)
{
    QHelpContentWidget* contents = engine_->contentWidget();
    // Contents entries name whole pages, so the fragment goes: schueler.html#bild marks
    // schueler.html.
    page.setFragment(QString());
    const QModelIndex index = contents->indexOf(page);
    if (!index.isValid()) return;
    // Every ancestor is expanded so the marked entry is visible.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) contents->expand(p);
    contents->setCurrentIndex(index);
    contents->scrollTo(index);
}

void HelpWindow::printPage()
{
    QPrinter printer;
    // A cancelled printer choice prints nothing.
    if (!platform_.askPrinter(printer)) return;
    browser_->document()->print(&printer);
}

}  // namespace quorvan::help
