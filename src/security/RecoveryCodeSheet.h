#pragma once

// The page on which the owner keeps the recovery codes: drawn onto a printer or
// into a PDF file, with the advice to keep it apart from the stick.

#include <QDate>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace quorvan::security {

class RecoveryCodeSheet {
public:
    RecoveryCodeSheet(QStringList codes, QString owner, QDate made);

    const QStringList& codes() const { return codes_; }
    const QString& owner() const { return owner_; }
    const QDate& made() const { return made_; }

    // What the codes are for and where they belong (shown in the dialog and printed).
    static QString adviceText();
    // "Stick von ...", "erstellt am ...".
    QString headerText() const;

    // Draws the sheet into the area (device units).
    void draw(QPainter& painter, const QRectF& area) const;
    // One page on the device (a printer or a PDF writer); false when it cannot be painted on.
    bool print(QPagedPaintDevice& device) const;
    // A PDF file of one A4 page; false when the file cannot be written.
    bool writePdf(const QString& path) const;

private:
    QStringList codes_;
    QString owner_;
    QDate made_;
};

}  // namespace quorvan::security
