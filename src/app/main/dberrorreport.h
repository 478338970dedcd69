#pragma once

class DbError;
class Dialogs;
class QString;

// How the windows report a database failure.

// The general error report: a file that refused a change (damaged, held by
// another program, read-only) gets a plain Russian text that names the file, with
// the database's own text in the box's details; any other failure shows its text.
void showDbError(Dialogs &dialogs, const DbError &error);

// For a command that answers its failures with a message of its own: a change the
// file refused is reported as showDbError does and true is returned; for any other
// failure nothing is shown and the command shows its own message.
bool showRefusedChange(Dialogs &dialogs, const DbError &error);

// For a command whose failure has one fixed message that users know: that message
// is the box's text; where the file refused the change, the reason (which file,
// and why: read-only, held by another program, damaged) stands below it in the
// same box, with the database's own text in the box's details.
void showCommandFailure(Dialogs &dialogs, const QString &commandMessage, const DbError &error);
