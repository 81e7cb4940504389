/*
 * Turns the Windows message-box flags into a QMessageBox and the button pressed back into its ID.
 * The public functions settle the owner, caption and text, and their calls end in ShowMessageBox,
 * which takes its buttons from Buttons, its icon from IconOf and its fallback answer from
 * EscapeResult. Without a display, caption and text go to stderr and the fallback answer returns
 * at once, so a caller is not left waiting for a click.
 */
#include "platform/framework/message_box.h"

#include "platform/framework/app.h"
#include "platform/framework/resources.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/wnd.h"

#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Choice = std::pair<QMessageBox::StandardButton, int>;

// The order of the pairs matters: ShowMessageBox picks the default button by index and uses the
// same index to turn the clicked button into its ID.
std::vector<Choice> Buttons(UINT nType) {
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT},
                {QMessageBox::Retry, IDRETRY},
                {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    // MB_OK and unlisted types end here, so the list is never empty.
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(UINT nType) {
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// Esc and the close button give the box's cancel answer: Cancel, else No
// for a Yes/No box, else the only button.
int EscapeResult(const std::vector<Choice>& choices) {
    // Cancel is sought before No: a Yes/No/Cancel box has both, and must answer IDCANCEL.
    for (const Choice& c : choices) {
        if (c.second == IDCANCEL)
            return IDCANCEL;
    }
    for (const Choice& c : choices) {
        if (c.second == IDNO)
            return IDNO;
    }
    // A plain OK box gives IDOK. Abort/Retry/Ignore has neither Cancel nor No and three entries,
    // so it gives 0.
    return choices.size() == 1 ? choices.front().second : 0;
}

// What MessageBoxA and both AfxMessageBox forms share; a null caption is
// the application's name.
int ShowMessageBox(HWND hOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    const std::vector<Choice> choices = Buttons(nType);
    if (!AfxHasDisplay()) {
        std::fprintf(stderr, "%s: %s\n", lpszCaption ? lpszCaption : AfxGetAppName(),
                     lpszText ? lpszText : "");
        return EscapeResult(choices);
    }
    QMessageBox box(IconOf(nType), QString::fromUtf8(lpszCaption ? lpszCaption : AfxGetAppName()),
                    QString::fromUtf8(lpszText ? lpszText : ""), QMessageBox::NoButton, hOwner);
    std::vector<QAbstractButton*> buttons;
    for (const Choice& c : choices)
        buttons.push_back(box.addButton(c.first));
    // The default-button bits hold a zero-based index in the second byte: with MB_YESNO, 0x100
    // gives 1, the No button. An index past the last button sets no default here.
    const size_t defaultIndex = (nType & MB_DEFMASK) >> 8;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(static_cast<QPushButton*>(buttons[defaultIndex]));
    box.exec();
    // The buttons belong to the box, so they are compared while it still exists. No match means it
    // ended without one of them, which counts as Esc.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return choices[i].second;
    }
    return EscapeResult(choices);
}

} // namespace

int MessageBoxA(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType) {
    // A null caption is "Error" on Windows.
    return ShowMessageBox(hWnd, lpText, lpCaption ? lpCaption : "Error", uType);
}

// The help ID is ignored. Before there is a main window the box has no owner.
int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
    CWnd* pMain = AfxGetMainWnd();
    return ShowMessageBox(pMain ? pMain->m_hWnd : nullptr, lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT) {
    LPCTSTR text = AfxFindString(nIDPrompt);
    return AfxMessageBox(text ? text : "", nType);
}

// Null parts become empty strings, as std::string cannot be built from a null pointer.
int AfxMessageBoxForFile(UINT nIDPrompt, LPCTSTR lpszPathName, LPCTSTR lpszReason) {
    LPCTSTR prompt = AfxFindString(nIDPrompt);
    const std::string text = std::string(prompt ? prompt : "") + "\n" +
                             (lpszPathName ? lpszPathName : "") + ": " +
                             (lpszReason ? lpszReason : "");
    return AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}
