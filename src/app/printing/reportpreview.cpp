/*
 * Shows a report document's pages in a zoomable scroll area, with a column of page thumbnails, a
 * toolbar, a find bar and a status bar that shows layout progress. A document that is still being
 * laid out grows in short slices on a zero-interval single-shot timer, and pagesChanged refreshes
 * the view, the thumbnails and the page controls after each slice. Search, printing and export
 * need every page, so they first call finishLayout, which finishes the layout in a blocking loop.
 * Zoom is either a fixed factor or fit-width/fit-page; applyZoom recomputes it on the first show
 * and on resizes, and done stores the user's choice in QSettings. Page setup changes and reloads
 * both end in setDocument, which points every part of the dialog at the laid-out document.
 */
#include "printing/reportpreview.h"

#include "main/dialogs.h"
#include "odtexport.h"
#include "printing/pagesetupdialog.h"
#include "printing/pagethumbnails.h"
#include "printing/reportpagesview.h"
#include "reportdocument.h"
#include "reporterror.h"
#include "reportrenderer.h"
#include "reportunits.h"
#include "rtfexport.h"
#include "xlsxexport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {

// Texts of the two fit entries in the zoom box; the entries carry item data -1 and -2, which the
// activated handler and showZoom match on.
const QString kFitWidth = QStringLiteral("По ширине");
const QString kFitPage = QStringLiteral("Страница целиком");
// Percentages offered in the zoom box, each stored as item data. showZoom finds the current zoom
// among them by its rounded percent: 1.25 gives 125 and selects an entry, while 1.5625 gives 156
// and is written into the edit field instead.
constexpr int kZooms[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
// Factor for one zoom-in or zoom-out step and for one wheel notch; two steps in from 100 % give
// 156 %, which is not a listed entry.
constexpr double kZoomStep = 1.25;
// Time given to the layout between the user's events.
constexpr std::chrono::milliseconds kLayoutSlice(30);

// Every read and write of the preview's settings goes through these same organization and
// application names, so all the keys share one store.
QSettings settings()
{
    return QSettings(QStringLiteral("calc_tamrik"), QStringLiteral("calc_tamrik"));
}

// The paper of a page setup as the printer names it: a standard size by its name
// (a custom size would give way to the printer's default in the print dialog).
QPageLayout printerLayout(const ReportPageSetup &page)
{
    // The shorter side comes first, so orientation is carried only by the layout's orientation:
    // 297×210 and 210×297 both give 210×297. FuzzyMatch lets a size within tolerance of a standard
    // one take that standard size's id.
    const QSizeF portrait(std::min(page.paperWidth, page.paperHeight), std::max(page.paperWidth, page.paperHeight));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

}  // namespace

// The steps run in a fixed order. The printer gets the paper before any dialog opens. The toolbar
// must exist before the settings are read, because the settings set its thumbnails action.
// applyZoom and pagesChanged run last, once every widget exists.
ReportPreview::ReportPreview(std::shared_ptr<ReportDocument> document, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent),
      m_document(std::move(document)),
      m_dialogs(dialogs),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setModal(true);
    m_printer->setDocName(QStringLiteral("c_tamrik"));
    pageToPrinter();

    m_view = new ReportPagesView(*m_document, this);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("reportScroll"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    // The viewport's wheel events go through eventFilter, where Ctrl+wheel zooms.
    m_scroll->viewport()->installEventFilter(this);
    // Each scroll move re-reads the current page for the page box and the thumbnail selection.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportPreview::updatePageControls);

    m_pictures = new PageThumbnails(*m_document, this);
    m_thumbnails = new QListView;
    m_thumbnails->setObjectName(QStringLiteral("reportThumbnails"));
    m_thumbnails->setModel(m_pictures);
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setResizeMode(QListView::Adjust);
    m_thumbnails->setUniformItemSizes(true);
    m_thumbnails->setSpacing(4);
    m_thumbnails->setIconSize(m_pictures->pictureSize());
    m_thumbnails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_thumbnails->setFixedWidth(PageThumbnails::kWidth + 44);
    // Both signals navigate, so a mouse click and Enter on a thumbnail each go to that page.
    connect(m_thumbnails, &QListView::clicked, this, [this](const QModelIndex &index) { goToPage(index.row()); });
    connect(m_thumbnails, &QListView::activated, this, [this](const QModelIndex &index) { goToPage(index.row()); });

    auto *pages = new QWidget;
    auto *side = new QHBoxLayout(pages);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    side->addWidget(m_thumbnails);
    side->addWidget(m_scroll, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // buildToolBar adds itself to layout(), so it needs the QVBoxLayout already set on the dialog,
    // and it comes before the pages so the bar sits on top. buildFindBar follows the pages, which
    // places the find bar between the pages and the status bar.
    buildToolBar();
    layout->addWidget(pages, 1);
    buildFindBar();
    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("reportStatus"));
    m_status->setSizeGripEnabled(false);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("layoutProgress"));
    m_progress->setFormat(QStringLiteral("Вёрстка страниц: %p %"));
    m_progress->setMaximumWidth(220);
    m_progress->setToolTip(QStringLiteral("Страницы документа ещё складываются; просматривать уже можно"));
    m_status->addPermanentWidget(m_progress);
    layout->addWidget(m_status);

    QSettings s = settings();
    // restoreGeometry returns false when nothing valid is stored; the dialog then takes a default
    // size.
    if (!restoreGeometry(s.value(QStringLiteral("preview/geometry")).toByteArray())) {
        // As large as a landscape page at its width wants, within the screen.
        const QSize room = screen()->availableGeometry().size() - QSize(40, 60);
        // With 1920×1040 available, room is 1880×980 and the size is 1240×900. With 1366×728
        // available, the size is 1326×668.
        resize(std::min(1240, room.width()), std::min(900, room.height()));
    }
    // The stored value is "width", "page" or a percent. An empty, non-numeric or zero value leaves
    // m_zoomChosen false, so applyZoom picks the default. A percent is clamped to 10–800, so
    // "1200" becomes 8.0.
    const QString zoom = s.value(QStringLiteral("preview/chosenZoom")).toString();
    if (zoom == QStringLiteral("width")) {
        m_zoomChosen = true;
        m_zoomMode = ZoomMode::FitWidth;
    } else if (zoom == QStringLiteral("page")) {
        m_zoomChosen = true;
        m_zoomMode = ZoomMode::FitPage;
    } else if (zoom.toInt() > 0) {
        m_zoomChosen = true;
        m_view->setZoom(std::clamp(zoom.toInt(), 10, 800) / 100.0);
    }
    // The page pictures show unless the user hid them, or the document has one page.
    const bool several = !m_document->isComplete() || m_document->pageCount() > 1;
    // This default is used only when the key was never stored, and it is stored only after the
    // user toggles the action. setChecked does not emit triggered, so the action's slot does not
    // run here, and the visibility is set by hand.
    m_thumbnailsAction->setChecked(s.value(QStringLiteral("preview/thumbnails"), several).toBool());
    m_thumbnails->setVisible(m_thumbnailsAction->isChecked());

    // With interval 0 and single shot, each slice runs once control returns to the event loop, so
    // the user's events are handled between slices. layOutMore restarts the timer until the layout
    // is complete.
    m_layoutTimer.setSingleShot(true);
    m_layoutTimer.setInterval(0);
    connect(&m_layoutTimer, &QTimer::timeout, this, &ReportPreview::layOutMore);
    if (!m_document->isComplete())
        m_layoutTimer.start();
    // Before the dialog is shown, the viewport size may not be final; showEvent runs applyZoom
    // once more on the first show.
    applyZoom();
    pagesChanged();
    m_scroll->setFocus();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("reportToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout()->addWidget(bar);

    // Creates a named action with a tooltip, connects triggered to a member pointer or a lambda,
    // and returns the action so the caller can add shortcuts or keep it.
    auto add = [&](const char *name, const QString &text, const QString &tip, auto slot) {
        QAction *action = bar->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add("actPrint", QStringLiteral("Печать"), QStringLiteral("Печать на принтере (Ctrl+P)"), &ReportPreview::printClick)
        ->setShortcut(QKeySequence::Print);
    add("actPageSetup", QStringLiteral("Параметры страницы"), QStringLiteral("Бумага, ориентация и поля"),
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

    // Any step through setZoom switches to fixed mode, even from a fit mode.
    QAction *zoomOut = add("actZoomOut", QStringLiteral("−"), QStringLiteral("Уменьшить (Ctrl+минус)"),
                           [this] { setZoom(zoom() / kZoomStep); });
    zoomOut->setShortcuts(QKeySequence::ZoomOut);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setToolTip(QStringLiteral("Масштаб: выберите или введите число процентов"));
    m_zoomBox->setEditable(true);
    // Typed text never becomes a list entry; typedZoom parses it on Enter instead.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    for (int z : kZooms)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z);
    m_zoomBox->addItem(kFitWidth, -1);
    m_zoomBox->addItem(kFitPage, -2);
    m_zoomBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated is emitted only for the user's choice, not for showZoom's setCurrentIndex. Item
    // data above zero is a percent; -1 and -2 are the fit modes.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const int z = m_zoomBox->itemData(index).toInt();
        if (z == -1)
            setZoomMode(ZoomMode::FitWidth);
        else if (z == -2)
            setZoomMode(ZoomMode::FitPage);
        else if (z > 0)
            setZoom(z / 100.0);
    });
    connect(m_zoomBox->lineEdit(), &QLineEdit::returnPressed, this, &ReportPreview::typedZoom);
    bar->addWidget(m_zoomBox);
    QAction *zoomIn = add("actZoomIn", QStringLiteral("+"), QStringLiteral("Увеличить (Ctrl+плюс)"),
                          [this] { setZoom(zoom() * kZoomStep); });
    // Ctrl+= is added so that zooming in works without Shift on layouts where + shares its key
    // with =.
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    auto *natural = new QAction(QStringLiteral("100 %"), this);
    natural->setObjectName(QStringLiteral("actZoom100"));
    natural->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(natural, &QAction::triggered, this, [this] { setZoom(1.0); });
    // The action is added to the dialog, not the bar, so its shortcut works without a visible
    // button.
    addAction(natural);
    bar->addSeparator();

    add("actFirstPage", QStringLiteral("|◄"), QStringLiteral("Первая страница (Home)"), [this] { goToPage(0); });
    // These rely on goToPage clamping: on the first page, -1 becomes 0.
    add("actPriorPage", QStringLiteral("◄"), QStringLiteral("Предыдущая страница"),
        [this] { goToPage(currentPage() - 1); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    m_pageBox->setRange(1, 1);
    // With tracking off, valueChanged fires only when editing finishes or an arrow is used, so
    // typing 12 does not jump to page 1 first.
    m_pageBox->setKeyboardTracking(false);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        // Skips the scroll when the value already matches the current page.
        if (page - 1 != currentPage())
            goToPage(page - 1);
    });
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(bar);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    bar->addWidget(m_pageCount);
    add("actNextPage", QStringLiteral("►"), QStringLiteral("Следующая страница"),
        [this] { goToPage(currentPage() + 1); });
    add("actLastPage", QStringLiteral("►|"), QStringLiteral("Последняя страница (End)"),
        [this] { goToPage(m_view->pageCount() - 1); });
    bar->addSeparator();

    add("actFind", QStringLiteral("Найти"), QStringLiteral("Найти текст в документе (Ctrl+F)"),
        &ReportPreview::showFindBar)
        ->setShortcut(QKeySequence::Find);
    // A user toggle sets m_thumbnailsChosen, so saveSettings stores the choice. Without a toggle,
    // the next opening falls back to the page-count default again.
    m_thumbnailsAction =
        add("actThumbnails", QStringLiteral("Страницы"), QStringLiteral("Миниатюры страниц слева"), [this](bool on) {
            m_thumbnailsChosen = true;
            m_thumbnails->setVisible(on);
            updatePageControls();
        });
    m_thumbnailsAction->setCheckable(true);
    bar->addSeparator();
    m_editorAction = add("actEditor", QStringLiteral("Редактор"), QStringLiteral("Открыть шаблон в редакторе"), [this] {
        if (m_openEditor)
            m_openEditor();
    });
    // Hidden until setEditor gives a non-empty callback.
    m_editorAction->setVisible(false);
    // reject ends in done, so closing with this action also saves the settings.
    add("actClose", QStringLiteral("Закрыть"), QStringLiteral("Закрыть просмотр"), &QDialog::reject);
}

void ReportPreview::buildFindBar()
{
    m_findBar = new QWidget(this);
    m_findBar->setObjectName(QStringLiteral("findBar"));
    auto *row = new QHBoxLayout(m_findBar);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(new QLabel(QStringLiteral("Найти:")));
    m_findText = new QLineEdit;
    m_findText->setObjectName(QStringLiteral("findText"));
    m_findText->setClearButtonEnabled(true);
    m_findText->setMinimumWidth(260);
    // eventFilter catches Escape here, so Escape closes only the find bar and not the dialog.
    m_findText->installEventFilter(this);
    row->addWidget(m_findText);
    // The find actions belong to the dialog, so F3 and Shift+F3 work while the bar is hidden;
    // triggering one shows the bar first and then searches.
    auto button = [&](const char *name, const QString &text, const QString &tip, const QKeySequence &keys,
                      bool backwards) {
        auto *action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(tip);
        action->setShortcut(keys);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, backwards] {
            showFindBar();
            find(m_findText->text(), backwards);
        });
        auto *tool = new QToolButton;
        tool->setDefaultAction(action);
        row->addWidget(tool);
    };
    button("actFindNext", QStringLiteral("Далее"), QStringLiteral("Следующее место (F3, Enter)"),
           QKeySequence::FindNext, false);
    button("actFindPrior", QStringLiteral("Назад"), QStringLiteral("Предыдущее место (Shift+F3)"),
           QKeySequence::FindPrevious, true);
    m_findStatus = new QLabel;
    m_findStatus->setObjectName(QStringLiteral("findStatus"));
    row->addWidget(m_findStatus, 1);
    auto *close = new QToolButton;
    close->setText(QStringLiteral("✕"));
    close->setToolTip(QStringLiteral("Закрыть поиск (Esc)"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] {
        m_findBar->hide();
        m_scroll->setFocus();
    });
    row->addWidget(close);
    // returnPressed carries no modifiers, so Shift is read at signal time: Shift+Enter searches
    // backwards.
    connect(m_findText, &QLineEdit::returnPressed, this,
            [this] { find(m_findText->text(), QApplication::keyboardModifiers() & Qt::ShiftModifier); });
    // textEdited fires only for the user's edits. The old place is forgotten, so the next search
    // does not continue from a place of another text, and the marks are cleared.
    connect(m_findText, &QLineEdit::textEdited, this, [this] {
        m_hit.reset();
        m_findStatus->clear();
        m_view->setFound({}, std::nullopt);
    });
    layout()->addWidget(m_findBar);
    m_findBar->hide();
}

