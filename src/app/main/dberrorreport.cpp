#include "main/dberrorreport.h"

#include "db/dberror.h"
#include "main/dialogs.h"

void showDbError(Dialogs &dialogs, const DbError &error)
{
    if (showRefusedChange(dialogs, error))
        return;
    // A failure of the disk or the machine has a Russian text of its own, the
    // engine's text going into the details.
    if (error.details().isEmpty())
        dialogs.error(error.message());
    else
        dialogs.detailedError(error.userMessage(), error.details());
}

void showCommandFailure(Dialogs &dialogs, const QString &commandMessage, const DbError &error)
{
    if (error.kind() == DbError::Kind::Failed)
        dialogs.message(commandMessage);
    else
        dialogs.detailedMessage(commandMessage + QStringLiteral("\n\n") + error.userMessage(), error.details());
}

bool showRefusedChange(Dialogs &dialogs, const DbError &error)
{
    if (error.kind() == DbError::Kind::Failed)
        return false;
    dialogs.detailedError(error.userMessage(), error.details());
    return true;
}
