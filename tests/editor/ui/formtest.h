// Helpers of the dialog tests: answering a modal form from inside its event loop, and pictures
// of forms for looking at them.
#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>

namespace formtest {

// Runs `fill` on the next modal dialog of type Form once it shows (from inside its exec).
template <class Form>
void WhenShown(std::function<void(Form&)> fill) {
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, fill] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        if (!form) return;
        timer->stop();
        timer->deleteLater();
        fill(*form);
    });
    timer->start();
}

// Saves a picture of the widget when TEBRIX_GRAB_DIR names a folder.
inline void Grab(QWidget* w, const char* name) {
    if (const char* dir = std::getenv("TEBRIX_GRAB_DIR"))
        w->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

}  // namespace formtest