void ReportPreview::showFindBar()
{
    m_findBar->show();
    m_findText->setFocus();
    m_findText->selectAll();
}

void ReportPreview::setEditor(std::function<void()> openEditor)
{
    m_openEditor = std::move(openEditor);
    m_editorAction->setVisible(bool(m_openEditor));
}

void ReportPreview::setReload(std::function<std::shared_ptr<ReportDocument>()> reload)
{
    m_reload = std::move(reload);
}

// A null callback or a null result changes nothing. A page setup chosen in this preview is applied
// to the new document, which is started again; on a ReportError the current document stays shown.
void ReportPreview::reload()
{
    if (!m_reload)
        return;
    std::shared_ptr<ReportDocument> next = m_reload();
    if (!next)
        return;
    if (m_chosenPage) {
        try {
            next->setPage(*m_chosenPage);
            next->start();
        } catch (const ReportError &error) {
            m_dialogs.detailedMessage(QStringLiteral("Документ не построен заново."), error.message());
            return;
        }
    }
    // The page index is read before setDocument changes the zoom and scroll, then restored;
    // goToPage clamps it if the new document is shorter.
    const int page = currentPage();
    setDocument(std::move(next));
    goToPage(page);
}

void ReportPreview::setDocument(std::shared_ptr<ReportDocument> document)
{
    // Stopped first, so no layout slice runs on the old document during the swap.
    m_layoutTimer.stop();
    // previous keeps the old document alive until the end of this method, while the view and the
    // thumbnails switch over from it.
    const std::shared_ptr<ReportDocument> previous = std::exchange(m_document, std::move(document));
    m_view->setDocument(*m_document);
    m_pictures->setDocument(*m_document);
    m_thumbnails->setIconSize(m_pictures->pictureSize());
    // A hit refers to places in the old document's pages, so it is dropped together with the
    // marks.
    m_hit.reset();
    m_view->setFound({}, std::nullopt);
    m_findStatus->clear();
    pageToPrinter();
    applyZoom();
    pagesChanged();
    if (!m_document->isComplete())
        m_layoutTimer.start();
}

