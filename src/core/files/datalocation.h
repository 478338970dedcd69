#pragma once

#include <QString>

// Where the database c_tamrik.db and the template c_tamrik.fr3 live.
//
// A program started from a build or a copied folder keeps them beside itself. An
// installed program (its delivered files in ../share/c_tamrik beside its bin
// folder, as in /usr/bin and /usr/share/c_tamrik) keeps them in the user's data
// folder, $XDG_DATA_HOME/c_tamrik or ~/.local/share/c_tamrik. The layout decides,
// not the right to write: root may write into /usr/bin, yet its data do not
// belong there.
namespace DataLocation {

inline const QString kDatabaseFile = QStringLiteral("c_tamrik.db");
inline const QString kTemplateFile = QStringLiteral("c_tamrik.fr3");

// The folder of the delivered files when programFolder is in the install layout,
// otherwise an empty text.
QString deliveredFolder(const QString &programFolder);

// The folder of the database and the template for a program in programFolder,
// ending with a separator.
QString dataFolder(const QString &programFolder);

// The data folder, made ready for use: for an installed program it is created
// when missing, and the delivered template is copied into it when the user has
// none. A file the user already has is never replaced, so an upgrade keeps the
// user's template and database. A folder or template that cannot be made is left
// for the program's own messages when it looks for them.
QString prepareDataFolder(const QString &programFolder);

}  // namespace DataLocation
