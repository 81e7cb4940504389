/*
 * Answers the About command's modal box from a callback that is set up before the command goes
 * out.
 */
#include "tests/shell/about_test_support.h"

#include "platform/framework/standard_ids.h"
#include "driver/modal_answer.h"
#include "tests/shell/started_app.h"

#include <QWidget>

int RunAboutBox(const std::function<void(QWidget*)>& check, int key) {
    ModalAnswer answer([&](QWidget* box) {
        check(box);
        // focusWidget() is null when no child has focus; the box then takes the key.
        PressKey(box->focusWidget() ? box->focusWidget() : box, key);
    });
    SendCommand(ID_APP_ABOUT);
    return answer.seen();
}
