// XCrashReport as its user meets it: the command line the kit passes, the
// window with the report, Save Report As and Close, and the refusal of a
// command line it does not know.
#include "platform/crashreport/reporter/crash_report_window.h"
#include "platform/crashreport/reporter/reporter_main.h"
#include "driver/modal_answer.h"
#include "driver/program_home.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the reporter at three depths: the argument parser alone, a CrashReportWindow built from
// parsed arguments, and the whole reporter, run in this process through RunReporter or as a child
// process. One valid command line feeds most of the tests. Those on ReportFolder first write a
// known ERRORLOG.TXT into a temporary folder and make it the working folder, because the /f names
// are relative. Where a modal window will open, its ModalAnswer is set up before the call that
// opens it, since the test itself is held up in that call.
const QStringList kKitArguments = {"/a", "/opt/q/QuilloMDI", "/m", "/opt/q/libQuilloShapes.so",
                                   "/o", "93812", "/f", "CRASH.DMP", "/f", "ERRORLOG.TXT"};

TEST(ReporterArguments, TakesTheKitsCommandLine) {
    QString error;
    const auto parsed = ParseReporterArguments(kKitArguments, &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_EQ(parsed->program, "/opt/q/QuilloMDI");
    EXPECT_EQ(parsed->module, "/opt/q/libQuilloShapes.so");
    EXPECT_EQ(parsed->offset, 93812u);
    // /f may be repeated, and its values keep their command-line order.
    EXPECT_EQ(parsed->files, QStringList({"CRASH.DMP", "ERRORLOG.TXT"}));
}

struct Refusal {
    QStringList args;
    // Sought as a substring of the error: a refused word appears in quotes, while a missing or
    // repeated option is looked for bare.
    const char* named; // what the message must name
};

TEST(ReporterArguments, RefusesWhatItDoesNotKnowAndSaysWhat) {
    // Complete and valid by itself, so whatever a case appends to it is the sole cause of the
    // refusal.
    const QStringList core = {"/a", "P", "/m", "M", "/o", "12"};
    // Offsets are plain decimal, so "0x10" and "-1" both fail. A second /a is refused, unlike a
    // second /f.
    const Refusal refusals[] = {
        {core + QStringList{"/x", "y"}, "\"/x\""},
        {core + QStringList{"--verbose"}, "\"--verbose\""},
        {{"/a", "P", "/m", "M"}, "/o"},
        {{"/m", "M", "/o", "1"}, "/a"},
        {{"/a", "P", "/m", "M", "/o", "0x10"}, "\"0x10\""},
        {{"/a", "P", "/m", "M", "/o", "-1"}, "\"-1\""},
        {core + QStringList{"/f"}, "/f"},
        {core + QStringList{"/a", "Q"}, "/a"},
    };
    for (const Refusal& r : refusals) {
        QString error;
        EXPECT_FALSE(ParseReporterArguments(r.args, &error)) << r.args.join(' ').toStdString();
        EXPECT_TRUE(error.contains(r.named)) << error.toStdString();
    }
}

// The kit starts the reporter in the report's folder.
class ReportFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the first assertion, because TearDown runs even when SetUp fails and needs
        // a folder to go back to.
        m_previous = QDir::currentPath();
        ASSERT_TRUE(m_folder.isValid());
        QDir::setCurrent(m_folder.path());
        // Closed, and so flushed, when SetUp returns; the test body then reads the complete
        // report.
        QFile log("ERRORLOG.TXT");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(kReport);
    }
    // Leaves the temporary folder before m_folder's destructor removes it.
    void TearDown() override { QDir::setCurrent(m_previous); }

    // Gives the same offset as kKitArguments: 93812 is 0x16e74.
    static constexpr char kReport[] = "Crash report: QuilloMDI Run\n\nOffset:     93812 (0x16e74)\n";
    QTemporaryDir m_folder;
    QString m_previous;
};

