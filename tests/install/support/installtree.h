#pragma once

#include <QString>

// Installs the build's install tree into prefix with `cmake --install`; an
// empty text when it worked, otherwise what cmake printed.
QString installInto(const QString &prefix);
