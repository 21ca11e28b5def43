/*
 * Builds the widgets of the master-data panels (class, pupil, firm, occupation, overview) at fixed
 * pixel positions. Small helpers make labels, text boxes, selection boxes, date pickers and
 * buttons. Each helper parents its widget to the panel, sets its object name and gives bound
 * controls their tag property. Every text box is entered into the caller's TextBoxes map under its
 * number, and makePanel creates each panel hidden. The builders return structs of widget pointers
 * for the caller to connect. showText later uses the design maximum length stored on each text
 * box.
 */
#include "RecordPanels.h"

#include "Gui.h"
#include "PaneGeometry.h"
#include "ToolIcons.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace quorvan::masterdata {

namespace {

// Shared by labels and most boxes, so a label and its box on one row have the same height.
constexpr int kRowHeight = 21;

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, kRowHeight);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// The box is stored in txt under index; a second box with the same index replaces the earlier map
// entry. An empty tag sets no tag property. The design maximum length is kept in a property so
// showText() can restore it.
QLineEdit* textBox(QWidget* parent, TextBoxes& txt, int index, const QString& tag, QRect r, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("txtDaten_%1").arg(index));
    if (!tag.isEmpty()) e->setProperty(kTagProperty, tag);
    e->setGeometry(r);
    e->setMaxLength(maxLength);
    e->setProperty(kDesignMaxLengthProperty, maxLength);
    txt[index] = e;
    return e;
}

// An editable box gets NoInsert, so typed text is never added to the item list.
QComboBox* selectionBox(QWidget* parent, int index, const QString& tag, const QString& table, QRect r, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("cmbDaten_%1").arg(index));
    c->setProperty(kTagProperty, tag);
    c->setProperty(kTableProperty, table);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(16);
    c->setGeometry(r);
    return c;
}

QDateEdit* datePicker(QWidget* parent, int index, const QString& tag, QRect r)
{
    // Shows the date as day.month.year with a calendar popup.
    auto* d = new QDateEdit(parent);
    d->setObjectName(QStringLiteral("DTPicker1_%1").arg(index));
    d->setProperty(kTagProperty, tag);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setGeometry(r);
    return d;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, QRect r)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(r);
    // Not auto-default, so the button does not become the default button just by taking focus.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Two arrow buttons that take no focus and do not repeat; their clicks leave as the up() and
// down() signals.
UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    for (auto* b : {up_, down_}) {
        b->setAutoRepeat(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, &UpDown::up);
    connect(down_, &QToolButton::clicked, this, &UpDown::down);
}

// The lower button takes the remainder, so odd heights are filled. With height 21, up covers y 0
// to 9 and down covers y 10 to 20.
void UpDown::resizeEvent(QResizeEvent*)
{
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    down_->setGeometry(0, h, width(), height() - h);
}

// Each panel gets the same geometry and starts hidden; the number only sets its object name.
QFrame* makePanel(QWidget* parent, int index)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QStringLiteral("Picture1_%1").arg(index));
    p->setFrameShape(QFrame::StyledPanel);
    p->setFrameShadow(QFrame::Sunken);
    p->setGeometry(geometry::kPanel);
    p->hide();
    return p;
}

