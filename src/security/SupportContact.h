#pragma once

// The support provider's contact as the password dialog and its messages name it.

#include <QString>

namespace quorvan::support {

inline const QString kMail = QStringLiteral("support@quorvan.example");
inline const QString kWeb = QStringLiteral("www.quorvan.example");
inline const QString kProvider = QStringLiteral("Team Schulsoftware Quorvan");
inline const QString kStreet = QStringLiteral("Lindenallee 12");
inline const QString kTown = QStringLiteral("34117 Kassel");
inline const QString kPhone = QStringLiteral("0561 / 555 01 23");

}  // namespace quorvan::support
