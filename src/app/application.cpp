/*
 * Sets application-wide state once at start-up: the names and version, a Russian default locale,
 * Qt's Russian translations when they are found, and the Tahoma font files when they exist.
 */
#include "application.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void setUpApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("c_tamrik"));
    QApplication::setApplicationDisplayName(QStringLiteral("c_tamrik"));
    QApplication::setApplicationVersion(QStringLiteral(C_TAMRIK_VERSION));

    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Parented to the application, the translator lives as long as it does; if qtbase_ru is not
    // found, it is never installed.
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    // Tahoma with Cyrillic ships outside fontconfig's folders; without it Qt falls back quietly.
    for (const char *file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        if (QFile::exists(QString::fromLatin1(file)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
}
