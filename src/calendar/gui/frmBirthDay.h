#pragma once

// frmBirthDay ("Geburtstag!!!"): greets a pupil whose birthday is near, with
// the sentence of when it is, the date of birth, the new age in large digits
// and the pupil's photo. Not modal; several may be open at once.

#include <QWidget>

class QLabel;
class QPushButton;

namespace quorvan {
class AppContext;
}

namespace quorvan::calendar {

class frmBirthDay : public QWidget {
    Q_OBJECT
public:
    explicit frmBirthDay(AppContext& ctx, QWidget* parent = nullptr);

    // ShowMe: fills the window for the pupil and shows it at index x 450 twips
    // from the top left corner. False (nothing shown) when the pupil is gone.
    bool showMe(int pupilId, int index);

    QLabel* nameLabel() const { return lblName_; }
    QLabel* dateLabel() const { return lblDatum_; }
    // imgZiffer(0) hundreds, (1) tens, (2) ones.
    QLabel* digit(int i) const { return imgZiffer_[i]; }
    // The digit each imgZiffer shows, -1 when hidden.
    int shownDigit(int i) const { return shownDigits_[i]; }
    QLabel* photo() const { return imgBild_; }
    QPushButton* closeButton() const { return btnEnde_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void showPhoto(const QString& path);

    AppContext& ctx_;
    QLabel* image1_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* lblDatum_ = nullptr;
    QLabel* imgZiffer_[3] = {};
    int shownDigits_[3] = {-1, -1, -1};
    QLabel* imgBild_ = nullptr;
    QPushButton* btnEnde_ = nullptr;
};

// A digit as the greeting shows it: drawn into a square picture of the side.
QPixmap digitPicture(int digit, int side);

}  // namespace quorvan::calendar
