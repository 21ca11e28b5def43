#pragma once

// frmInfo ("Info zu Quorvan"): the about box with the product title, the version
// and a short description of the program. Help keyword "Info".

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvan {

class Platform;

class frmInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmInfo(Platform& platform, QWidget* parent = nullptr);

    // " Quorvan - Version: " and the version text.
    static QString versionLine();
    // The lines of the description, each ended by CR LF.
    static QString descriptionText();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Platform& platform_;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblBeschreibung_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    bool activated_ = false;
};

}  // namespace quorvan
