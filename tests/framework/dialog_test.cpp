// Dialogs from templates and message boxes, answered the way a user would.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/message_box.h"
#include "platform/framework/rich_edit_ctrl.h"
#include "platform/framework/standard_ids.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Runs modal dialogs and message boxes and checks their results, control binding, layout and text.
// Since DoModal and the message box calls block, a test first hands AnswerModal a handler, which
// acts on the box while it is up. What a test wants to know about the open window is copied out by
// the handler, because the window is gone once the call returns. CAboutBox adds a bound rich edit
// control and records its text during initialisation.
class CAboutBox : public CDialog {
public:
    CAboutBox() : CDialog(IDD_ABOUTBOX) {}
    BOOL OnInitDialog() override {
        // The base call comes first because it runs DoDataExchange, which binds m_wndText. Before
        // that there is no control to read the text from.
        CDialog::OnInitDialog();
        m_textOnInit = m_wndText.GetWindowText();
        return TRUE;
    }
    CRichEditCtrl m_wndText;
    CString m_textOnInit;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TEXT, m_wndText);
    }
};

class DialogTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        StartMdi();
    }
};

struct KeyCase {
    UINT nTemplate;
    Qt::Key key;
    INT_PTR result;
};

TEST_F(DialogTest, EscAndEnterEndTheDialog) {
    const KeyCase cases[] = {{IDD_ABOUTBOX, Qt::Key_Escape, IDCANCEL},
                             {IDD_ABOUTBOX, Qt::Key_Return, IDOK}, // no OK button: Enter is IDOK
                             {IDD_OKBOX, Qt::Key_Return, IDOK},
                             {IDD_OKBOX, Qt::Key_Escape, IDCANCEL}};
    for (const KeyCase& c : cases) {
        CDialog dialog(c.nTemplate);
        AnswerModal([&c](QWidget* w) {
            // A key goes to the widget with the focus, as it would for a user, and to the dialog
            // itself if nothing has the focus.
            QWidget* target = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(target, c.key);
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.nTemplate << " " << c.key;
        // The object outlives its window: after DoModal the handle is null again.
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
}

TEST_F(DialogTest, TheCloseButtonCancels) {
    CDialog dialog(IDD_OKBOX);
    AnswerModal([](QWidget* w) { w->close(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, TheDefaultButtonEndsWithItsId) {
    CDialog dialog(IDD_OKBOX);
    // findChild returns the first push button it finds, so this relies on that being the OK button
    // of IDD_OKBOX.
    AnswerModal([](QWidget* w) { w->findChild<QPushButton*>()->click(); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(DialogTest, ControlsAreBoundAndPlacedInDialogUnits) {
    CAboutBox box;
    QRect textRect;
    QRect dialogRect;
    QSize base;
    AnswerModal([&](QWidget* w) {
        // The base units come from the font the dialog really uses, so the expected sizes hold
        // whatever font the test machine has.
        base = AfxDialogBaseUnits(w->font());
        dialogRect = QRect(QPoint(0, 0), w->size());
        textRect = box.m_wndText.m_hWnd->geometry();
        EXPECT_EQ(box.m_wndText.GetTextLength(), 2);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    box.DoModal();
    EXPECT_EQ(box.m_textOnInit, "<>");
    // An untouched QSize has a width of -1, so this stops the test if the handler never ran,
    // before any sizes are compared.
    ASSERT_GT(base.width(), 0);
    // Converts dialog units to pixels, rounding to the nearest: horizontal units are quarters of
    // the base width, vertical units eighths of the base height. With a base width of 7, 266 units
    // give (1862 + 2) / 4 = 466; with a base height of 15, 218 units give (3270 + 4) / 8 = 409.
    auto px = [](int units, int unit, int div) { return (units * unit + div / 2) / div; };
    EXPECT_EQ(dialogRect.width(), px(266, base.width(), 4));
    EXPECT_EQ(dialogRect.height(), px(218, base.height(), 8));
    EXPECT_EQ(textRect, QRect(px(2, base.width(), 4), px(2, base.height(), 8),
                              px(262, base.width(), 4), px(199, base.height(), 8)));
    // The control is free again for the next run of the box.
    EXPECT_EQ(box.m_wndText.m_hWnd, nullptr);
}

TEST_F(DialogTest, EnterInsideTheRichEditStillEndsTheDialog) {
    CAboutBox box;
    // The key goes straight to the edit control, where Enter would normally start a new line, and
    // must still reach the dialog as IDOK.
    AnswerModal([&box](QWidget*) { QTest::keyClick(box.m_wndText.m_hWnd, Qt::Key_Return); });
    EXPECT_EQ(box.DoModal(), IDOK);
}

TEST_F(DialogTest, StaticsShowTheirTextAligned) {
    CDialog dialog(IDD_ABOUTBOX);
    Qt::Alignment alignment;
    QString text;
    AnswerModal([&](QWidget* w) {
        // Each label overwrites the one before, so the values checked below are those of the last
        // label found.
        for (QLabel* label : w->findChildren<QLabel*>()) {
            alignment = label->alignment();
            text = label->text();
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
    dialog.DoModal();
    EXPECT_EQ(text, "Copyright (C) Quillo");
    // Only the right-aligned bit is tested, since the alignment can carry a vertical flag as well.
    EXPECT_TRUE(alignment & Qt::AlignRight);
}

// A control nobody has bound is handed out as one window object however
// often it is asked for, and stays free for binding; bound, it is the
// binding object.
TEST_F(DialogTest, GetDlgItemGivesOneObjectPerControl) {
    CDialog dialog(IDD_ABOUTBOX);
    // Declared outside the handler so that it outlives the dialog's window and its handle can be
    // checked afterwards.
    CRichEditCtrl bound;
    AnswerModal([&](QWidget* w) {
        CWnd* first = dialog.GetDlgItem(IDC_TEXT);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(dialog.GetDlgItem(IDC_TEXT), first);
        EXPECT_EQ(first->GetWindowText(), "<>");
        EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);
        EXPECT_TRUE(bound.SubclassWindow(first->m_hWnd));
        EXPECT_EQ(dialog.GetDlgItem(IDC_TEXT), &bound);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    dialog.DoModal();
    EXPECT_EQ(bound.m_hWnd, nullptr);
}

TEST_F(DialogTest, AMissingTemplateFails) {
    CDialog dialog(4242);
    // No handler is set up, because without a template the call must return -1 and show nothing.
    EXPECT_EQ(dialog.DoModal(), -1);
}

struct BoxCase {
    UINT nType;
    QMessageBox::StandardButton press; // NoButton: Esc
    int result;
};

TEST_F(DialogTest, MessageBoxesReturnTheButtonPressed) {
    // Esc gives IDCANCEL where there is a Cancel button, but IDOK on a box that has only OK.
    // MB_YESNO is answered by its button alone.
    const BoxCase cases[] = {{MB_OK | MB_ICONWARNING, QMessageBox::Ok, IDOK},
                             {MB_OK, QMessageBox::NoButton, IDOK},
                             {MB_YESNOCANCEL, QMessageBox::No, IDNO},
                             {MB_YESNOCANCEL, QMessageBox::NoButton, IDCANCEL},
                             {MB_YESNO, QMessageBox::Yes, IDYES},
                             {MB_OKCANCEL, QMessageBox::NoButton, IDCANCEL}};
    for (const BoxCase& c : cases) {
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        AnswerModal([&](QWidget* w) {
            // The cast is unchecked; it relies on the message box being the modal window that is
            // up.
            auto* box = static_cast<QMessageBox*>(w);
            caption = box->windowTitle();
            icon = box->icon();
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.press)->click();
        });
        EXPECT_EQ(MessageBoxA(nullptr, "Failed to load QuilloShapes.dll", "Quillo.exe Cannot Start",
                              c.nType),
                  c.result)
            << c.nType;
        EXPECT_EQ(caption, "Quillo.exe Cannot Start");
        // Only the first case asks for an icon; for the others the icon is left unchecked.
        if (c.nType & MB_ICONWARNING) {
            EXPECT_EQ(icon, QMessageBox::Warning);
        }
    }
}

TEST_F(DialogTest, AfxMessageBoxIsCaptionedWithTheApplicationName) {
    QString caption;
    AnswerModal([&caption](QWidget* w) {
        caption = w->windowTitle();
        static_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(AfxMessageBox("text"), IDOK);
    EXPECT_EQ(caption, "QuilloMDI");
}

} // namespace
