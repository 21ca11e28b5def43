#pragma once

// The help window: contents, keyword index and full-text search of the help
// collection on the left, the page on the right. It opens at a command of the
// platform's help (contents, index, search, a window's keyword). Without a
// usable collection it says so in its page area, and nothing else happens.

#include "core/Platform.h"

#include <QMainWindow>
#include <QUrl>

#include <memory>

class QAction;
class QHelpEngine;
class QLineEdit;
class QTabWidget;

namespace quorvan::help {

class HelpBrowser;

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    HelpWindow(const QString& collectionFile, Platform& platform, QWidget* parent = nullptr);
    ~HelpWindow() override;

    bool helpAvailable() const { return available_; }
    // Shows the contents, the index, the search or the topic of a window's help
    // keyword (an empty or unknown keyword: the start page with the contents).
    void showCommand(HelpCommand command, const QString& keyword);
    // Runs a full-text search as the search tab does.
    void search(const QString& text);

    QUrl currentUrl() const;
    HelpBrowser* browser() const { return browser_; }
    QTabWidget* tabs() const { return tabs_; }
    QHelpEngine* engine() const { return engine_.get(); }

    static QString missingHelpHeading();

private:
    void buildNavigation();
    void buildToolBar();
    void showMissingHelp(const QString& collectionFile);
    void openPage(const QUrl& url);
    void syncContents(QUrl page);
    void printPage();
    void refreshSearchIndex(const QString& collectionFile);

    Platform& platform_;
    std::unique_ptr<QHelpEngine> engine_;
    bool available_ = false;
    HelpBrowser* browser_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* indexFilter_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
};

}  // namespace quorvan::help
