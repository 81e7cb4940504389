// Registering the document type writes a MIME type and a desktop entry
// under $XDG_DATA_HOME; unregistering removes them. Nothing is written
// without a real home, and files that are current stay as they are.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/recent_file_list.h"
#include "platform/framework/shell_registration.h"
#include "platform/framework/user_folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// Nothing is stubbed: the cases look at real files under the test's folder, where Path("data") is
// taken to be the data home that registration writes to.
class ShellRegistrationTest : public FrameworkTest {
protected:
    // A file that cannot be opened reads as an empty string, so a missing file fails the contains
    // checks that follow instead of needing a check of its own.
    static QString Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// The expected values come from the IDR_DOCTYPE string in test_app.cpp: its fifth field, ".qlo",
// becomes the glob and its seventh, "Quillo Drawing", the comment.
TEST_F(ShellRegistrationTest, TheDocumentTypeBecomesAMimeTypeOpenedByTheProgram) {
    StartMdi();
    m_app->RegisterShellFileTypes(TRUE);
    const QString mime = Read(Path("data/mime/packages/QuilloMDI.xml"));
    EXPECT_TRUE(mime.contains("type=\"application/x-quillomdi-document\"")) << mime.toStdString();
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.qlo\"/>"));
    EXPECT_TRUE(mime.contains("<comment>Quillo Drawing</comment>"));
    const QString entry = Read(Path("data/applications/QuilloMDI.desktop"));
    EXPECT_TRUE(entry.contains("MimeType=application/x-quillomdi-document;"))
        << entry.toStdString();
    // %f is the desktop entry code that a launcher replaces with one file name; /p before it is
    // the command-line switch for printing.
    EXPECT_TRUE(entry.contains(" %f\n"));
    EXPECT_TRUE(entry.contains(" /p %f\n"));
    m_app->UnregisterShellFileTypes();
    EXPECT_FALSE(QFile::exists(Path("data/mime/packages/QuilloMDI.xml")));
    EXPECT_FALSE(QFile::exists(Path("data/applications/QuilloMDI.desktop")));
}

// The SDI program's IDR_MAINFRAME string leaves its fifth field, the extension, empty, so there is
// no pattern to register.
TEST_F(ShellRegistrationTest, ADocumentTypeWithoutExtensionRegistersNothing) {
    StartSdi();
    m_app->RegisterShellFileTypes(TRUE);
    EXPECT_FALSE(QFile::exists(Path("data/mime/packages/Quillo.xml")));
}

// Sets environment variables for one test and puts them back after it.
class Environment {
public:
    // Saves the current state before changing it. A nullopt stands for an unset variable, which is
    // kept apart from one set to an empty value. Only the name's pointer is stored, so it must
    // outlive this object, as a literal does.
    void Set(const char* name, std::optional<QByteArray> value) {
        m_saved.push_back({name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt});
        Put(name, value);
    }
    // Goes backwards so that a name set twice ends at its first state: A changed to B and then C
    // saves A, B, and restores B, then A.
    ~Environment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            Put(it->first, it->second);
    }

