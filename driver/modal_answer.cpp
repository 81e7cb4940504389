/*
 * Watches the whole application's events for modal windows being shown, counts them, and hands the
 * first to the answer callback through a timer.
 */
#include "driver/modal_answer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

ModalAnswer::ModalAnswer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer)) {
    qApp->installEventFilter(this);
}

ModalAnswer::~ModalAnswer() {
    qApp->removeEventFilter(this);
}

bool ModalAnswer::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Show || !widget || !widget->isWindow() || !widget->isModal())
        return false;
    // Show arrives before the window's own loop runs, so the answer waits for a zero timer. The
    // guarded pointer skips a window destroyed meanwhile.
    if (m_seen++ == 0) {
        QPointer<QWidget> modal = widget;
        QTimer::singleShot(0, this, [this, modal] {
            if (modal)
                m_answer(modal);
        });
    }
    return false;
}

// Both events are delivered synchronously; widget must outlive the press.
void PressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}
