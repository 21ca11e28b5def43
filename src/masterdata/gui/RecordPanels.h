#pragma once

// The controls of the five panels of the pane's right half and of the company
// entry, placed at their design positions. Every bound control carries its tag
// ("Schüler.Name") in the property "tag"; selection boxes name their table in
// the property "table". Text boxes are registered by their number in txtDaten.

#include <QFrame>
#include <QString>

#include <map>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quorvan::masterdata {

inline constexpr char kTagProperty[] = "tag";
inline constexpr char kTableProperty[] = "table";
inline constexpr char kDesignMaxLengthProperty[] = "designMaxLength";

using TextBoxes = std::map<int, QLineEdit*>;

// The up-down control beside an hour box.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }
Q_SIGNALS:
    void up();
    void down();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

struct ClassPanelUi {
    QFrame* panel = nullptr;
    QLineEdit* name = nullptr;
    QDateEdit* firstDay = nullptr;
    QDateEdit* lastDay = nullptr;
    QLineEdit* hours[6] = {};
    UpDown* upDown[6] = {};
    QPushButton* btnKlassenbuch = nullptr;
};

struct PupilPanelUi {
    QFrame* panel = nullptr;
    QLineEdit *name = nullptr, *firstName = nullptr, *mw = nullptr, *birthday = nullptr, *pictureFile = nullptr;
    QComboBox *klasse = nullptr, *betrieb = nullptr, *beruf = nullptr;
    QPushButton* btnN = nullptr;
    QDateEdit *von = nullptr, *bis = nullptr;
    QPushButton* btnVonBis = nullptr;
    QFrame* pictureFrame = nullptr;
    QLabel* picture = nullptr;  // Image1(1), stretched
    QPushButton* btnBild = nullptr;
    QPushButton* btnKarteikarte = nullptr;
};

// The firm's boxes, shared by the firm panel and the company entry.
struct FirmBoxes {
    QLineEdit *name = nullptr, *strasse = nullptr, *plz = nullptr, *ort = nullptr, *telefon = nullptr,
              *handy = nullptr, *fax = nullptr, *email = nullptr, *internet = nullptr, *ausbilder = nullptr,
              *bemerkung = nullptr;
};

struct OverviewPanelUi {
    QFrame* panel = nullptr;
    QPushButton* buttons[4] = {};  // Command1(0) Klasse .. Command1(3) Beruf
};

QFrame* makePanel(QWidget* parent, int index);
ClassPanelUi buildClassPanel(QWidget* parent, TextBoxes& txt);
PupilPanelUi buildPupilPanel(QWidget* parent, TextBoxes& txt);
// Boxes with their labels from (left, top) on; tagged only when tagged is true.
FirmBoxes buildFirmBoxes(QWidget* parent, int left, int top, TextBoxes& txt, bool tagged);
QFrame* buildFirmPanel(QWidget* parent, TextBoxes& txt, FirmBoxes* boxes);
QFrame* buildOccupationPanel(QWidget* parent, TextBoxes& txt, QLineEdit** name);
OverviewPanelUi buildOverviewPanel(QWidget* parent);

// Puts the text into the box whole, also when it is longer than the box takes
// by typing (a stored remark may be longer than its box); a shorter text gives
// the box its own maximum length back.
void showText(QLineEdit* box, const QString& text);

// Drops the apostrophe key in every text box and selection box inside the widget.
void dropApostrophes(QWidget* widget);

}  // namespace quorvan::masterdata
