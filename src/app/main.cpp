#include "application.h"
#include "appwindows.h"
#include "db/maindata.h"
#include "qtdialogs.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);

    const QString programFolder = QDir::toNativeSeparators(QApplication::applicationDirPath()) + QDir::separator();
    const QStringList arguments = QApplication::arguments();
    const QString role = arguments.size() > 1 ? arguments.at(1) : QString();

    MainData data;
    QtDialogs dialogs;
    AppWindows windows(data, dialogs, programFolder, role);

    MainForm &main = windows.aMainForm;
    main.resize(1185, 798);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main.move(screen->availableGeometry().center() - main.rect().center());
    main.show();
    return app.exec();
}