// Each slice is followed by pagesChanged, so freshly finished pages show at once. continueLayout
// returns true once the layout is complete, and then the timer is not restarted.
void ReportPreview::layOutMore()
{
    const bool complete = m_document->continueLayout(kLayoutSlice);
    pagesChanged();
    if (!complete)
        m_layoutTimer.start();
}

// Lays out the remaining pages in a blocking loop of 100 ms slices. The progress dialog has no
// cancel button and appears only if the loop takes longer than 400 ms. Its maximum is at least 1,
// so a document with no records does not give a range of 0 to 0.
void ReportPreview::finishLayout()
{
    if (m_document->isComplete())
        return;
    m_layoutTimer.stop();
    const std::shared_ptr<ReportDocument> document = m_document;
    QProgressDialog progress(QStringLiteral("Вёрстка документа…"), QString(), 0, std::max(1, document->recordCount()),
                             this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    while (!document->continueLayout(std::chrono::milliseconds(100)))
        progress.setValue(document->recordsPlaced());
    pagesChanged();
}

void ReportPreview::pagesChanged()
{
    // The view and the thumbnails take the sizes of the pages finished so far. A full repaint
    // happens only once the layout is complete, and the status bar with its progress shows only
    // while the layout runs.
    m_view->updatePages();
    m_pictures->updatePages();
    const bool complete = m_document->isComplete();
    if (complete)
        m_view->update();
    m_status->setVisible(!complete);
    m_progress->setMaximum(std::max(1, m_document->recordCount()));
    m_progress->setValue(m_document->recordsPlaced());
    const int pages = m_view->pageCount();
    {
        // Blocked, because narrowing the range can change the value, which would otherwise call
        // goToPage.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setRange(1, std::max(1, pages));
    }
    // The ellipsis marks a count that may still grow.
    m_pageCount->setText(complete ? QStringLiteral(" из %1 ").arg(pages) : QStringLiteral(" из %1… ").arg(pages));
    updatePageControls();
}

int ReportPreview::currentPage() const
{
    // The page that holds the middle of the visible area.
    const int middle = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 2;
    return m_view->pageAt(middle);
}

void ReportPreview::goToPage(int page)
{
    // An empty document clamps to page 0. The page's top lands half a gap below the viewport's
    // top. updatePageControls is called explicitly, because an unchanged scroll value emits no
    // valueChanged.
    page = std::clamp(page, 0, std::max(0, m_view->pageCount() - 1));
    m_scroll->verticalScrollBar()->setValue(m_view->pageTop(page) - ReportPagesView::kGap / 2);
    updatePageControls();
}

double ReportPreview::zoom() const
{
    return m_view->zoom();
}

// The page index is read before the zoom changes and scrolled to afterwards, so the same page
// stays in view.
void ReportPreview::setZoom(double zoom)
{
    m_zoomChosen = true;
    m_zoomMode = ZoomMode::Fixed;
    const int page = currentPage();
    m_view->setZoom(zoom);
    goToPage(page);
    showZoom();
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    // Fixed mode is ignored here, because a fixed zoom needs a factor, which goes through setZoom.
    if (mode == ZoomMode::Fixed)
        return;
    m_zoomChosen = true;
    m_zoomMode = mode;
    applyZoom();
}

void ReportPreview::zoomTo(double zoom, const QPoint &anchor)
{
    // The point of the page under the mouse stays under it.
    QScrollBar *h = m_scroll->horizontalScrollBar();
    QScrollBar *v = m_scroll->verticalScrollBar();
    // The anchor is in viewport coordinates, so adding the scroll values gives the point in the
    // view's coordinates.
    const QPointF content(h->value() + anchor.x(), v->value() + anchor.y());
    const double before = m_view->zoom();
    m_zoomChosen = true;
    m_zoomMode = ZoomMode::Fixed;
    m_view->setZoom(zoom);
    // The ratio uses the zoom the view reports back rather than the requested one. Example: scroll
    // y 400, anchor y 200, content y 600, zoom 1 to 1.25; the new scroll is 600 × 1.25 − 200 =
    // 550.
    const double ratio = m_view->zoom() / before;
    v->setValue(int(std::lround(content.y() * ratio - anchor.y())));
    h->setValue(int(std::lround(content.x() * ratio - anchor.x())));
    showZoom();
    updatePageControls();
}

void ReportPreview::typedZoom()
{
    // Takes the first run of digits: "150 %" gives 150 and "abc" none. With no number, showZoom
    // puts the shown text back; a number is clamped to 10–800.
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("(\\d+)")).match(m_zoomBox->currentText());
    if (number.hasMatch())
        setZoom(std::clamp(number.captured(1).toInt(), 10, 800) / 100.0);
    else
        showZoom();
}

