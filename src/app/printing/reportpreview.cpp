#include "printing/reportpreview.h"

#include "main/dialogs.h"
#include "odtexport.h"
#include "reportdocument.h"
#include "reporterror.h"
#include "printing/reportpagesview.h"
#include "reportrenderer.h"
#include "rtfexport.h"
#include "xlsxexport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kFitWidth = QStringLiteral("По ширине");
const QString kFitPage = QStringLiteral("Страница целиком");
constexpr int kZooms[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

QSettings settings()
{
    return QSettings(QStringLiteral("calc_tamrik"), QStringLiteral("calc_tamrik"));
}

}  // namespace

ReportPreview::ReportPreview(const ReportDocument &document, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent),
      m_document(document),
      m_dialogs(dialogs),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setModal(true);

    // The paper as it lies in portrait, so that a standard size is known by its name
    // (a custom size would give way to the printer's default in the print dialog).
    const QSizeF size = document.pageSize();
    const QSizeF portrait(std::min(size.width(), size.height()), std::max(size.width(), size.height()));
    m_printer->setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                                         size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF()));
    m_printer->setDocName(QStringLiteral("c_tamrik"));

    m_view = new ReportPagesView(document, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("reportScroll"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportPreview::updatePageControls);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(m_scroll, 1);

    QSettings s = settings();
    if (!restoreGeometry(s.value(QStringLiteral("preview/geometry")).toByteArray()))
        resize(1100, 800);
    const QString zoom = s.value(QStringLiteral("preview/zoom"), QStringLiteral("100")).toString();
    if (zoom == QStringLiteral("width"))
        setZoomMode(ZoomMode::FitWidth);
    else if (zoom == QStringLiteral("page"))
        setZoomMode(ZoomMode::FitPage);
    else
        setZoom(std::clamp(zoom.toInt(), 10, 800) / 100.0);
    updatePageControls();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("reportToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout()->addWidget(bar);

    auto add = [&](const char *name, const QString &text, const QString &tip, auto slot) {
        QAction *action = bar->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add("actPrint", QStringLiteral("Печать"), QStringLiteral("Печать на принтере"), &ReportPreview::printClick);
    add("actPageSetup", QStringLiteral("Параметры страницы"), QStringLiteral("Бумага, ориентация и поля принтера"),
        &ReportPreview::pageSetupClick);
    bar->addSeparator();
    add("actExportPdf", QStringLiteral("PDF"), QStringLiteral("Экспорт в PDF"),
        [this] { exportClick(QStringLiteral("pdf")); });
    add("actExportXlsx", QStringLiteral("XLSX"), QStringLiteral("Экспорт в таблицу Excel"),
        [this] { exportClick(QStringLiteral("xlsx")); });
    add("actExportOdt", QStringLiteral("ODT"), QStringLiteral("Экспорт в текстовый документ ODF"),
        [this] { exportClick(QStringLiteral("odt")); });
    add("actExportRtf", QStringLiteral("RTF"), QStringLiteral("Экспорт в документ RTF"),
        [this] { exportClick(QStringLiteral("rtf")); });
    bar->addSeparator();

    add("actZoomOut", QStringLiteral("−"), QStringLiteral("Уменьшить"), [this] { setZoom(zoom() / 1.25); });
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    for (int z : kZooms)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z);
    m_zoomBox->addItem(kFitWidth, -1);
    m_zoomBox->addItem(kFitPage, -2);
    m_zoomBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const int z = m_zoomBox->itemData(index).toInt();
        if (z == -1)
            setZoomMode(ZoomMode::FitWidth);
        else if (z == -2)
            setZoomMode(ZoomMode::FitPage);
        else
            setZoom(z / 100.0);
    });
    bar->addWidget(m_zoomBox);
    add("actZoomIn", QStringLiteral("+"), QStringLiteral("Увеличить"), [this] { setZoom(zoom() * 1.25); });
    bar->addSeparator();

    add("actFirstPage", QStringLiteral("|◄"), QStringLiteral("Первая страница"), [this] { goToPage(0); });
    add("actPriorPage", QStringLiteral("◄"), QStringLiteral("Предыдущая страница"),
        [this] { goToPage(currentPage() - 1); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    m_pageBox->setRange(1, std::max(1, m_document.pageCount()));
    m_pageBox->setKeyboardTracking(false);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        if (page - 1 != currentPage())
            goToPage(page - 1);
    });
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(QStringLiteral(" из %1 ").arg(m_document.pageCount()), bar);
    bar->addWidget(m_pageCount);
    add("actNextPage", QStringLiteral("►"), QStringLiteral("Следующая страница"),
        [this] { goToPage(currentPage() + 1); });
    add("actLastPage", QStringLiteral("►|"), QStringLiteral("Последняя страница"),
        [this] { goToPage(m_document.pageCount() - 1); });
    bar->addSeparator();
    m_editorAction = add("actEditor", QStringLiteral("Редактор"), QStringLiteral("Открыть шаблон в редакторе"), [this] {
        if (m_openEditor)
            m_openEditor();
    });
    m_editorAction->setVisible(false);
    add("actClose", QStringLiteral("Закрыть"), QStringLiteral("Закрыть просмотр"), &QDialog::reject);
}

void ReportPreview::setEditor(std::function<void()> openEditor)
{
    m_openEditor = std::move(openEditor);
    m_editorAction->setVisible(bool(m_openEditor));
}

int ReportPreview::currentPage() const
{
    // The page that holds the middle of the visible area.
    const int middle = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 2;
    return m_view->pageAt(middle);
}

