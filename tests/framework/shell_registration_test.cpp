// Registering the document type writes a MIME type and a desktop entry
// under $XDG_DATA_HOME; unregistering removes them.
#include "tests/framework/framework_fixture.h"

#include "platform/framework/shell_registration.h"

#include <QFile>

namespace {

class ShellRegistrationTest : public FrameworkTest {
protected:
    static QString Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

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
    EXPECT_TRUE(entry.contains(" %f\n"));
    EXPECT_TRUE(entry.contains(" /p %f\n"));
    m_app->UnregisterShellFileTypes();
    EXPECT_FALSE(QFile::exists(Path("data/mime/packages/QuilloMDI.xml")));
    EXPECT_FALSE(QFile::exists(Path("data/applications/QuilloMDI.desktop")));
}

TEST_F(ShellRegistrationTest, ADocumentTypeWithoutExtensionRegistersNothing) {
    StartSdi();
    m_app->RegisterShellFileTypes(TRUE);
    EXPECT_FALSE(QFile::exists(Path("data/mime/packages/Quillo.xml")));
}

TEST(DesktopExecArgTest, QuotesAndEscapesThePath) {
    EXPECT_EQ(AfxDesktopExecArg("/opt/q/QuilloMDI"), "\"/opt/q/QuilloMDI\"");
    EXPECT_EQ(AfxDesktopExecArg("/a b/$x\"y"), "\"/a b/\\\\$x\\\\\"y\"");
}

} // namespace