// The class name is text box 0; the first and last school day are date pickers 0 and 1.
ClassPanelUi buildClassPanel(QWidget* parent, TextBoxes& txt)
{
    ClassPanelUi ui;
    ui.panel = makePanel(parent, 0);
    QWidget* p = ui.panel;
    label(p, QStringLiteral("Klasse"), 16, 16, 90);
    ui.name = textBox(p, txt, 0, QStringLiteral("Klasse.Name"), {110, 16, 250, kRowHeight}, 50);
    label(p, QStringLiteral("Startdatum"), 16, 48, 90);
    ui.firstDay = datePicker(p, 0, QStringLiteral("Klasse.ErsterSchultag"), {110, 48, 100, kRowHeight});
    label(p, QStringLiteral("Endedatum"), 16, 80, 90);
    ui.lastDay = datePicker(p, 1, QStringLiteral("Klasse.LetzterSchultag"), {110, 80, 100, kRowHeight});

    auto* hoursLabel = label(p, QStringLiteral("Unterrichtsstunden pro Tag"), 16, 120, 300);
    QFont bold = hoursLabel->font();
    bold.setBold(true);
    hoursLabel->setFont(bold);
    // Six day frames 74 pixels apart, starting at x 16, 90, 164, and so on. Each holds a
    // two-character hours box and an UpDown beside it.
    static const char* kDays[] = {"MO", "DI", "MI", "DO", "FR", "SA"};
    for (int i = 0; i < 6; ++i) {
        auto* frame = new QGroupBox(QLatin1String(kDays[i]), p);
        frame->setGeometry(16 + i * 74, 142, 66, 58);
        auto* box = new QLineEdit(QStringLiteral("0"), frame);
        box->setObjectName(QStringLiteral("txtWochenTag_%1").arg(i));
        // The tag is "Klasse." plus the day abbreviation, for example "Klasse.MO".
        box->setProperty(kTagProperty, QString(QStringLiteral("Klasse.") + QLatin1String(kDays[i])));
        // Read-only, so the hour count cannot be typed and starts at "0".
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(2);
        box->setProperty(kDesignMaxLengthProperty, 2);
        box->setGeometry(10, 26, 30, kRowHeight);
        box->setAccessibleName(QStringLiteral("Unterrichtsstunden ") + QLatin1String(kDays[i]));
        auto* ud = new UpDown(frame);
        ud->setObjectName(QStringLiteral("UpDown1_%1").arg(i));
        ud->setGeometry(40, 26, 16, kRowHeight);
        ud->upButton()->setToolTip(QStringLiteral("Eine Stunde mehr"));
        ud->downButton()->setToolTip(QStringLiteral("Eine Stunde weniger"));
        ui.hours[i] = box;
        ui.upDown[i] = ud;
    }
    ui.btnKlassenbuch = button(p, QStringLiteral("btnKlassenbuch"), QStringLiteral("K l a s s e n b u c h"),
                               {16, 222, 220, 30});
    ui.btnKlassenbuch->setIcon(toolIcon(ToolPicture::Druck));
    return ui;
}

