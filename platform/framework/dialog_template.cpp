/*
 * Turns a dialog template into Qt widgets. AfxBuildDialog sets the font first, because the units
 * that place everything are measured from it, then the frame and the fixed size, and then makes
 * the controls through MakeControl, which picks a builder by window class name. Each control
 * carries its id as a Qt property, and edits their style too; AfxFindControl and the dialog code
 * rely on these to recognise controls.
 */
#include "platform/framework/dialog_template.h"

#include "platform/framework/window_styles.h"

#include <QDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Windows hides a single '&' (it marks the mnemonic) and shows "&&" as one.
QString WithoutPrefix(const QString& text) {
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        // Skipping one '&' and copying whatever follows handles both cases: "&Save && Exit"
        // becomes "Save & Exit". A single '&' at the very end is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

QWidget* MakeStatic(const DialogControl& c, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    const DWORD type = c.style & SS_TYPEMASK;
    if (type == SS_ICON) {
        // An icon that is not found leaves an empty label, not a failed dialog.
        if (const IconResource* icon = AfxFindIcon(c.icon))
            label->setPixmap(QIcon(QString::fromUtf8(icon->image)).pixmap(32, 32));
        return label;
    }
    const QString text = QString::fromUtf8(c.text);
    label->setText(c.style & SS_NOPREFIX ? text : WithoutPrefix(text));
    label->setWordWrap(true);
    const Qt::Alignment horizontal = type == SS_RIGHT    ? Qt::AlignRight
                                     : type == SS_CENTER ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

QWidget* MakeButton(const DialogControl& c, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(c.text), parent);
    // The dialog itself decides what Enter presses.
    button->setAutoDefault(false);
    // The low four bits hold the button type; the rest are independent flags.
    button->setDefault((c.style & 0xF) == BS_DEFPUSHBUTTON);
    return button;
}

QWidget* MakeRichEdit(const DialogControl& c, QWidget* parent) {
    auto* edit = new QTextEdit(parent);
    edit->setAcceptRichText(false);
    edit->setPlainText(QString::fromUtf8(c.text));
    edit->setReadOnly(c.style & ES_READONLY);
    edit->setVerticalScrollBarPolicy(c.style & WS_VSCROLL ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(c.style & WS_HSCROLL ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
    if (!(c.style & WS_BORDER))
        edit->setFrameStyle(QFrame::NoFrame);
    // The dialog's event filter reads this property to see whether the edit wants Enter for
    // itself.
    edit->setProperty("afx_style", uint(c.style));
    return edit;
}

QWidget* MakeControl(const DialogControl& c, QWidget* parent) {
    const QString cls = QString::fromUtf8(c.className);
    if (cls.compare(QLatin1String("STATIC"), Qt::CaseInsensitive) == 0)
        return MakeStatic(c, parent);
    if (cls.compare(QLatin1String("BUTTON"), Qt::CaseInsensitive) == 0)
        return MakeButton(c, parent);
    // The prefix match takes the class names of different rich edit versions, such as RichEdit20A.
    // A class matched by no test returns null, which makes AfxBuildDialog fail.
    if (cls.startsWith(QLatin1String("RICHEDIT"), Qt::CaseInsensitive))
        return MakeRichEdit(c, parent);
    return nullptr;
}

// Adding half the divisor rounds to nearest for sizes that are not negative: 7 units at base 6 and
// divisor 4 give (42 + 2) / 4 = 11, for an exact 10.5.
int Scale(int units, int base, int divisor) {
    return (units * base + divisor / 2) / divisor;
}

} // namespace

QSize AfxDialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average letter width, rounded: the string has 52 letters, so dividing by 26 gives twice
    // the average. An advance of 338 gives 13, then (13 + 1) / 2 = 7.
    const int width = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    return {width, metrics.height()};
}

bool AfxBuildDialog(const DialogResource& res, QDialog* dialog) {
    QFont font(QString::fromUtf8(res.fontName ? res.fontName : ""));
    if (res.fontSize > 0)
        font.setPointSize(res.fontSize);
    dialog->setFont(font);
    const QSize base = AfxDialogBaseUnits(font);
    // Horizontal units are quarters of the base width, vertical ones eighths of the base height.
    // With a base of 7 by 16, a 50 by 14 button becomes 88 by 28 pixels.
    auto rect = [&base](int x, int y, int cx, int cy) {
        return QRect(Scale(x, base.width(), 4), Scale(y, base.height(), 8),
                     Scale(cx, base.width(), 4), Scale(cy, base.height(), 8));
    };
    dialog->setWindowTitle(QString::fromUtf8(res.caption ? res.caption : ""));
    // CustomizeWindowHint turns off Qt's default title bar hints, so only those the template's
    // style asks for appear.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (res.style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (res.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    dialog->setWindowFlags(flags);
    // The template's size is the client area's; a modal frame does not resize.
    dialog->setFixedSize(rect(0, 0, res.cx, res.cy).size());
    for (const DialogControl& c : res.controls) {
        QWidget* control = MakeControl(c, dialog);
        if (!control)
            return false;
        control->setProperty("afx_id", c.id);
        QRect r = rect(c.x, c.y, c.cx, c.cy);
        // The same style bits mean other things for other classes, so the class is checked too. An
        // icon keeps the 32 by 32 size of its pixmap, whatever the template says.
        if ((c.style & SS_TYPEMASK) == SS_ICON &&
            QString::fromUtf8(c.className).compare(QLatin1String("STATIC"), Qt::CaseInsensitive) ==
                0)
            r.setSize(QSize(32, 32));
        control->setGeometry(r);
    }
    return true;
}

QWidget* AfxFindControl(QWidget* parent, UINT nID) {
    for (QWidget* w : parent->findChildren<QWidget*>()) {
        const QVariant id = w->property("afx_id");
        // A widget without the property would read as id 0, hence the isValid test. The search
        // covers nested children, and the first match wins.
        if (id.isValid() && id.toUInt() == nID)
            return w;
    }
    return nullptr;
}
