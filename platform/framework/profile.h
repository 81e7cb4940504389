// The application's profile: QSettings under the registry key (the
// organization) and the application name.
#pragma once

#include <memory>

class QSettings;

std::unique_ptr<QSettings> AfxOpenProfile();