PupilPanelUi buildPupilPanel(QWidget* parent, TextBoxes& txt)
{
    PupilPanelUi ui;
    ui.panel = makePanel(parent, 1);
    QWidget* p = ui.panel;
    constexpr int lx = 10, lw = 72, fx = 84, fw = 221;
    // Rows are 24 pixels apart from y 8; row(3) is 80.
    auto row = [](int r) { return 8 + r * 24; };
    label(p, QStringLiteral("Name"), lx, row(0), lw);
    ui.name = textBox(p, txt, 3, QStringLiteral("Schüler.Name"), {fx, row(0), fw, kRowHeight}, 50);
    label(p, QStringLiteral("Vorname"), lx, row(1), lw);
    ui.firstName = textBox(p, txt, 4, QStringLiteral("Schüler.Vorname"), {fx, row(1), fw, kRowHeight}, 50);
    label(p, QStringLiteral("m/w"), lx, row(2), lw);
    ui.mw = textBox(p, txt, 13, QStringLiteral("Schüler.MW"), {fx, row(2), 30, kRowHeight}, 10);
    ui.mw->setAlignment(Qt::AlignCenter);
    ui.mw->setToolTip(QStringLiteral("m oder w (männlich / weiblich)"));
    auto* hint = label(p, QStringLiteral("(männlich / weiblich)"), fx + 38, row(2), 150);
    hint->setEnabled(false);
    label(p, QStringLiteral("Klasse"), lx, row(3), lw);
    ui.klasse = selectionBox(p, 0, QStringLiteral("Schüler.KlassenID"), QStringLiteral("Klasse"),
                             {fx, row(3), fw, kRowHeight}, false);
    label(p, QStringLiteral("Betrieb"), lx, row(4), lw);
    // Only the firm box is editable, with typed text capped at 50 characters. It is 28 pixels
    // narrower to make room for the N button.
    ui.betrieb = selectionBox(p, 1, QStringLiteral("Schüler.BetriebsID"), QStringLiteral("Betrieb"),
                              {fx, row(4), fw - 28, kRowHeight}, true);
    if (ui.betrieb->lineEdit()) ui.betrieb->lineEdit()->setMaxLength(50);
    // The N button starts at fx + fw - 24 and ends at the field column's right edge, 305; the firm
    // box ends at 277, leaving a 4-pixel gap.
    ui.btnN = button(p, QStringLiteral("btnN"), QStringLiteral("N"), {fx + fw - 24, row(4), 24, kRowHeight});
    ui.btnN->setToolTip(QStringLiteral("Betriebseingabe"));
    label(p, QStringLiteral("Beruf"), lx, row(5), lw);
    ui.beruf = selectionBox(p, 2, QStringLiteral("Schüler.BerufsID"), QStringLiteral("Beruf"),
                            {fx, row(5), fw, kRowHeight}, false);
    label(p, QStringLiteral("Geburtstag"), lx, row(6), lw);
    // A plain text box, not a date picker, limited to ten characters, as long as a dd.MM.yyyy
    // date.
    ui.birthday = textBox(p, txt, 6, QStringLiteral("Schüler.GeburtsDatum"), {fx, row(6), 80, kRowHeight}, 10);
    ui.birthday->setAlignment(Qt::AlignCenter);
    label(p, QStringLiteral("In der Schule "), lx, row(7), lw);
    label(p, QStringLiteral("Von"), fx, row(7), 22);
    // Von ends at fx + 112, the Bis label starts at fx + 117, and the Bis picker ends at fx + 221,
    // level with the other fields.
    ui.von = datePicker(p, 2, QStringLiteral("Schüler.DatumVon"), {fx + 22, row(7), 90, kRowHeight});
    label(p, QStringLiteral("Bis"), fx + 117, row(7), 18);
    ui.bis = datePicker(p, 3, QStringLiteral("Schüler.DatumBis"), {fx + 135, row(7), 86, kRowHeight});
    ui.btnVonBis = button(p, QStringLiteral("btnVonBis"), QStringLiteral("Von / Bis aus Klasse übernehmen"),
                          {fx, row(8), fw, 23});

    auto* contact = new QGroupBox(QStringLiteral("Kontakt"), p);
    contact->setObjectName(QStringLiteral("fraKontakt"));
    contact->setGeometry(lx, 228, 295, 138);
    // Five rows of boxes shared out over the frame's inside, below its title.
    const QRect inside = contact->contentsRect();
    constexpr int kContactBox = 20;
    // The gap between row tops is at least the box height plus 3, and otherwise the inside height
    // less 22, split four ways. With an inside height of 118, the step is 24 and the fifth box
    // ends at inside.top() + 117.
    const int step = std::max(kContactBox + 3, (inside.height() - 2 - kContactBox) / 4);
    auto contactRow = [&](int k) { return inside.top() + 1 + k * step; };
    struct ContactRow {
        const char* caption;
        int index;
        const char* tag;
        int maxLength;
    };
    // Text box numbers 14, 15, 16, 20 and 21; only Internet allows 100 characters.
    static const ContactRow kContact[] = {{"eMail", 14, "Schüler.eMail", 50},     {"Handy", 15, "Schüler.Handy", 50},
                                          {"Telefon", 16, "Schüler.Telefon", 50}, {"Fax", 20, "Schüler.Fax", 50},
                                          {"Internet", 21, "Schüler.Internet", 100}};
    for (int k = 0; k < 5; ++k) {
        const auto& c = kContact[k];
        // The label gets the box's height of 20 instead of kRowHeight, so it lines up with its
        // box.
        label(contact, QLatin1String(c.caption), 8, contactRow(k), 56)->setFixedHeight(kContactBox);
        textBox(contact, txt, c.index, QString::fromUtf8(c.tag), {64, contactRow(k), 221, kContactBox}, c.maxLength);
    }

    // The picture and what belongs to it on the right.
    ui.pictureFrame = new QFrame(p);
    ui.pictureFrame->setObjectName(QStringLiteral("fraBild"));
    ui.pictureFrame->setFrameShape(QFrame::Box);
    ui.pictureFrame->setFrameShadow(QFrame::Sunken);
    ui.pictureFrame->setGeometry(geometry::kPictureFrame);
    ui.pictureFrame->setStyleSheet(QStringLiteral("QFrame#fraBild { background: white; border: 1px solid #a0a0a0; }"));
    // Created after the frame over the same rectangle, so it lies on top. setScaledContents
    // stretches the picture to fill it.
    ui.picture = new QLabel(p);
    ui.picture->setObjectName(QStringLiteral("Image1_1"));
    ui.picture->setProperty(kTagProperty, QStringLiteral("Schüler.Picture"));
    ui.picture->setScaledContents(true);
    ui.picture->setGeometry(geometry::kPictureFrame);
    // Hidden text box number 5 with no tag; its size does not matter while hidden.
    ui.pictureFile = textBox(p, txt, 5, QString(), {0, 0, 10, 10}, 255);
    ui.pictureFile->setAccessibleName(QStringLiteral("Bilddatei"));
    ui.pictureFile->hide();
    ui.picture->setAccessibleName(QStringLiteral("Bild des Schülers"));
    const int px = geometry::kPictureFrame.left();
    const int pw = geometry::kPictureFrame.width();
    // The two buttons split the frame width with a 4-pixel gap. With a width of 201, the left one
    // is 98 wide and the right one starts at px + 102 and is 99 wide.
    ui.btnBild = button(p, QStringLiteral("btnBild"), QStringLiteral("Bild zuordnen"), {px, 222, pw / 2 - 2, 24});
    ui.btnKarteikarte = button(p, QStringLiteral("btnKarteikarte"), QStringLiteral("Karteikarte drucken"),
                               {px + pw / 2 + 2, 222, pw - pw / 2 - 2, 24});
    constexpr int rlw = 62;
    constexpr int rh = 20;  // the boxes on the right, 3 pixels apart
    // Fields start 2 pixels after the 62-pixel labels and reach the frame's right edge.
    const int rfx = px + rlw + 2, rfw = px + pw - rfx;
    // Right-hand rows start at y 250 and are 23 pixels apart.
    auto rrow = [](int k) { return 250 + k * (rh + 3); };
    label(p, QString::fromUtf8("Straße"), px, rrow(0), rlw);
    textBox(p, txt, 17, QStringLiteral("Schüler.Strasse"), {rfx, rrow(0), rfw, rh}, 50);
    label(p, QStringLiteral("Ort"), px, rrow(1), rlw);
    // The postcode is 56 wide; the town starts 4 pixels after it and ends at the same right edge
    // as the other fields.
    textBox(p, txt, 18, QStringLiteral("Schüler.PLZ"), {rfx, rrow(1), 56, rh}, 10)
        ->setAccessibleName(QStringLiteral("Postleitzahl"));
    textBox(p, txt, 19, QStringLiteral("Schüler.Ort"), {rfx + 60, rrow(1), rfw - 60, rh}, 50)
        ->setAccessibleName(QStringLiteral("Ort"));
    label(p, QStringLiteral("Religion"), px, rrow(2), rlw);
    textBox(p, txt, 22, QStringLiteral("Schüler.Religion"), {rfx, rrow(2), rfw, rh}, 50);
    label(p, QStringLiteral("Staat"), px, rrow(3), rlw);
    textBox(p, txt, 23, QStringLiteral("Schüler.Staat"), {rfx, rrow(3), rfw, rh}, 50);
    label(p, QStringLiteral("Bemerkung"), px, rrow(4), rlw);
    textBox(p, txt, 24, QStringLiteral("Schüler.Bemerkung"), {rfx, rrow(4), rfw, rh}, 50);
    return ui;
}

