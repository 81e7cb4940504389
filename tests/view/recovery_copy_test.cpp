// A document's recovery copy inside the real program: a write still in
// flight never outlives the copy's removal, and a copy that cannot be
// written is said once. Each test runs in a process of its own.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>

#include "drawing/recovery_copy.h"
#include "drawing/recovery_folder.h"
#include "driver/modal_answer.h"
#include "tests/view/view_driver.h"

namespace {

// Big enough that encoding and writing it takes a while.
DrawingFile LargeDrawing() {
    DrawingFile drawing;
    for (uint32_t id = 1; id <= 400000; ++id) {
        drawing.base.points.push_back({id, int32_t(id % 1000), int32_t(id / 1000)});
        if (id % 2 == 0)
            drawing.base.shapes.push_back({id / 2, 0, {id - 1, id}});
    }
    return drawing;
}

RecoveryCopy::About Untitled() {
    return {QStringLiteral("Quillo1"), {}};
}

// Lets the event loop run until done() or a few seconds have passed.
template <class Done> bool RunUntil(Done done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

bool CopyFilesExist(const QString& copy) {
    return QFileInfo::exists(copy) || QFileInfo::exists(RecoveryTitlePath(copy)) ||
           QFileInfo::exists(RecoveryFilePath(copy));
}

TEST_F(ViewTest, RemovedRecoveryCopyStaysRemovedWhileItsWriteWasInFlight) {
    const DrawingFile large = LargeDrawing();
    bool taken = false;
    QString path;
    {
        RecoveryCopy copy(
            [&]() -> std::optional<DrawingFile> {
                taken = true;
                return large;
            },
            Untitled);
        copy.Changed();
        // The snapshot is taken just before the write starts on its thread.
        ASSERT_TRUE(RunUntil([&] { return taken; }));
        path = copy.Path();
        ASSERT_FALSE(path.isEmpty());
        copy.Remove();
        EXPECT_FALSE(CopyFilesExist(path));
    }
    EXPECT_FALSE(CopyFilesExist(path)) << "the write in flight brought the copy back";
}

// Answers every box with OK, keeping their texts.
class Boxes {
public:
    Boxes() { Watch(); }
    const QStringList& Texts() const { return m_texts; }

private:
    void Watch() {
        m_answer = std::make_unique<ModalAnswer>([this](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            m_texts << box->text();
            Watch();
            box->accept();
        });
    }

    std::unique_ptr<ModalAnswer> m_answer;
    QStringList m_texts;
};

TEST_F(ViewTest, RecoveryCopyThatCannotBeWrittenIsSaidOnce) {
    RecoveryCopy copy([] { return std::optional<DrawingFile>(DrawingFile{}); }, Untitled);
    ASSERT_TRUE(copy.WriteNow());
    // The copy's place taken by a folder: no write can replace it.
    const QString path = copy.Path();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));

    Boxes boxes;
    copy.Changed();
    ASSERT_TRUE(RunUntil([&] { return !boxes.Texts().isEmpty(); }));
    EXPECT_TRUE(boxes.Texts()[0].startsWith("No recovery copy of the drawing can be written.\n" +
                                            path + ": "))
        << boxes.Texts()[0].toStdString();
    EXPECT_TRUE(boxes.Texts()[0].endsWith("changes not saved would be lost."));
    EXPECT_FALSE(copy.WriteNow());
    copy.Changed();
    QTest::qWait(2 * RecoveryCopy::kDelayMs);
    EXPECT_EQ(boxes.Texts().size(), 1);
}

TEST_F(ViewTest, RecoveryFolderThatCannotBeMadeIsSaidOnce) {
    // A plain file where the folder of all sessions would go.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(RecoveryRoot()).path()));
    QFile blocker(RecoveryRoot());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Boxes boxes;
    RecoveryCopy copy([] { return std::optional<DrawingFile>(DrawingFile{}); }, Untitled);
    EXPECT_FALSE(copy.WriteNow());
    copy.Changed();
    QTest::qWait(2 * RecoveryCopy::kDelayMs);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].contains(RecoveryRoot())) << boxes.Texts()[0].toStdString();
}

} // namespace
