/*
 * Builds the birthday greeting window. The constructor lays out fixed controls in twips and draws
 * a pennant garland. showMe fills the name, date, age digits and photo from birthdayGreeting and
 * places the window in a diagonal cascade, while paintEvent draws the festive frame behind
 * everything. digitPicture renders each age digit as a picture, and showPhoto fits the photo into
 * a square box while keeping its proportions.
 */
#include "calendar/gui/frmBirthDay.h"

#include "calendar/Birthdays.h"
#include "calendar/gui/GuardedCommand.h"
#include "core/AppContext.h"
#include "core/gui/Gui.h"

#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace quorvan::calendar {

namespace {

// The photo's square box in twips; showPhoto shrinks one side of it to fit the image.
constexpr int kPhotoLeft = 420, kPhotoTop = 1410, kPhotoSide = 2955;

void place(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(tw(x), tw(y), tw(width), tw(height));
}

// A row of little pennants on a cord, the decoration under the name.
QPixmap garland(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(230, 60, 60), QColor(250, 190, 40), QColor(60, 160, 80), QColor(50, 120, 220),
                              QColor(170, 80, 200)};
    const int n = 9;
    // Nine pennants share the width; each is step - 4 pixels wide and starts 2 pixels into its
    // slot, leaving a gap between neighbours.
    const double step = double(size.width()) / n;
    QPainterPath cord;
    cord.moveTo(0, 3);
    cord.quadTo(size.width() / 2.0, 12, size.width(), 3);
    p.setPen(QPen(QColor(120, 90, 40), 1.5));
    p.drawPath(cord);
    for (int i = 0; i < n; ++i) {
        const double x = i * step + 2;
        const double t = (i + 0.5) / n;
        // 4t(1-t) peaks at 1 midway, so the pennant tops sink from near 3 at the ends to 7.5 in
        // the middle. This matches the cord, whose curve with control height 12 is also at 7.5
        // halfway.
        const double y = 3 + 9 * 4 * t * (1 - t) * 0.5;
        QPolygonF flag;
        flag << QPointF(x, y) << QPointF(x + step - 4, y) << QPointF(x + (step - 4) / 2, size.height() - 2);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i % 5]);
        p.drawPolygon(flag);
    }
    return pm;
}

}  // namespace

// A rounded square with a gold-to-orange fill. The digit is drawn at 78% of the side, first as a
// translucent shadow 2 pixels down and right, then in white on top.
QPixmap digitPicture(int digit, int side)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1.5, 1.5, side - 3, side - 3);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(255, 214, 90));
    fill.setColorAt(1, QColor(235, 120, 30));
    p.setPen(QPen(QColor(150, 60, 10), 2));
    p.setBrush(fill);
    p.drawRoundedRect(box, side / 6.0, side / 6.0);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(int(side * 0.78));
    p.setFont(f);
    const QString text = QString::number(digit);
    p.setPen(QColor(120, 40, 0, 110));
    p.drawText(box.translated(2, 2), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
    return pm;
}

frmBirthDay::frmBirthDay(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmBirthDay"));
    setWindowTitle(QStringLiteral("Geburtstag!!!"));
    // Closing, whether through btnEnde or otherwise, deletes the window, so a pointer to it must
    // not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setDesignFont(this, 9, true);
    setFixedSize(tw(7320), tw(4815));

    lblName_ = new QLabel(this);
    lblName_->setObjectName(QStringLiteral("lblName"));
    lblName_->setAlignment(Qt::AlignCenter);
    lblName_->setFrameShape(QFrame::Box);
    lblName_->setAutoFillBackground(true);
    place(lblName_, 1042, 420, 5235, 285);

    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    place(image1_, 2632, 780, 2055, 525);
    image1_->setPixmap(garland(image1_->size()));

    lblDatum_ = new QLabel(this);
    lblDatum_->setObjectName(QStringLiteral("lblDatum"));
    lblDatum_->setAlignment(Qt::AlignCenter);
    lblDatum_->setFrameShape(QFrame::Box);
    lblDatum_->setAutoFillBackground(true);
    place(lblDatum_, 4080, 1710, 2400, 285);

    for (int i = 0; i < 3; ++i) {
        imgZiffer_[i] = new QLabel(this);
        imgZiffer_[i]->setObjectName(QStringLiteral("imgZiffer_%1").arg(i));
        // Three 705-twip squares side by side, hundreds to ones; each stays hidden until showMe
        // gives it a digit.
        place(imgZiffer_[i], 4222 + i * 705, 2430, 705, 705);
        imgZiffer_[i]->hide();
    }

    imgBild_ = new QLabel(this);
    imgBild_->setObjectName(QStringLiteral("imgBild"));
    place(imgBild_, kPhotoLeft, kPhotoTop, kPhotoSide, kPhotoSide);

    btnEnde_ = new QPushButton(this);
    btnEnde_->setObjectName(QStringLiteral("btnEnde"));
    btnEnde_->setToolTip(QStringLiteral("Kalender schließen"));
    btnEnde_->setAccessibleName(QStringLiteral("Kalender schließen"));
    place(btnEnde_, 6600, 4110, 540, 495);
    applyToolButtons(this, QStringLiteral("Ende"));
    connect(btnEnde_, &QPushButton::clicked, this, &QWidget::close);
}

