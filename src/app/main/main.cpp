#include "main/application.h"
#include "main/appwindows.h"
#include "db/maindata.h"
#include "main/qtdialogs.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    const QString role = commandLineRole(argc, argv);
    QApplication app(argc, argv);
    setUpApplication(app);

    const QString programFolder = QDir::toNativeSeparators(QApplication::applicationDirPath()) + QDir::separator();

    MainData data;
    QtDialogs dialogs;
    AppWindows windows(data, dialogs, programFolder, role);

    showAtOuterSize(&windows.aMainForm, QSize(1185, 798));
    return app.exec();
}
