#include "platform/framework/profile.h"

#include "platform/framework/app.h"

#include <QSettings>

std::unique_ptr<QSettings> AfxOpenProfile() {
    CWinApp* pApp = AfxGetApp();
    // Without a registry key the profile still has a place of its own.
    const QString application = QString::fromUtf8(pApp->m_pszProfileName);
    const QString organization =
        pApp->m_pszRegistryKey ? QString::fromUtf8(pApp->m_pszRegistryKey) : application;
    return std::make_unique<QSettings>(organization, application);
}
