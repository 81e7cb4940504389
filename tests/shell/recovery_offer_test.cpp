// At start, the drawings of ended processes: the question names each with
// its file and time, Recover brings them back (QuilloMDI all, Quillo the
// newest) with a copy of their own on disk at once, Discard deletes the
// copies, Decide Later keeps them; a recovered drawing saves where it came
// from. Each test runs in a process of its own, the copies made before the
// program starts.
#include "drawing/quillo_doc.h"
#include "drawing/recovery_folder.h"
#include "platform/framework/standard_ids.h"
#include "tests/drawing/recovery_sessions.h"
#include "driver/modal_answer.h"
#include "tests/shell/program_facts.h"
#include "tests/shell/started_app.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A drawing of one shape, told apart by its point.
DrawingFile OneShape(int32_t x) {
    DrawingFile drawing;
    drawing.base.points = {{1, x, 10}};
    DrawingStep step;
    step.shapesAdded = {{1, 2, {1, 1}}};
    drawing.undo = {step};
    return drawing;
}

std::string Joined(QStringList texts, bool sorted = false) {
    if (sorted)
        texts.sort();
    return texts.join(" | ").toStdString();
}

struct Left {
    QByteArray title, file;
    int minutesAgo;
    DrawingFile drawing;
};

class RecoveryOffer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Copies of an ended process, written before the program starts.
    void Leave(const std::vector<Left>& left) {
        m_left = left;
        const QString session = EndedSession("900-1");
        const QDateTime now = QDateTime::currentDateTime().addSecs(-1);
        for (size_t i = 0; i < left.size(); ++i) {
            m_changed.push_back(now.addSecs(-60 * left[i].minutesAgo));
            m_copies << WriteEndedCopy(session, QString::number(i + 1), left[i].drawing,
                                       left[i].title, left[i].file, m_changed.back());
        }
    }

    // Starts the program and answers its question with the button whose
    // text is given, or Escape for none; keeps the question.
    void StartAnswering(const QString& button) {
        ModalAnswer answer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            m_question = box->text();
            for (QAbstractButton* b : box->buttons())
                m_buttons << b->text();
            m_default = box->defaultButton() ? box->defaultButton()->text() : QString();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button)
                    return b->click();
            PressKey(box, Qt::Key_Escape);
        });
        ASSERT_TRUE(StartApp());
        ASSERT_EQ(answer.seen(), 1);
    }

    QString Line(size_t i) const {
        const QString file = m_left[i].file.isEmpty() ? QStringLiteral("never saved")
                                                      : QString::fromUtf8(m_left[i].file);
        return QString::fromUtf8(m_left[i].title) + " (" + file + "), changed " +
               QLocale().toString(m_changed[i], QLocale::ShortFormat);
    }

    // The copies of ended processes still on disk.
    QStringList CopiesLeft() const {
        QStringList left;
        for (const QString& copy : m_copies)
            if (QFileInfo::exists(copy))
                left << QFileInfo(copy).fileName();
        return left;
    }

    static QStringList OwnCopies() {
        QStringList own;
        for (const QString& name : QDir(RecoverySessionFolder()).entryList({"*.qlo"}, QDir::Files))
            own << RecoverySessionFolder() + "/" + name;
        return own;
    }

    static CQuilloDoc* DocumentTitled(const QString& title) {
        for (CDocument* doc : OpenDocuments())
            if (doc->GetTitle().ToQString() == title)
                return dynamic_cast<CQuilloDoc*>(doc);
        return nullptr;
    }

    QTemporaryDir m_dir;
    std::vector<Left> m_left;
    std::vector<QDateTime> m_changed;
    QStringList m_copies;
    QString m_question;
    QStringList m_buttons;
    QString m_default;
};

TEST_F(RecoveryOffer, QuestionNamesEachDrawingWithItsFileAndTime) {
    const QByteArray saved = QFile::encodeName(m_dir.filePath("files/big.qlo"));
    Leave({{"big.qlo", saved, 30, OneShape(1)}, {"Quillo7", "", 5, OneShape(2)}});
    StartAnswering("Decide &Later");

    const QString expected = kProgram.multiDocument
                                 ? "Recover 2 drawings?\n\n" + Line(1) + "\n" + Line(0) +
                                       "\n\nDiscard deletes their copies for good.\n"
                                       "Decide Later keeps them for the next start."
                                 : "Recover 1 drawing?\n\n" + Line(1) +
                                       "\n\nDiscard deletes its copy for good.\n"
                                       "Decide Later keeps it for the next start.\n"
                                       "1 more drawing waits for the next start.";
    EXPECT_EQ(m_question.toStdString(), expected.toStdString());
    EXPECT_EQ(Joined(m_buttons, true), Joined({"&Discard", "&Recover", "Decide &Later"}));
    EXPECT_EQ(m_default, "&Recover");
    EXPECT_EQ(CopiesLeft().size(), 2);
}

