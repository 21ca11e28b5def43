#pragma once

// The pictures of the backup dialog: the stick, the hard disk and the arrows of
// the two copy directions, drawn by the program.

#include <QPixmap>

class QPainter;
class QRect;

namespace quorvan::security {

void drawStickPicture(QPainter& p, const QRect& r);
void drawDiskPicture(QPainter& p, const QRect& r);
// An arrow from left to right (the backup) or from right to left (the restore).
void drawTransferArrow(QPainter& p, const QRect& r, bool leftToRight);

QPixmap stickPixmap(int size);
QPixmap diskPixmap(int size);
QPixmap arrowPixmap(int width, int height, bool leftToRight);

}  // namespace quorvan::security
