#include "main/application.h"

#include "main/fontcharacters.h"
#include "widgets/formparts.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

namespace {

// Gives a shown window its outer size as soon as its frame is known, then goes.
class OuterSizer : public QObject
{
public:
    OuterSizer(QWidget *window, const QSize &outer) : QObject(window), m_window(window), m_outer(outer) {}

    // True once the frame is known and the window sized and centred by it.
    bool apply()
    {
        const QSize frame = m_window->frameGeometry().size() - m_window->size();
        if (frame.width() <= 0 && frame.height() <= 0)
            return false;
        m_window->resize(m_outer - frame);
        if (const QScreen *screen = m_window->screen())
            m_window->move(screen->availableGeometry().center() - QRect(QPoint(), m_outer).center());
        return true;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && apply()) {
            m_window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
    QSize m_outer;
};

}  // namespace

QString commandLineRole(int argc, char *argv[])
{
    return argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
}

QString commandLineAnswer(const QString &role)
{
    if (role == QStringLiteral("--version"))
        return QStringLiteral("c_tamrik " C_TAMRIK_VERSION "\n");
    if (role == QStringLiteral("--help"))
        return QStringLiteral(
            "Использование: c_tamrik [роль]\n"
            "Калькулятор стоимости и книга заказов мастерской.\n"
            "\n"
            "Роль — первый аргумент, остальные не читаются:\n"
            "  admin или без аргумента  все команды\n"
            "  writer                   все, кроме «Редактор печати»\n"
            "  order                    все, кроме «Создать заказ»\n"
            "Любая другая роль оставляет команды выключенными.\n"
            "\n"
            "  --help     эта справка\n"
            "  --version  номер версии\n"
            "\n"
            "База c_tamrik.db и шаблон c_tamrik.fr3 лежат рядом с программой, а у\n"
            "установленной программы — в папке пользователя $XDG_DATA_HOME/c_tamrik\n"
            "(~/.local/share/c_tamrik). Утилита командной строки: c_tamrik-cli --help.\n");
    return {};
}

void setUpApplication(QApplication &app)
{
    // Only the application's name: a display name would be added to every window's
    // title on the desktop.
    QApplication::setApplicationName(QStringLiteral("c_tamrik"));
    QApplication::setApplicationVersion(QStringLiteral(C_TAMRIK_VERSION));

    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    // Tahoma with Cyrillic ships outside fontconfig's folders; without it Qt falls
    // back quietly. Only the regular face is registered: the bold file's outlines
    // are as thin as the regular ones on bold advances, which leaves gaps between
    // letters, while the bold that Qt draws from the regular face is clean.
    // Its "№" collapses to "N'" at the windows' 11 to 13 px, so the sign is taken
    // out of its map: the windows' font draws it from the next family of its list,
    // Liberation Sans's sign under a family of its own whose line is no taller
    // than Tahoma's, so that a line holding the sign keeps its place.
    QFile regular(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    if (regular.open(QIODevice::ReadOnly)) {
        const QByteArray font = regular.readAll();
        const QByteArray withoutNumeroSign = fontWithoutCharacters(font, {u'№'});
        QFontDatabase::addApplicationFontFromData(withoutNumeroSign.isEmpty() ? font : withoutNumeroSign);
    }
    QFile lender(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"));
    if (lender.open(QIODevice::ReadOnly)) {
        // Tahoma's line at the windows' sizes: at least 0,77 em above the baseline
        // and 0,17 em below it.
        const QByteArray numeroSign = fontOfCharacters(lender.readAll(), {u'№'}, kNumeroSignFamily, 0.75, 0.16);
        if (!numeroSign.isEmpty())
            QFontDatabase::addApplicationFontFromData(numeroSign);
    }
}

void showAtOuterSize(QWidget *window, const QSize &outer)
{
    window->resize(outer);
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - QRect(QPoint(), outer).center());
    window->show();
    auto *sizer = new OuterSizer(window, outer);
    if (sizer->apply())
        delete sizer;
    else
        window->installEventFilter(sizer);
}