void ReportPreview::showZoom()
{
    // Signals are blocked so that no combo signal reacts to setting the index.
    const QSignalBlocker block(m_zoomBox);
    if (m_zoomMode != ZoomMode::Fixed) {
        m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_zoomMode == ZoomMode::FitWidth ? -1 : -2));
        return;
    }
    const int percent = int(std::lround(m_view->zoom() * 100));
    const int index = m_zoomBox->findData(percent);
    m_zoomBox->setCurrentIndex(index);
    // A zoom that is not in the list (index −1) is shown as typed text, e.g. "156 %".
    if (index < 0)
        m_zoomBox->setEditText(QStringLiteral("%1 %").arg(percent));
}

void ReportPreview::applyZoom()
{
    const int page = currentPage();
    const double natural = mmToPx(m_document->pageSize().width());
    const double paperHeight = mmToPx(m_document->pageSize().height());
    // The room for a page is the largest viewport minus a gap on each side, and 20 px more in
    // width.
    const QSize area =
        m_scroll->maximumViewportSize() - QSize(2 * ReportPagesView::kGap + 20, 2 * ReportPagesView::kGap);
    if (!m_zoomChosen) {
        // Opened without a chosen zoom: paper size, unless the page is wider than the window.
        m_zoomMode = natural <= area.width() ? ZoomMode::Fixed : ZoomMode::FitWidth;
        if (m_zoomMode == ZoomMode::Fixed)
            m_view->setZoom(1.0);
    }
    if (m_zoomMode != ZoomMode::Fixed) {
        double z = area.width() / natural;
        if (m_zoomMode == ZoomMode::FitPage)
            z = std::min(z, area.height() / paperHeight);
        m_view->setZoom(z);
    }
    goToPage(page);
    showZoom();
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show reapplies the zoom; later shows keep what the user has.
    if (!m_shown) {
        m_shown = true;
        applyZoom();
    }
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Fit modes and the unchosen default follow the window size, while a chosen fixed zoom stays.
    if (m_zoomMode != ZoomMode::Fixed || !m_zoomChosen)
        applyZoom();
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    // Keys the pages' scroll area leaves to its window.
    switch (event->key()) {
    case Qt::Key_Home:
        goToPage(0);
        return;
    case Qt::Key_End:
        goToPage(m_view->pageCount() - 1);
        return;
    default:
        break;
    }
    // Other keys, Escape included, go to QDialog.
    QDialog::keyPressEvent(event);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // One notch is 120 units, and integer division drops partial deltas: 240 gives 2 steps
            // (×1.5625), −120 gives one step out. A delta under 120 gives 0 steps, and the event
            // is still taken without zooming.
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0)
                zoomTo(zoom() * std::pow(kZoomStep, steps), wheel->position().toPoint());
            // Returning true keeps the scroll area from also scrolling on Ctrl+wheel.
            return true;
        }
    }
    if (watched == m_findText && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_findBar->hide();
        m_scroll->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::updatePageControls()
{
    // Blocked, so setting the value does not call goToPage.
    const QSignalBlocker block(m_pageBox);
    const int page = currentPage();
    m_pageBox->setValue(page + 1);
    // The bound check covers pages the thumbnail model does not have, e.g. an empty document where
    // currentPage is 0 and rowCount is 0. The selection model's signals are blocked, so nothing
    // connected to the selection reacts.
    if (m_thumbnails->isVisible() && page < m_pictures->rowCount()) {
        const QSignalBlocker quiet(m_thumbnails->selectionModel());
        m_thumbnails->setCurrentIndex(m_pictures->index(page));
        m_thumbnails->scrollTo(m_pictures->index(page));
    }
}

void ReportPreview::saveSettings()
{
    QSettings s = settings();
    // The geometry is stored on every close; the thumbnails only after a user toggle; the zoom
    // only once chosen.
    s.setValue(QStringLiteral("preview/geometry"), saveGeometry());
    if (m_thumbnailsChosen)
        s.setValue(QStringLiteral("preview/thumbnails"), m_thumbnailsAction->isChecked());
    s.remove(QStringLiteral("preview/zoom"));
    if (!m_zoomChosen)
        return;
    // A fixed zoom is stored as its rounded percent, 1.5625 as "156"; fit modes are stored as
    // words, which the constructor reads back.
    QString zoom = QString::number(int(std::lround(m_view->zoom() * 100)));
    if (m_zoomMode == ZoomMode::FitWidth)
        zoom = QStringLiteral("width");
    else if (m_zoomMode == ZoomMode::FitPage)
        zoom = QStringLiteral("page");
    s.setValue(QStringLiteral("preview/chosenZoom"), zoom);
}

void ReportPreview::done(int result)
{
    // Every close path goes through done, so no layout slice runs after closing and the settings
    // are always saved.
    m_layoutTimer.stop();
    saveSettings();
    QDialog::done(result);
}

void ReportPreview::pageToPrinter()
{
    m_printer->setPageLayout(printerLayout(m_document->page()));
}

void ReportPreview::setPage(const ReportPageSetup &page)
{
    m_layoutTimer.stop();
    // Remembered, so reload gives the same paper to the next document.
    m_chosenPage = page;
    // The current page is read before the new layout, then restored and clamped by goToPage.
    const int at = currentPage();
    m_document->setPage(page);
    try {
        m_document->start();
    } catch (const ReportError &error) {
        // The values were computed once already; should one fail now, say so.
        m_dialogs.detailedMessage(QStringLiteral("Документ не построен заново."), error.message());
    }
    // The document is passed through setDocument even though the pointer is unchanged, so that the
    // view, thumbnails, printer, hit and zoom all follow the new pages. This happens after a
    // failed start too.
    setDocument(m_document);
    goToPage(at);
}

bool ReportPreview::find(const QString &text, bool backwards)
{
    // Empty text changes nothing and returns false.
    if (text.isEmpty())
        return false;
    // The search covers every page, so the layout is finished first.
    finishLayout();
    // The previous place m_hit is given, so the search continues from there. A miss clears it, so
    // the next search gets no previous place.
    const std::optional<TextHit> hit = DocumentSearch::next(*m_document, text, m_hit, backwards);
    m_view->setFound(text, hit);
    if (!hit) {
        m_hit.reset();
        m_findStatus->setText(QStringLiteral("Не найдено"));
        return false;
    }
    m_hit = hit;
    m_findStatus->setText(QStringLiteral("Страница %1").arg(hit->page + 1));
    const QList<QRectF> rects = DocumentSearch::rectsOf(*m_document, *hit);
    // The place comes to the middle of the window, its page the current one.
    const QPointF at = m_view->toView(hit->page, rects.isEmpty() ? QPointF() : rects.first().topLeft());
    // The vertical margin of almost half the viewport brings the place near the middle.
    m_scroll->ensureVisible(int(at.x()), int(at.y()), 120, m_scroll->viewport()->height() / 2 - 20);
    updatePageControls();
    return true;
}

void ReportPreview::printClick()
{
    // Finished first, so the dialog's page range covers every page.
    finishLayout();
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setMinMax(1, m_document->pageCount());
    if (m_dialogs.exec(dialog) != QDialog::Accepted)
        return;
    // A paper or orientation chosen in the print dialog: the document is laid out
    // for it first, so that the sheet prints whole.
    const QPageLayout chosen = m_printer->pageLayout();
    const QSizeF paper = chosen.pageSize().size(QPageSize::Millimeter);
    ReportPageSetup page = m_document->page();
    const bool landscape = chosen.orientation() == QPageLayout::Landscape;
    // Both sizes are compared as portrait: a 210×297 document against a 297×210 landscape choice
    // differs only in orientation. A side off by more than 0.5 mm, or another orientation, lays
    // the document out again.
    const double width = std::min(paper.width(), paper.height()), height = std::max(paper.width(), paper.height());
    if (std::abs(width - std::min(page.paperWidth, page.paperHeight)) > 0.5
        || std::abs(height - std::max(page.paperWidth, page.paperHeight)) > 0.5 || landscape != page.landscape) {
        page.paperWidth = width;
        page.paperHeight = height;
        page.landscape = landscape;
        setPage(page);
        finishLayout();
    }
    // An empty path tells runExport this is a print job.
    runExport(QString(), [this](const auto &progress) { ReportRenderer::print(*m_document, *m_printer, progress); });
}

void ReportPreview::pageSetupClick()
{
    PageSetupDialog dialog(m_document->page(), this);
    if (m_dialogs.exec(dialog) == QDialog::Accepted)
        setPage(dialog.page());
}

void ReportPreview::exportClick(const QString &format)
{
    // Any format other than pdf, xlsx or odt is treated as RTF, here and below.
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
    // The folder falls back from the last export folder, to Documents, to the home folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString path = m_dialogs.saveFileName(QStringLiteral("Экспорт"),
                                          QDir(folder).filePath(m_documentName + QLatin1Char('.') + format), filter);
    if (path.isEmpty())
        return;
    // The extension is added when missing, compared case-insensitively: "report" becomes
    // "report.pdf", "R.PDF" stays.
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
    // Only a successful export moves the remembered folder.
    s.setValue(QStringLiteral("preview/exportFolder"), QFileInfo(path).absolutePath());
    m_dialogs.message(QStringLiteral("Документ сохранён в файл %1").arg(QDir::toNativeSeparators(path)));
}

