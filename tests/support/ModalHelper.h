#pragma once

// Drives modal dialogs from QtTests: the function runs on the first visible
// top-level widget of type T once it appears; the dialog is closed afterwards
// should the function have left it open, so a failing check never hangs.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace quorvan::test {

template <class T, class Fn>
void onModal(Fn fn)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, fn]() mutable {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<T*>(w);
            if (!dlg || !dlg->isVisible()) continue;
            timer->stop();
            timer->deleteLater();
            fn(dlg);
            if (dlg->isVisible()) {
                if (auto* d = qobject_cast<QDialog*>(dlg))
                    d->reject();
                else
                    dlg->close();
            }
            return;
        }
    });
    timer->start();
}

template <class W>
W* child(QWidget* parent, const char* name)
{
    auto* w = parent->findChild<W*>(QLatin1String(name));
    if (!w) qFatal("missing control %s", name);
    return w;
}

}  // namespace quorvan::test
