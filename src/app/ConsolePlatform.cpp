/*
 * Writes platform messages as lines on the error stream and answers them without asking anyone.
 */
#include "app/ConsolePlatform.h"

#include <QTextStream>

namespace quorvan {

MsgAnswer ConsolePlatform::message(const QString& text, MsgButtons buttons, MsgIcon, const QString& title)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!title.isEmpty()) err_ << title << QStringLiteral(": ");
    err_ << t << Qt::endl;
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    // A yes/no question is answered No and every other choice except Ok gets Cancel, so nothing is
    // confirmed.
    case MsgButtons::YesNo: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
    }
}

QDate ConsolePlatform::currentDate() { return QDate::currentDate(); }

QDateTime ConsolePlatform::currentDateTime() { return QDateTime::currentDateTime(); }

}  // namespace quorvan