// write gets a callback taking (done, total), called as work proceeds. When exporting, a false
// step from the program's progress throws WorkCancelled out of the writer; when printing, the
// callback only updates the dialog. Exceptions other than these two pass through.
bool ReportPreview::runExport(const QString &path,
                              const std::function<void(const std::function<void(int, int)> &)> &write)
{
    finishLayout();
    // An export can be cancelled from the program's progress window: its file
    // appears whole or not at all. A print job once started goes to its end, so its
    // progress window has no button.
    const bool exporting = !path.isEmpty();
    std::unique_ptr<WorkProgress> exportProgress;
    std::unique_ptr<QProgressDialog> printProgress;
    if (exporting) {
        exportProgress = m_dialogs.progress(QStringLiteral("Вывод документа…"));
    } else {
        printProgress = std::make_unique<QProgressDialog>(QStringLiteral("Вывод документа…"), QString(), 0,
                                                          std::max(1, m_document->pageCount()), this);
        printProgress->setObjectName(QStringLiteral("dlgProgress"));
        printProgress->setWindowModality(Qt::WindowModal);
        printProgress->setMinimumDuration(400);
    }
    try {
        write([&](int done, int total) {
            if (exportProgress && !exportProgress->step(done, total))
                throw WorkCancelled();
            if (printProgress) {
                printProgress->setMaximum(total);
                printProgress->setValue(done);
            }
        });
    } catch (const WorkCancelled &) {
        // Progress windows are closed before the message, so the message does not sit beside them.
        exportProgress.reset();
        m_dialogs.message(QStringLiteral("Экспорт отменен, файл %1 не записан.").arg(QDir::toNativeSeparators(path)));
        return false;
    } catch (const ReportError &error) {
        exportProgress.reset();
        printProgress.reset();
        m_dialogs.detailedMessage(path.isEmpty() ? QStringLiteral("Документ не напечатан.")
                                                 : QStringLiteral("Не удалось записать файл %1.").arg(path),
                                  error.message());
        return false;
    }
    return true;
}

bool ReportPreview::exportPdf(const QString &path)
{
    // The lambda captures by reference; this is valid because runExport calls it before returning.
    return runExport(path, [&](const auto &progress) { ReportRenderer::writePdf(*m_document, path, progress); });
}

bool ReportPreview::exportXlsx(const QString &path)
{
    return runExport(path, [&](const auto &progress) { XlsxExport::write(*m_document, path, progress); });
}

bool ReportPreview::exportOdt(const QString &path)
{
    return runExport(path, [&](const auto &progress) { OdtExport::write(*m_document, path, progress); });
}

bool ReportPreview::exportRtf(const QString &path)
{
    return runExport(path, [&](const auto &progress) { RtfExport::write(*m_document, path, progress); });
}