bool frmBirthDay::showMe(int pupilId, int index)
{
    BirthdayGreeting g;
    // A failed lookup or a pupil not found returns false before any control changes, so the caller
    // can delete the window unseen.
    if (!guardedCommand(ctx_, [&] { g = birthdayGreeting(ctx_, pupilId, ctx_.today()); }) || !g.found) return false;
    lblName_->setText(g.nameLine);
    lblDatum_->setText(g.dateText);
    const int side = imgZiffer_[0]->width();
    for (int i = 0; i < 3; ++i) {
        shownDigits_[i] = g.digits[size_t(i)];
        // A negative digit keeps its label hidden, and shownDigit then reports that negative
        // value.
        if (shownDigits_[i] < 0) continue;
        imgZiffer_[i]->setPixmap(digitPicture(shownDigits_[i], side));
        imgZiffer_[i]->setAccessibleName(QString::number(shownDigits_[i]));
        imgZiffer_[i]->show();
    }
    showPhoto(g.photoPath);
    show();
    // Offset diagonally by index: index 2 lands 900 twips across and 900 down.
    move(tw(index * 450), tw(index * 450));
    return true;
}

void frmBirthDay::showPhoto(const QString& path)
{
    // An empty path or an unreadable image leaves imgBild_ blank in its full square box.
    if (path.isEmpty()) return;
    QImageReader reader(path);
    // Applies the image's stored orientation so that rotated photos appear upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return;
    const int s = tw(kPhotoSide);
    QRect r;
    // The longer side fills the square. A 400 x 600 portrait gets width s * 400 / 600, two thirds
    // of s, centred across; a landscape or square image takes the full width and is centred down.
    if (image.height() > image.width()) {
        const int w = s * image.width() / image.height();
        r = QRect(tw(kPhotoLeft) + (s - w) / 2, tw(kPhotoTop), w, s);
    } else {
        const int h = s * image.height() / image.width();
        r = QRect(tw(kPhotoLeft), tw(kPhotoTop) + (s - h) / 2, s, h);
    }
    imgBild_->setGeometry(r);
    // The rectangle already has the image's proportions, so ignoring the aspect ratio does not
    // distort it.
    imgBild_->setPixmap(QPixmap::fromImage(image.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void frmBirthDay::paintEvent(QPaintEvent*)
{
    // The frame: a warm ground, a double gold border and confetti along it.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(255, 248, 225));
    ground.setColorAt(1, QColor(255, 232, 200));
    p.fillRect(rect(), ground);
    p.setPen(QPen(QColor(200, 150, 40), 4));
    p.drawRect(rect().adjusted(4, 4, -5, -5));
    p.setPen(QPen(QColor(200, 150, 40), 1));
    p.drawRect(rect().adjusted(10, 10, -11, -11));
    const QColor confetti[] = {QColor(230, 60, 60), QColor(60, 160, 80), QColor(50, 120, 220), QColor(170, 80, 200),
                               QColor(250, 170, 30)};
    p.setPen(Qt::NoPen);
    // k carries on from the horizontal loop into the vertical one, so the colours and the 2-pixel
    // zigzag keep cycling around the frame. The bottom and right dots are shifted 11 pixels along
    // to sit between the top and left ones.
    int k = 0;
    for (int x = 24; x < width() - 20; x += 23, ++k) {
        p.setBrush(confetti[k % 5]);
        p.drawEllipse(QPointF(x, 17 + (k % 2) * 2), 2.5, 2.5);
        p.drawEllipse(QPointF(x + 11, height() - 18 - (k % 2) * 2), 2.5, 2.5);
    }
    for (int y = 40; y < height() - 30; y += 23, ++k) {
        p.setBrush(confetti[k % 5]);
        p.drawEllipse(QPointF(17 + (k % 2) * 2, y), 2.5, 2.5);
        p.drawEllipse(QPointF(width() - 18 - (k % 2) * 2, y + 11), 2.5, 2.5);
    }
}

}  // namespace quorvan::calendar
