// Answers the next modal window (dialog or message box) while the code under
// test waits in it, as a user would.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class ModalAnswer : public QObject {
public:
    // answer runs once, on the first modal window shown after this point,
    // from inside the window's own event loop.
    explicit ModalAnswer(std::function<void(QWidget*)> answer);
    ~ModalAnswer() override;

    // How many modal windows were shown while this object watched.
    int seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> m_answer;
    int m_seen = 0;
};

// Presses and releases a key on widget, the way a user ends a dialog.
void PressKey(QWidget* widget, int key);
