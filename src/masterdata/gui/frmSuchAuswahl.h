#pragma once

// The search selection "Suchauswahl": pick one class, pupil, firm or
// occupation (SearchSelectionTable) from an alphabetical list. On taking an
// entry, SearchSelectionFilter holds a WHERE clause for t_Schüler (and for a
// class SearchSelectionClassID its ID); closing otherwise leaves it empty.

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::masterdata {

class frmSuchAuswahl : public QDialog {
    Q_OBJECT
public:
    explicit frmSuchAuswahl(AppContext& ctx, QWidget* parent = nullptr);

    QString helpKeyword() const { return keyword_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void take();

    AppContext& ctx_;
    QString table_;
    QString keyword_;
    QListWidget* list_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    std::vector<int> ids_;
};

// The earlier spelling of the name.
using FrmSuchAuswahl = frmSuchAuswahl;

}  // namespace quorvan::masterdata
