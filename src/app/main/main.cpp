/*
 * Starts the program. A role read from the command line may be answered by printing text and
 * exiting at once; otherwise the Qt application, the data folder, the database object, the dialogs
 * and the windows are built, and the event loop runs.
 */
#include "main/application.h"
#include "main/appwindows.h"
#include "db/maindata.h"
#include "files/datalocation.h"
#include "main/qtdialogs.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    const QString role = commandLineRole(argc, argv);
    // Answered before any window system is needed, so it works in a bare terminal.
    if (const QString answer = commandLineAnswer(role); !answer.isEmpty()) {
        std::fputs(answer.toLocal8Bit().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    setUpApplication(app);

    const QString dataFolder = DataLocation::prepareDataFolder(QApplication::applicationDirPath());

    // data and dialogs are declared before windows, so locals are destroyed in reverse order and
    // both still exist while windows is destroyed.
    MainData data;
    QtDialogs dialogs;
    AppWindows windows(data, dialogs, dataFolder, role);

    showAtOuterSize(&windows.aMainForm, QSize(1185, 798));
    return app.exec();
}
