#pragma once

// frmDruck ("Druck-Ausgabe WYSIWYG"): the page preview. Each report opens a new,
// non-modal instance and hands it its print type through showMe; the window
// draws the page at the chosen zoom, pages, scrolls, turns the paper and prints
// the same drawing on the printer. The page is kept as a bitmap and drawn once
// per change. Several windows may be open at once, each with its own state.

#include "Preview.h"

#include <QDate>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace quorvan {

class AppContext;
class ClassRegister;
class DrawTarget;

namespace print {
class ListingSettingsFrame;
}

// A cell of the drawn page that screen readers are told of, in pixels of the page.
struct PageCell {
    QRect rect;
    QString name;
    QString description;
};

// picDruck: the white page, showing its kept bitmap. Its cells (the class
// register's pupil-day cells) are offered to screen readers as a table.
class PagePicture : public QWidget {
public:
    explicit PagePicture(QWidget* parent);
    void setPage(const QPixmap& page);
    const QPixmap& page() const { return page_; }

    void setCellSource(std::function<std::vector<PageCell>()> source) { cellSource_ = std::move(source); }
    std::vector<PageCell> cells() const { return cellSource_ ? cellSource_() : std::vector<PageCell>(); }
    // Counts the pages drawn, so that the cells offered follow the page shown.
    int generation() const { return generation_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap page_;
    std::function<std::vector<PageCell>()> cellSource_;
    int generation_ = 0;
};

// picContainer: the page area with the page's shadow, kept as a bitmap.
class PageContainer : public QWidget {
public:
    explicit PageContainer(QWidget* parent);
    // Clears the area and draws the shadow of the page given in container pixels.
    void drawShadow(const QRect& page);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QPixmap surface_;
    QRect page_;
};

class frmDruck : public QWidget {
    Q_OBJECT
public:
    explicit frmDruck(AppContext& ctx, QWidget* parent = nullptr);
    ~frmDruck() override;

    // ShowMe: stores the print type and shows the window non-modally.
    void showMe(PrintType type);
    // The print type as text ("Klassenbuch", any letter case); false for an unknown text.
    bool showMe(const QString& printType);
    // ShowMe with the report already made by its opener (which handed it its subject).
    void showMe(std::unique_ptr<Report> report);

    PrintType printType() const { return type_; }
    Report* report() const { return report_.get(); }
    ClassRegister* classRegister() const;
    double zoomFactor() const { return geometry_.zoom; }
    double baseFontSize() const { return baseFontSize_; }
    // Page geometry of the screen page (twips, times the zoom).
    const PageGeometry& geometry() const { return geometry_; }
    // The page as last drawn (the kept bitmap).
    QPixmap pageBitmap() const;
    // How often the page has been drawn (the bitmap is drawn once per change).
    int pageDrawCount() const { return pageDraws_; }

    // RedrawPreview: zoom, page font, geometry, the report, the shadow; scroll to the top left.
    void redrawPreview();
    // Draws the report again at the current zoom and scroll position (after register edits).
    void redrawPage();
    // PrintReport: the printer dialog, then the report at zoom 1 on the printer.
    void printReport();

    // Controls, by their names in the window.
    QComboBox* cmbSize() const { return cmbSize_; }
    QComboBox* cmbOrientation() const { return cmbOrientation_; }
    QDateEdit* dtPicker1() const { return dtPicker1_; }
    QLineEdit* txtAnzahlTage() const { return txtAnzahlTage_; }
    QToolButton* upDown1(bool up) const { return up ? upDownUp_ : upDownDown_; }
    QPushButton* btnUnterrichtsAusfall() const { return btnUnterrichtsAusfall_; }
    // 0 close, 1 print; 2 and 3 the tool buttons of the absence listing ("Einstellungen",
    // "Anzeige aktualisieren") and of the evaluation ("Anzeige aktualisieren").
    QPushButton* btnButton(int i) const { return btnButton_[i]; }
    QPushButton* btnJM(int i) const { return btnJM_[i]; }
    QPushButton* btnNamen(int i) const { return btnNamen_[i]; }
    PagePicture* picDruck() const { return picDruck_; }
    PageContainer* picContainer() const { return picContainer_; }
    QScrollBar* hScroll1() const { return hScroll1_; }
    QScrollBar* vScroll1() const { return vScroll1_; }
    // lblText(1) ... lblText(D): the day labels of the class register.
    const std::vector<QLabel*>& dayLabels() const { return dayLabels_; }
    QMenu* mnuSchueler() const { return mnuSchueler_; }
    QMenu* mnuPopUp() const { return mnuPopUp_; }
    // Frame1: the text settings of the absence listing (nullptr for other print types).
    print::ListingSettingsFrame* frame1() const { return frame1_; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void placeControls();
    void setUpForType();
    void firstActivation();
    void drawPage();
    void drawShadow();
    void scrollPage();
    void zoomLostFocus();
    void orientationChosen(int index);
    void pagingClicked(PagingRow row, int index);
    void syncPagingButtons();
    void printAllPages(DrawTarget& target, PageGeometry& geometry);
    bool fittedZoom() const;

    // The class register's entry surface (RegisterActions.cpp).
    void syncDayLabels();
    void pageMouseReleased(QMouseEvent* e);
    void dayLabelReleased(QLabel* label, QMouseEvent* e);
    void movePupilChosen(int direction);
    void eventEntryChosen(int mode);
    void changeDayCount(bool up);
    void openCancellationReport();

    // The tool buttons and the settings frame of the period reports (ReportActions.cpp).
    void setUpReportTools();
    void placeReportTools();
    void reportToolClicked(int index);
    void showSettingsFrame(bool show);
    // Stores the listing's texts and column widths; false after a message when that failed.
    bool storeListingSettings();
    // The page buttons of a report that continues on further pages.
    void updatePageButtons();

    AppContext& ctx_;
    PrintType type_ = PrintType::Klassenbuch;
    bool typeSet_ = false;
    bool activated_ = false;
    std::unique_ptr<Report> report_;
    PageGeometry geometry_;
    double baseFontSize_ = 12.0;
    bool baseBold_ = true;
    QString zoomTextAtFocus_;
    QString drawnZoomText_;  // the zoom text of the page shown
    QSize loadSize_;
    int pageDraws_ = 0;

    int menuRow_ = 0;
    QDate menuDate_;

    QComboBox* cmbSize_ = nullptr;
    QLabel* label2_ = nullptr;
    QComboBox* cmbOrientation_ = nullptr;
    QLabel* label1_ = nullptr;
    QDateEdit* dtPicker1_ = nullptr;
    QLineEdit* txtAnzahlTage_ = nullptr;
    QWidget* upDown1_ = nullptr;
    QToolButton* upDownUp_ = nullptr;
    QToolButton* upDownDown_ = nullptr;
    QPushButton* btnUnterrichtsAusfall_ = nullptr;
    QPushButton* btnButton_[4] = {};
    QPushButton* btnJM_[5] = {};
    QPushButton* btnNamen_[4] = {};
    PageContainer* picContainer_ = nullptr;
    PagePicture* picDruck_ = nullptr;
    QScrollBar* hScroll1_ = nullptr;
    QScrollBar* vScroll1_ = nullptr;
    std::vector<QLabel*> dayLabels_;
    QMenu* mnuSchueler_ = nullptr;
    QMenu* mnuPopUp_ = nullptr;
    print::ListingSettingsFrame* frame1_ = nullptr;
};

}  // namespace quorvan
