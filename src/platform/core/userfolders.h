#pragma once

#include "platform/core/fileio.h"

#include <QProcessEnvironment>
#include <QString>

// The user's base folders by the XDG base directory rules: the variable when it holds an
// absolute path, otherwise the default under the home folder.
QString XdgConfigHome(const QProcessEnvironment &environment, const QString &home);
QString XdgDataHome(const QProcessEnvironment &environment, const QString &home);

// Creates a folder with the missing folders above it, each new one with user-only access
// (0700): the files kept there are the café's accounts and takings. A folder that exists keeps
// the permissions its owner gave it.
FileResult MakeUserFolder(const QString &path);
