/*
 * Builds the version text shown to the user from the three build numbers, and holds the product
 * name.
 */
#pragma once

#include <QString>

namespace quorvan {

// "major.minor.revision"; a major number of 0 reads "Beta 0.minor.revision".
inline QString versionText(int major, int minor, int revision)
{
    const QString v = QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('.') +
                      QString::number(revision);
    // Example: 0, 9, 3 gives "Beta 0.9.3"; 2, 1, 0 gives "2.1.0".
    return major == 0 ? QStringLiteral("Beta ") + v : v;
}

inline QString versionText() { return versionText(QUORVAN_VERSION_MAJOR, QUORVAN_VERSION_MINOR, QUORVAN_VERSION_PATCH); }

inline const QString kProductName = QStringLiteral("Quorvan");

}  // namespace quorvan
