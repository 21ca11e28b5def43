#pragma once

// Text line heights at zoom 1, as the drawing target measures them there. The
// reports decide their page breaks from these, so the screen page at any zoom
// and the printed page break after the same line.

#include <QString>

namespace quorvan::print {

class TextMetrics {
public:
    // The height of a line in twips of the font (family, points, bold) at zoom 1.
    static double lineHeight(const QString& family, double points, bool bold);
};

}  // namespace quorvan::print