// Rows are 28 pixels apart from top, with fields 340 wide from left + 84. When tagged is false,
// each tag is empty and textBox sets no tag property.
FirmBoxes buildFirmBoxes(QWidget* parent, int left, int top, TextBoxes& txt, bool tagged)
{
    FirmBoxes b;
    const int fx = left + 84, fw = 340;
    auto row = [top](int r) { return top + r * 28; };
    auto tag = [tagged](const char* field) {
        return tagged ? QStringLiteral("Betrieb.") + QLatin1String(field) : QString();
    };
    label(parent, QStringLiteral("Betrieb"), left, row(0), 80);
    b.name = textBox(parent, txt, 2, tag("Name"), {fx, row(0), fw, kRowHeight}, 50);
    label(parent, QStringLiteral("Adresse"), left, row(1), 80);
    b.strasse = textBox(parent, txt, 7, tag("Strasse"), {fx, row(1), fw, kRowHeight}, 50);
    b.plz = textBox(parent, txt, 8, tag("PLZ"), {fx, row(2), 60, kRowHeight}, 10);
    b.ort = textBox(parent, txt, 9, tag("Ort"), {fx + 64, row(2), fw - 64, kRowHeight}, 50);
    b.strasse->setAccessibleName(QString::fromUtf8("Straße"));
    b.plz->setAccessibleName(QStringLiteral("Postleitzahl"));
    b.ort->setAccessibleName(QStringLiteral("Ort"));
    struct Row {
        const char* caption;
        int index;
        const char* field;
        QLineEdit* FirmBoxes::*box;
    };
    // Rows 3 to 9, in this order; each entry names the FirmBoxes member its box goes to.
    static const Row kRows[] = {{"Telefon", 10, "Telefon", &FirmBoxes::telefon},
                                {"Handy", 25, "Handy", &FirmBoxes::handy},
                                {"Fax", 26, "Fax", &FirmBoxes::fax},
                                {"eMail", 12, "eMail", &FirmBoxes::email},
                                {"Internet", 27, "Internet", &FirmBoxes::internet},
                                {"Ausbilder", 11, "Ausbilder", &FirmBoxes::ausbilder},
                                {"Bemerkung", 28, "Bemerkung", &FirmBoxes::bemerkung}};
    int r = 3;
    for (const auto& k : kRows) {
        label(parent, QLatin1String(k.caption), left, row(r), 80);
        // Writes the new box into the member named by the row's member pointer.
        b.*(k.box) = textBox(parent, txt, k.index, tag(k.field), {fx, row(r), fw, kRowHeight}, 50);
        ++r;
    }
    return b;
}