// What each answer leaves: the documents recovered and the copies of the
// ended process still on disk. Quillo offers the newest drawing only.
struct Answered {
    const char* button;
    QStringList recoveredMdi, leftMdi;
    QStringList recoveredSdi, leftSdi;
};

class RecoveryAnswers : public RecoveryOffer, public ::testing::WithParamInterface<Answered> {};

TEST_P(RecoveryAnswers, LeaveTheDrawingsAndCopiesTheUserChose) {
    const Answered& a = GetParam();
    Leave({{"old.qlo", "/a/old.qlo", 30, OneShape(1)},
           {"new.qlo", "/a/new.qlo", 5, OneShape(2)},
           {"mid.qlo", "/a/mid.qlo", 10, OneShape(3)}});
    StartAnswering(a.button);

    const QStringList recovered = kProgram.multiDocument ? a.recoveredMdi : a.recoveredSdi;
    QStringList titles;
    for (CDocument* doc : OpenDocuments())
        if (doc->IsModified())
            titles << doc->GetTitle().ToQString();
    EXPECT_EQ(Joined(titles), Joined(recovered));
    EXPECT_EQ(Joined(CopiesLeft()), Joined(kProgram.multiDocument ? a.leftMdi : a.leftSdi));

    // Each recovered drawing is on disk again at once, in this process's
    // own copy, with its file beside it: a crash now loses nothing.
    const QStringList own = OwnCopies();
    ASSERT_EQ(own.size(), recovered.size());
    for (const QString& copy : own) {
        QFile title(RecoveryTitlePath(copy)), file(RecoveryFilePath(copy));
        ASSERT_TRUE(title.open(QIODevice::ReadOnly) && file.open(QIODevice::ReadOnly));
        const QString name = QString::fromUtf8(title.readAll());
        EXPECT_EQ(file.readAll(), "/a/" + name.toUtf8());
        CQuilloDoc* doc = DocumentTitled(name);
        ASSERT_NE(doc, nullptr) << name.toStdString();
        EXPECT_EQ(CopiedDrawing(copy), m_left[name == "old.qlo"   ? 0
                                              : name == "new.qlo" ? 1
                                                                  : 2]
                                           .drawing);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachAnswer, RecoveryAnswers,
    ::testing::Values(
        Answered{
            "&Recover", {"new.qlo", "mid.qlo", "old.qlo"}, {}, {"new.qlo"}, {"1.qlo", "3.qlo"}},
        Answered{"&Discard", {}, {}, {}, {"1.qlo", "3.qlo"}},
        Answered{"", {}, {"1.qlo", "2.qlo", "3.qlo"}, {}, {"1.qlo", "2.qlo", "3.qlo"}}),
    [](const auto& info) {
        return std::string(*info.param.button ? info.param.button + 1 : "Escape");
    });

// Save of a recovered drawing asks first, in its file's folder under its
// name, and replaces the file once the user confirms.
TEST_F(RecoveryOffer, SaveOfARecoveredDrawingOffersItsOwnFile) {
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("files"));
    const QString saved = m_dir.filePath("files/big.qlo");
    WriteBytes(saved, "the drawing as last saved");
    Leave({{"big.qlo", QFile::encodeName(saved), 5, OneShape(4)}});
    StartAnswering("&Recover");
    ASSERT_EQ(ActiveDoc()->GetTitle(), "big.qlo");

    QString folder, name, asked;
    std::unique_ptr<ModalAnswer> confirm;
    ModalAnswer dialog([&](QWidget* modal) {
        auto* fileDialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fileDialog, nullptr);
        folder = fileDialog->directory().absolutePath();
        if (auto* edit = fileDialog->findChild<QLineEdit*>("fileNameEdit"))
            name = edit->text();
        confirm = std::make_unique<ModalAnswer>([&](QWidget* next) {
            auto* box = qobject_cast<QMessageBox*>(next);
            ASSERT_NE(box, nullptr);
            asked = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog*>(fileDialog)->accept();
    });
    SendCommand(ID_FILE_SAVE);
    ASSERT_EQ(dialog.seen(), 2) << "the file dialog, and the question over it";
    EXPECT_EQ(folder, QFileInfo(saved).absolutePath());
    EXPECT_EQ(name, "big.qlo");
    EXPECT_EQ(asked, "big.qlo already exists.\nDo you want to replace it?");
    EXPECT_EQ(CopiedDrawing(saved), OneShape(4));
    EXPECT_EQ(QFileInfo(ActiveDoc()->GetPathName().ToQString()).canonicalFilePath(),
              QFileInfo(saved).canonicalFilePath());
    EXPECT_FALSE(ActiveDoc()->IsModified());
}

} // namespace