void ReportPreview::goToPage(int page)
{
    page = std::clamp(page, 0, std::max(0, m_document.pageCount() - 1));
    m_scroll->verticalScrollBar()->setValue(m_view->pageTop(page) - ReportPagesView::kGap / 2);
    updatePageControls();
}

double ReportPreview::zoom() const
{
    return m_view->zoom();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoomMode = ZoomMode::Fixed;
    const int page = currentPage();
    m_view->setZoom(zoom);
    goToPage(page);
    const int percent = int(std::lround(m_view->zoom() * 100));
    const int index = m_zoomBox->findData(percent);
    if (index >= 0) {
        m_zoomBox->setCurrentIndex(index);
    } else {
        m_zoomBox->setCurrentIndex(-1);
        m_zoomBox->setPlaceholderText(QStringLiteral("%1 %").arg(percent));
    }
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    if (mode == ZoomMode::Fixed)
        return;
    m_zoomMode = mode;
    applyZoom();
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(mode == ZoomMode::FitWidth ? -1 : -2));
}

void ReportPreview::applyZoom()
{
    if (m_zoomMode == ZoomMode::Fixed)
        return;
    const int page = currentPage();
    m_view->setZoom(1.0);
    const QSizeF paper = m_view->pageSizePx();
    const QSize area =
        m_scroll->maximumViewportSize() - QSize(2 * ReportPagesView::kGap + 20, 2 * ReportPagesView::kGap);
    double z = area.width() / paper.width();
    if (m_zoomMode == ZoomMode::FitPage)
        z = std::min(z, area.height() / paper.height());
    m_view->setZoom(z);
    goToPage(page);
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    applyZoom();
}

void ReportPreview::updatePageControls()
{
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(currentPage() + 1);
}

void ReportPreview::saveSettings()
{
    QSettings s = settings();
    s.setValue(QStringLiteral("preview/geometry"), saveGeometry());
    QString zoom = QString::number(int(std::lround(m_view->zoom() * 100)));
    if (m_zoomMode == ZoomMode::FitWidth)
        zoom = QStringLiteral("width");
    else if (m_zoomMode == ZoomMode::FitPage)
        zoom = QStringLiteral("page");
    s.setValue(QStringLiteral("preview/zoom"), zoom);
}

void ReportPreview::done(int result)
{
    saveSettings();
    QDialog::done(result);
}

void ReportPreview::printClick()
{
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setMinMax(1, m_document.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    runExport(QString(), [this](const auto &progress) { ReportRenderer::print(m_document, *m_printer, progress); });
}

void ReportPreview::pageSetupClick()
{
    QPageSetupDialog dialog(m_printer.get(), this);
    dialog.exec();
}

void ReportPreview::exportClick(const QString &format)
{
    QString filter;
    if (format == QStringLiteral("pdf"))
        filter = QStringLiteral("Документ PDF (*.pdf)");
    else if (format == QStringLiteral("xlsx"))
        filter = QStringLiteral("Книга Excel (*.xlsx)");
    else if (format == QStringLiteral("odt"))
        filter = QStringLiteral("Текстовый документ ODF (*.odt)");
    else
        filter = QStringLiteral("Документ RTF (*.rtf)");
    // Offered in the folder of the last export, under the order's name.
    QSettings s = settings();
    QString folder = s.value(QStringLiteral("preview/exportFolder")).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString path = m_dialogs.saveFileName(QStringLiteral("Экспорт"),
                                          QDir(folder).filePath(m_documentName + QLatin1Char('.') + format), filter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1Char('.') + format, Qt::CaseInsensitive))
        path += QLatin1Char('.') + format;
    bool written = false;
    if (format == QStringLiteral("pdf"))
        written = exportPdf(path);
    else if (format == QStringLiteral("xlsx"))
        written = exportXlsx(path);
    else if (format == QStringLiteral("odt"))
        written = exportOdt(path);
    else
        written = exportRtf(path);
    if (!written)
        return;
    s.setValue(QStringLiteral("preview/exportFolder"), QFileInfo(path).absolutePath());
    m_dialogs.message(QStringLiteral("Документ сохранён в файл %1").arg(QDir::toNativeSeparators(path)));
}

bool ReportPreview::runExport(const QString &path,
                              const std::function<void(const std::function<void(int, int)> &)> &write)
{
    QProgressDialog progress(QStringLiteral("Вывод документа…"), QString(), 0, std::max(1, m_document.pageCount()),
                             this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    try {
        write([&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
        });
    } catch (const ReportError &error) {
        progress.cancel();
        m_dialogs.detailedMessage(path.isEmpty() ? QStringLiteral("Документ не напечатан.")
                                                 : QStringLiteral("Не удалось записать файл %1.").arg(path),
                                  error.message());
        return false;
    }
    return true;
}

bool ReportPreview::exportPdf(const QString &path)
{
    return runExport(path, [&](const auto &progress) { ReportRenderer::writePdf(m_document, path, progress); });
}

bool ReportPreview::exportXlsx(const QString &path)
{
    return runExport(path, [&](const auto &progress) { XlsxExport::write(m_document, path, progress); });
}

bool ReportPreview::exportOdt(const QString &path)
{
    return runExport(path, [&](const auto &progress) { OdtExport::write(m_document, path, progress); });
}

bool ReportPreview::exportRtf(const QString &path)
{
    return runExport(path, [&](const auto &progress) { RtfExport::write(m_document, path, progress); });
}
