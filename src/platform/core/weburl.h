#pragma once

#include <QString>
#include <QUrl>

// The web address as the browser gets it: an http or https URL with a host; a text without a
// scheme is taken as http. Anything else (file:, a program's path, javascript:) gives an empty
// URL and is not opened: the desktop's opener would run whatever it names.
QUrl WebAddressUrl(const QString &text);
