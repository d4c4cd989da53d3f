#pragma once
// Acts on a modal window of the given kind once it shows: the code under
// test opens it and waits in its event loop, where this timer runs.
#include <QApplication>
#include <QTimer>

#include <functional>

template <typename Window>
void WhenModalShows(const std::function<void(Window&)>& act) {
    auto* timer = new QTimer;
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        timer->stop();
        timer->deleteLater();
        act(*window);
    });
    timer->start();
}
