#include "print/TextMetrics.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace quorvan::print {

double TextMetrics::lineHeight(const QString& family, double points, bool bold)
{
    // The font as the drawing target builds it: its pixel size is its height in twips.
    QFont font(family);
    font.setPixelSize(std::max(1, int(std::lround(points * 20.0))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).height();
}

}  // namespace quorvan::print
