// The file dialog of Open and Save As, on QFileDialog. A name typed with a
// double quote is taken as it stands: Qt's own dialog reads quotes as
// marking several names and would pick another file than the one typed.
// A file whose name is not UTF-8, which Qt shows with replacement
// characters and takes for missing, is chosen by its own bytes.
#pragma once

#include "platform/framework/cstring.h"

#include <QString>
#include <QStringList>

class QWidget;

// Asks for an existing file to open (bOpen) or for a name to save under,
// offering rFileName first. TRUE with the chosen absolute path (its bytes
// as the system has them) in rFileName; FALSE, rFileName unchanged, when
// the user cancelled.
bool AfxAskFileName(QWidget* pParent, const QString& title, const QStringList& filters, bool bOpen,
                    CString& rFileName);
