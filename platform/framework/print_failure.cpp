#include "platform/framework/print_failure.h"

#include "platform/framework/document.h"
#include "platform/framework/message_box.h"
#include "platform/framework/standard_ids.h"

#include <QFileInfo>
#include <QPrinter>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// QPrinter keeps no reason of its own. A file printer fails when its file
// cannot be written, so the file is tried the same way (and a file the
// trial made is taken away again).
QString Reason(QPrinter* pPrinter) {
    if (pPrinter->outputFormat() == QPrinter::NativeFormat) {
        return pPrinter->printerName().isEmpty()
                   ? QStringLiteral("no printer is set up")
                   : QStringLiteral("the printer \"%1\" is not available")
                         .arg(pPrinter->printerName());
    }
    const QString output = pPrinter->outputFileName();
    if (output.isEmpty())
        return QStringLiteral("the printer has no file to print into");
    const QByteArray name = QFile::encodeName(output);
    const bool existed = QFileInfo::exists(output);
    const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return QStringLiteral("cannot write %1: %2")
            .arg(output, QString::fromLocal8Bit(std::strerror(errno)));
    close(fd);
    if (!existed)
        unlink(name.constData());
    return QStringLiteral("the printer could not start printing into %1").arg(output);
}

int g_nPrintFailures = 0;

} // namespace

int AfxPrintFailures() {
    return g_nPrintFailures;
}

void AfxReportPrintFailure(const CDocument* pDocument, QPrinter* pPrinter) {
    ++g_nPrintFailures;
    CString name;
    if (pDocument)
        name =
            pDocument->GetPathName().IsEmpty() ? pDocument->GetTitle() : pDocument->GetPathName();
    AfxMessageBoxForFile(AFX_IDP_FAILED_TO_PRINT, name, CString::FromQString(Reason(pPrinter)));
}
