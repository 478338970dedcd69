/*
 * A small menu button with Export and Import for one catalogue, placed on the top right edge of
 * its group box and placed again on each resize of that box through an event filter. Export asks
 * for a file, adds ".xlsx" when the name has no suffix and writes the catalogue. Import goes from
 * reading the file to planning against the database, to the preview, to applying the plan and
 * reopening the open lists. Every failure or cancel is reported through Dialogs and stops the
 * command; nothing is written before the user accepts the preview.
 */
#include "exchange/cataloguetransferbutton.h"

#include "main/appcontext.h"
#include "exchange/catalogueimportpreview.h"
#include "catalogues/cataloguetransfer.h"
#include "db/dberror.h"
#include "db/maindata.h"
#include "main/dberrorreport.h"
#include "main/dialogs.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>

namespace {

// Save filter; the XLSX entry comes first, matching the proposed ".xlsx" name.
const QString kFilter = QStringLiteral("Книга Excel (*.xlsx);;CSV, разделитель «;» (*.csv)");
// Open filter; the first entry accepts both formats.
const QString kOpenFilter = QStringLiteral("Таблицы (*.xlsx *.csv);;Книга Excel (*.xlsx);;CSV (*.csv)");
// Shared by a cancel during reading and planning and a cancel during writing.
const QString kImportCancelled = QStringLiteral("Импорт отменен, справочник не изменен.");

}  // namespace

// The group box becomes the parent, which place and eventFilter rely on when they treat the parent
// as the watched widget.
CatalogueTransferButton::CatalogueTransferButton(AppContext &context, Catalogue catalogue, QGroupBox *group)
    : QToolButton(group), m_context(context), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("btnCatalogueFile"));
    setText(QStringLiteral("Экспорт/импорт"));
    setToolTip(QStringLiteral("Выгрузить справочник в файл CSV или XLSX или загрузить его из такого файла"));
    // InstantPopup opens the menu on any click; the button has no action of its own.
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmCatalogueFile"));
    actExport = menu->addAction(QStringLiteral("Экспорт…"), this, &CatalogueTransferButton::exportClick);
    actExport->setObjectName(QStringLiteral("actExport"));
    actImport = menu->addAction(QStringLiteral("Импорт…"), this, &CatalogueTransferButton::importClick);
    actImport->setObjectName(QStringLiteral("actImport"));
    setMenu(menu);
    // The group box's resizes reach eventFilter, which moves the button back to the box's right
    // edge.
    group->installEventFilter(this);
    place();
}

bool CatalogueTransferButton::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the parent are acted on; the event is then passed to the base class and not
    // consumed.
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QToolButton::eventFilter(watched, event);
}

// On the group box's top edge at its right, where the title line leaves room and
// the grid below is not covered.
void CatalogueTransferButton::place()
{
    const auto *group = static_cast<QWidget *>(parent());
    // The height is the font's height plus 4 pixels, to fit the title line; the width comes from
    // sizeHint.
    const QSize size(sizeHint().width(), fontMetrics().height() + 4);
    resize(size);
    // x is the box's width less the button's width and 12 pixels; for a box 600 wide and a button
    // 110 wide, x is 478 on the top edge. raise keeps it above siblings.
    move(group->width() - size.width() - 12, 0);
    raise();
}

void CatalogueTransferButton::exportClick()
{
    Dialogs &dialogs = m_context.dialogs();
    const QString caption = catalogueCaption(m_catalogue);
    // The proposed file is the data folder plus the catalogue's caption plus ".xlsx".
    QString path = dialogs.saveFileName(QStringLiteral("Экспорт справочника «%1»").arg(caption),
                                        m_context.dataFolder() + caption + QStringLiteral(".xlsx"), kFilter);
    if (path.isEmpty())
        return;
    // A name typed with no suffix gets ".xlsx": "prices" becomes "prices.xlsx"; a name with any
    // suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    try {
        // File and database errors are both shown as errors; any other exception leaves this
        // method.
        exportCatalogue(m_context.data().db.connection(), m_catalogue, path);
        dialogs.message(QStringLiteral("Справочник «%1» выгружен в файл %2").arg(caption, path));
    } catch (const CatalogueFileError &error) {
        dialogs.error(error.message());
    } catch (const DbError &error) {
        dialogs.error(error.message());
    }
}

void CatalogueTransferButton::importClick()
{
    Dialogs &dialogs = m_context.dialogs();
    MainData &mainData = m_context.data();
    const QString path =
        dialogs.openFileName(QStringLiteral("Импорт в справочник «%1»").arg(catalogueCaption(m_catalogue)),
                             m_context.dataFolder(), kOpenFilter);
    if (path.isEmpty())
        return;
    ImportPlan plan;
    try {
        // Reading is the first half of the preparation, judging the rows the second.
        const std::unique_ptr<WorkProgress> reading =
            dialogs.progress(QStringLiteral("Чтение файла %1…").arg(QDir::toNativeSeparators(path)));
        const QList<SheetRow> sheet = readCatalogueFile(path, progressPart(reading->report(), 0, 2));
        // Planning compares the file's rows with the catalogue in the database, which yields each
        // row's status.
        plan = planImport(mainData.db.connection(), m_catalogue, sheet, progressPart(reading->report(), 1, 2));
    } catch (const WorkCancelled &) {
        dialogs.message(kImportCancelled);
        return;
    } catch (const CatalogueFileError &error) {
        // A file error is shown as a plain message, with a line saying nothing was written.
        dialogs.message(error.message() + QStringLiteral("\nНичего не записано."));
        return;
    } catch (const DbError &error) {
        dialogs.error(error.message());
        return;
    }
    // The plan is declared before the preview and so outlives it, which the model's reference to
    // the plan needs.
    CatalogueImportPreview preview(plan, path, window());
    // The dialog runs through Dialogs, so tests can answer it without a modal loop.
    if (dialogs.exec(preview) != QDialog::Accepted)
        return;
    try {
        const std::unique_ptr<WorkProgress> writing =
            dialogs.progress(QStringLiteral("Импорт в справочник «%1»…").arg(catalogueCaption(m_catalogue)));
        applyImport(mainData.runner, plan, writing->report());
    } catch (const WorkCancelled &) {
        dialogs.message(kImportCancelled);
        return;
    } catch (const CatalogueFileError &error) {
        dialogs.message(error.message());
        return;
    } catch (const DbError &error) {
        // showRefusedChange gets the first chance to explain the database error; only when it
        // shows nothing does the general error, with the "catalogue not changed" prefix, appear.
        if (!showRefusedChange(dialogs, error))
            dialogs.error(QStringLiteral("Импорт не выполнен, справочник не изменен: ") + error.message());
        return;
    }
    try {
        // A failure to reopen the lists is reported, but the import has already been written, so
        // the summary still follows.
        mainData.reopenOpenLists();
    } catch (const DbError &error) {
        dialogs.error(error.message());
    }
    // The counts come from the plan, that is, the rows the user confirmed in the preview.
    dialogs.message(QStringLiteral("Импорт выполнен: добавлено %1, изменено %2")
                        .arg(plan.count(ImportRow::Status::New))
                        .arg(plan.count(ImportRow::Status::Changed)));
}
