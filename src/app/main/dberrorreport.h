#pragma once

class DbError;
class Dialogs;

// How the windows report a database failure.

// The general error report: a file that refused a change (damaged, held by
// another program, read-only) gets a plain Russian text that names the file, with
// the database's own text in the box's details; any other failure shows its text.
void showDbError(Dialogs &dialogs, const DbError &error);

// For a command that answers its failures with a message of its own: a change the
// file refused is reported as showDbError does and true is returned; for any other
// failure nothing is shown and the command shows its own message.
bool showRefusedChange(Dialogs &dialogs, const DbError &error);
