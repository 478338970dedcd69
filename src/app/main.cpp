/*
 * Program entry: sets up the application, builds the shared data, the Qt message boxes and the
 * windows, then shows the main form at a fixed size centred on the screen and runs the event loop.
 */
#include "application.h"
#include "appwindows.h"
#include "db/maindata.h"
#include "qtdialogs.h"
#include "widgets/formparts.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);

    const QString programFolder = QDir::toNativeSeparators(QApplication::applicationDirPath()) + QDir::separator();
    const QStringList arguments = QApplication::arguments();
    // The first command line argument, or an empty string, is handed to the windows as the role.
    const QString role = arguments.size() > 1 ? arguments.at(1) : QString();

    // Declared before the windows, so they are destroyed after them.
    MainData data;
    QtDialogs dialogs;
    AppWindows windows(data, dialogs, programFolder, role);

    MainForm &main = windows.aMainForm;
    main.resize(1185, 798);
    centreOnScreen(&main);
    main.show();
    return app.exec();
}