private:
    static void Put(const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

TEST_F(ShellRegistrationTest, TheUserFoldersLieOnlyInARealHome) {
    // The folder has to exist, because the "missing" case below differs from a good home only in
    // that.
    QDir(m_dir.path()).mkpath("home");
    const QByteArray home = Path("home").toUtf8();
    struct Case {
        std::optional<QByteArray> home, xdgData;
        QString data;
        // Tells whether a config folder is expected. It needs its own flag because XDG_DATA_HOME
        // can supply a data folder without any home, as in the last case.
        bool realHome;
    } cases[] = {
        {home, std::nullopt, Path("home/.local/share"), true},
        {home + "/", QByteArray(""), Path("home/.local/share"), true},
        {std::nullopt, std::nullopt, "", false},
        {QByteArray(""), std::nullopt, "", false},
        {QByteArray("/"), std::nullopt, "", false},
        {QByteArray("relative/home"), std::nullopt, "", false},
        {Path("missing").toUtf8(), std::nullopt, "", false},
        // A relative XDG folder is ignored; an absolute one needs no home.
        {home, QByteArray("data"), Path("home/.local/share"), true},
        {std::nullopt, Path("xdg").toUtf8(), Path("xdg"), false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each case's variables are restored before the next case
        // saves and sets its own.
        Environment env;
        env.Set("HOME", c.home);
        env.Set("XDG_DATA_HOME", c.xdgData);
        env.Set("XDG_CONFIG_HOME", std::nullopt);
        const std::string given = c.home.value_or("(unset)").toStdString();
        EXPECT_EQ(AfxUserDataHome().toStdString(), c.data.toStdString()) << given;
        EXPECT_EQ(AfxUserConfigHome().toStdString(),
                  (c.realHome ? Path("home/.config") : QString()).toStdString())
            << given;
    }
}

// A home that is no real one (here a relative HOME, which Qt would take
// from the current folder) gets neither the registration nor the profile.
TEST_F(ShellRegistrationTest, WithoutARealHomeNothingIsWritten) {
    StartMdi();
    m_app->SetRegistryKey("Key");
    m_app->LoadStdProfileSettings(4);
    const QString before = QDir::currentPath();
    // A relative HOME would resolve against the current folder. Moving that into the test's folder
    // makes a wrongly written file turn up in the scan below.
    ASSERT_TRUE(QDir::setCurrent(Path("")));
    Environment env;
    env.Set("HOME", QByteArray("relative"));
    env.Set("XDG_DATA_HOME", std::nullopt);
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    m_app->RegisterShellFileTypes(TRUE);
    m_app->AddToRecentFileList(Path("a.qlo").toUtf8().constData());
    QDir::setCurrent(before);
    QStringList written;
    // Hidden is needed because the folders of a home, .config and .local, start with a dot.
    for (QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        written << it.next();
    EXPECT_EQ(written, QStringList());
    // The list in memory still takes the file; only saving it is left out.
    EXPECT_EQ(m_app->m_pRecentFileList->GetCount(), 1);
}

TEST_F(ShellRegistrationTest, ARegistrationThatIsCurrentIsNotWrittenAgain) {
    StartMdi();
    m_app->RegisterShellFileTypes(TRUE);
    QStringList files;
    for (QDirIterator it(Path("data"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    // Without this an empty list would let the loops below pass with nothing compared.
    ASSERT_TRUE(files.contains(Path("data/applications/QuilloMDI.desktop")));
    // Three days back, so that a rewrite shows however coarse the file system's times are.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    for (const QString& path : files) {
        QFile file(path);
        // ReadWrite keeps the content; WriteOnly would truncate the file, and it would no longer
        // be current.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    m_app->RegisterShellFileTypes(TRUE);
    for (const QString& path : files)
        EXPECT_EQ(QFileInfo(path).lastModified(), old) << path.toStdString();
    // A changed program (another path) is written again.
    AfxRegisterShellFileTypes("QuilloMDI", "/elsewhere/QuilloMDI",
                              {{"QuilloMDI.Document", "Quillo Drawing", ".qlo"}}, true);
    EXPECT_NE(QFileInfo(Path("data/applications/QuilloMDI.desktop")).lastModified(), old);
}

// Installed, the program's entry in share/ beside its bin/ is the one:
// nothing per user hides it. Run from a build folder, it registers.
TEST_F(ShellRegistrationTest, AnInstalledProgramWritesNoEntryOfItsOwn) {
    StartMdi();
    const QString prefix = Path("prefix");
    // Only the path matters here: no program file is created, and share/ is found as the sibling
    // of bin/.
    const QString program = prefix + "/bin/QuilloMDI";
    const std::vector<ShellFileType> types = {{"QuilloMDI.Document", "Quillo Drawing", ".qlo"}};
    ASSERT_TRUE(AfxRegisterShellFileTypes("QuilloMDI", program, types, true));
    EXPECT_TRUE(QFile::exists(Path("data/applications/QuilloMDI.desktop")));
    // Clears the first registration, so that the checks after the next call see only what that
    // call wrote.
    AfxUnregisterShellFileTypes("QuilloMDI");

    ASSERT_TRUE(QDir().mkpath(prefix + "/share/applications"));
    QFile installed(prefix + "/share/applications/QuilloMDI.desktop");
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    // An empty file will do, since it is the entry's presence that counts.
    installed.close();
    // Leaving the work to the installed entry still counts as success.
    EXPECT_TRUE(AfxRegisterShellFileTypes("QuilloMDI", program, types, true));
    EXPECT_FALSE(QFile::exists(Path("data/applications/QuilloMDI.desktop")));
    EXPECT_FALSE(QFile::exists(Path("data/mime/packages/QuilloMDI.xml")));
    // Another program's entry there is not this one's.
    EXPECT_TRUE(AfxRegisterShellFileTypes("Other", program, types, true));
    EXPECT_TRUE(QFile::exists(Path("data/applications/Other.desktop")));
}

// Two layers of escaping apply: the quoted argument puts a backslash before $ and ", and the
// entry's string value then doubles that backslash. So $x becomes \$x and then \\$x, while a space
// needs only the quotes.
TEST(DesktopExecArgTest, QuotesAndEscapesThePath) {
    EXPECT_EQ(AfxDesktopExecArg("/opt/q/QuilloMDI"), "\"/opt/q/QuilloMDI\"");
    EXPECT_EQ(AfxDesktopExecArg("/a b/$x\"y"), "\"/a b/\\\\$x\\\\\"y\"");
}

} // namespace
