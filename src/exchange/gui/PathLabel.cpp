/*
 * Keeps the whole path and shows it elided in the middle. The text is recomputed on each setPath
 * and resize from the label's current width.
 */
#include "exchange/gui/PathLabel.h"

#include <QDir>
#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

namespace quorvan::exchange {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent)
{
    // The Ignored horizontal policy keeps a long path from widening the window; plain text keeps
    // path characters from being read as markup.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

void PathLabel::setPath(const QString& path)
{
    path_ = path;
    setToolTip(QDir::toNativeSeparators(path));
    setAccessibleDescription(QDir::toNativeSeparators(path));
    elide();
}

void PathLabel::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    elide();
}

void PathLabel::elide()
{
    setText(fontMetrics().elidedText(QDir::toNativeSeparators(path_), Qt::ElideMiddle, std::max(0, width())));
}

}  // namespace quorvan::exchange
