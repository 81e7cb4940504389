// The user's own folders, where the framework keeps the profile and the
// desktop registration. They lie only ever inside a real home: a program
// started without one (HOME unset, relative, "/" or missing) keeps nothing.
#pragma once

#include <QString>

// $XDG_DATA_HOME when it is an absolute path, else <home>/.local/share;
// empty when there is no real home.
QString AfxUserDataHome();
// $XDG_CONFIG_HOME when it is an absolute path, else <home>/.config;
// empty when there is no real home.
QString AfxUserConfigHome();