QFrame* buildFirmPanel(QWidget* parent, TextBoxes& txt, FirmBoxes* boxes)
{
    // Panel 2 holds tagged firm boxes; boxes must point to a struct that receives them.
    QFrame* p = makePanel(parent, 2);
    *boxes = buildFirmBoxes(p, 16, 16, txt, true);
    return p;
}

QFrame* buildOccupationPanel(QWidget* parent, TextBoxes& txt, QLineEdit** name)
{
    // Panel 3 holds only the occupation name, text box 1.
    QFrame* p = makePanel(parent, 3);
    label(p, QStringLiteral("Beruf"), 16, 16, 80);
    *name = textBox(p, txt, 1, QStringLiteral("Beruf.Name"), {100, 16, 340, kRowHeight}, 50);
    return p;
}

OverviewPanelUi buildOverviewPanel(QWidget* parent)
{
    OverviewPanelUi ui;
    ui.panel = makePanel(parent, 4);
    // Placed from top to bottom: Beruf, Betrieb, Klasse, Schüler.
    static const int kSlot[4] = {2, 3, 1, 0};
    static const ToolPicture kPicture[4] = {ToolPicture::ClassGroup, ToolPicture::Male, ToolPicture::Firm,
                                            ToolPicture::Occupation};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(ui.panel);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Leaves 20 pixels on each side, with a 10-pixel gap between the 76-pixel buttons.
        b->setGeometry(20, 14 + kSlot[i] * 86, geometry::kPanel.width() - 40, 76);
        b->setIcon(toolIcon(kPicture[i]));
        b->setIconSize(QSize(40, 40));
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 16px; }"));
        setDesignFont(b, 10);
        ui.buttons[i] = b;
    }
    return ui;
}

void showText(QLineEdit* box, const QString& text)
{
    // A box without the property reads 0 and keeps its maximum length. With a design length of 50,
    // a 70-character text sets 70, and a later 20-character text sets 50 again.
    const int design = box->property(kDesignMaxLengthProperty).toInt();
    if (design > 0) box->setMaxLength(std::max(design, int(text.size())));
    box->setText(text);
}

void dropApostrophes(QWidget* widget)
{
    discardApostropheKey(widget);
}

}  // namespace quorvan::masterdata
