#include "calendar/gui/AmountField.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace quorvan::calendar {

namespace {

class DigitKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(ev)->text();
            // Printable characters other than digits are dropped; control keys
            // (backspace, Ctrl+V, cursor keys) pass.
            if (t.size() == 1 && t[0].isPrint() && !(t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9')))
                return true;
        }
        return QObject::eventFilter(obj, ev);
    }
};

}  // namespace

void makeAmountField(QLineEdit* field)
{
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(3);
    field->installEventFilter(new DigitKeys(field));
}

}  // namespace quorvan::calendar
