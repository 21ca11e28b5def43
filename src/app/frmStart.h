#pragma once

// The main window: the program starts with its load and ends with its unload.

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;

namespace quorvan {

class AppContext;
namespace masterdata {
class MasterDataPane;
}

class frmStart : public QMainWindow {
    Q_OBJECT
public:
    explicit frmStart(AppContext& ctx, QWidget* parent = nullptr);
    ~frmStart() override;

    // Start-up steps 1 to 11. False when the program ends during start (the end
    // has then been requested from the platform).
    bool load();

    QString helpKeyword() const;
    QAction* undoAction() const { return mnuUndo_; }
    QMenu* settingsMenu() const { return mnuEinstellungen_; }
    masterdata::MasterDataPane* pane() const { return pane_; }

    // Design size in pixels, and the smallest size (design height + 300 twips).
    static QSize designSize();
    static QSize minimumWindowSize();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildSettingsMenu();
    void onUndo();
    void onRefresh();
    void firstActivation();
    void restoreWindowPosition();
    void saveWindowGeometry();
    void openSupportMail();
    void refreshOpenerActions();
    // "Daten verschlüsseln…" in the settings menu, on a stick not yet encrypted.
    void addEncryptionEntry();

    AppContext& ctx_;
    masterdata::MasterDataPane* pane_ = nullptr;
    QLabel* lblAnschrift_ = nullptr;
    QLabel* image2_ = nullptr;
    QAction* mnuUndo_ = nullptr;
    QAction* mnuSpalten_ = nullptr;
    QMenu* mnuEinstellungen_ = nullptr;
    QList<QPair<QAction*, std::function<bool()>>> openerActions_;
    bool firstActivated_ = false;
    bool firstResized_ = false;
    bool loaded_ = false;
};

}  // namespace quorvan