TEST_F(ReportFolder, TheWindowSaysWhichProgramCrashedWhereAndShowsTheReport) {
    CrashReportWindow window(*ParseReporterArguments(kKitArguments, nullptr));
    EXPECT_TRUE(window.windowTitle().startsWith("QuilloMDI"));
    EXPECT_EQ(window.findChild<QLabel*>("headline")->text(), "QuilloMDI has stopped working.");
    const QString where = window.findChild<QLabel*>("where")->text();
    EXPECT_TRUE(where.contains("/opt/q/libQuilloShapes.so at offset 93812 (0x16e74)"))
        << where.toStdString();
    // The arguments carry bare file names, so the folder shown has to come from the working
    // folder.
    EXPECT_TRUE(window.findChild<QLabel*>("files")->text().contains(m_folder.path()));
    EXPECT_EQ(window.ReportText(), QString(kReport));
}

// A jump to a bad address faults in no module: the kit passes no module and
// the address itself.
TEST_F(ReportFolder, AnAddressInNoModuleIsShownAsSuch) {
    // Index 3 is the value after /m and index 5 the one after /o; 4096 is shown as 0x1000.
    QStringList args = kKitArguments;
    args[3] = "";
    args[5] = "4096";
    CrashReportWindow window(*ParseReporterArguments(args, nullptr));
    const QString where = window.findChild<QLabel*>("where")->text();
    EXPECT_TRUE(where.endsWith("Where: no module, at address 4096 (0x1000)")) << where.toStdString();
}

// Where no one can see its window (a crash under a headless run or a test)
// the reporter must not wait for a Close that never comes.
TEST_F(ReportFolder, WithNoScreenAUserSeesTheReporterWritesTheReportAndEnds) {
    QProcess reporter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    reporter.setProcessEnvironment(env);
    // The child inherits this process's working folder, which is how it finds ERRORLOG.TXT.
    reporter.start(XCRASH_REPORTER, kKitArguments);
    const bool ended = reporter.waitForFinished(30000);
    if (!ended) {
        // Ended and reaped before the assertion below can leave the test.
        reporter.kill();
        reporter.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the reporter waits for a user no one can be";
    EXPECT_EQ(reporter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(reporter.exitCode(), 0);
    const QString shown = QString::fromUtf8(reporter.readAllStandardError());
    EXPECT_TRUE(shown.contains("QuilloMDI has stopped working.\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("at offset 93812 (0x16e74)")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(kReport)) << shown.toStdString();
}

TEST_F(ReportFolder, SaveReportAsWritesTheReportWhereTheUserChose) {
    CrashReportWindow window(*ParseReporterArguments(kKitArguments, nullptr));
    const QString target = m_folder.filePath("saved report.txt");
    ModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        dialog->selectFile(target);
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window.findChild<QPushButton*>("save")->click();
    EXPECT_EQ(answer.seen(), 1);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray(kReport));
}

TEST_F(ReportFolder, CloseEndsTheReporter) {
    ModalAnswer answer([](QWidget* modal) {
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
    });
    EXPECT_EQ(RunReporter(kKitArguments), 0);
    EXPECT_EQ(answer.seen(), 1);
}

TEST(Reporter, AnUnknownArgumentIsRefusedWithAMessageThatNamesIt) {
    QString shown;
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        // Copied out while the box still exists; the checks run after it has closed.
        shown = box->text();
        box->accept();
    });
    // The first six words are valid, so only /z can cause the 2; a normal Close gives 0.
    EXPECT_EQ(RunReporter({"/a", "P", "/m", "M", "/o", "1", "/z"}), 2);
    EXPECT_TRUE(shown.contains("\"/z\"")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Usage: XCrashReport /a PROGRAM")) << shown.toStdString();
}

} // namespace

int main(int argc, char** argv) {
    // The file dialog keeps its state in the user's settings: a home of
    // our own keeps it from other programs' tests.
    UseScratchHome();
    // Built before GoogleTest reads the arguments, so Qt takes its own options out of argv first,
    // and it outlives every widget the tests create.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
