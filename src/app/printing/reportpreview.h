#pragma once

#include "documentsearch.h"
#include "reporttemplate.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class PageThumbnails;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPrinter;
class QProgressBar;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class ReportDocument;
class ReportPagesView;

// The document's preview: its pages as on paper with page pictures beside them,
// zoom (buttons, typed percentage, Ctrl+wheel, Ctrl+plus and minus), page
// navigation (Home and End too), finding text, printing with the system dialog,
// page setup, export to PDF, XLSX, ODT and RTF, and the template's editor where the
// program offers one.
//
// The document comes with its first page laid out (ReportDocument::start); the
// preview shows it at once and lays out the rest in steps between the user's
// events, with the progress shown under the pages. Printing and exporting wait for the
// whole layout. Pages are painted when they come into view.
//
// What prints is what the preview shows: page setup lays the document out again
// for the chosen paper, orientation and margins, and so does a paper chosen in
// the print dialog. A chosen zoom and the window's geometry are kept under
// "calc_tamrik"; without a chosen zoom the preview opens at 100 %, or at the
// page's width when the page is wider than the window.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    enum class ZoomMode {
        Fixed,
        FitWidth,
        FitPage
    };

    // The document, laid out from its first page (start() has run).
    ReportPreview(std::shared_ptr<ReportDocument> document, Dialogs &dialogs, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Opens the template's editor; the "Редактор" button shows only when set.
    void setEditor(std::function<void()> openEditor);
    // Makes the document anew from the template as it now stands, started, or
    // gives null after saying why it could not; used by reload().
    void setReload(std::function<std::shared_ptr<ReportDocument>()> reload);
    // Lays the document out again from the template, keeping the page setup chosen
    // here, the page shown and the zoom.
    void reload();

    const ReportDocument &document() const { return *m_document; }
    // Lays out what is left, with the progress shown.
    void finishLayout();

    int currentPage() const;  // from 0
    void goToPage(int page);
    double zoom() const;  // 1.0 is 100 %
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoom(double zoom);
    void setZoomMode(ZoomMode mode);

    // Lays the document out for another sheet; the printer takes its paper.
    void setPage(const ReportPageSetup &page);

    // Finds the text after the place found last (before it, backwards) and shows
    // it; false after saying that it is not in the document.
    bool find(const QString &text, bool backwards = false);
    const std::optional<TextHit> &found() const { return m_hit; }

    // The name exports are offered under, without the extension ("Заказ" until set).
    void setDocumentName(const QString &name) { m_documentName = name; }
    const QString &documentName() const { return m_documentName; }

    // Exports with the progress shown; false after showing why the file could not be written.
    bool exportPdf(const QString &path);
    bool exportXlsx(const QString &path);
    bool exportOdt(const QString &path);
    bool exportRtf(const QString &path);

    QPrinter &printer() { return *m_printer; }

public slots:
    void printClick();
    void pageSetupClick();
    void exportClick(const QString &format);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void buildToolBar();
    void buildFindBar();
    void setDocument(std::shared_ptr<ReportDocument> document);
    void layOutMore();
    void pagesChanged();
    void applyZoom();
    void zoomTo(double zoom, const QPoint &anchor);
    void typedZoom();
    void showZoom();
    void updatePageControls();
    void pageToPrinter();
    void showFindBar();
    void saveSettings();
    bool runExport(const QString &path, const std::function<void(const std::function<void(int, int)> &)> &write);

    std::shared_ptr<ReportDocument> m_document;
    Dialogs &m_dialogs;
    std::unique_ptr<QPrinter> m_printer;
    std::optional<ReportPageSetup> m_chosenPage;
    QTimer m_layoutTimer;
    ReportPagesView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QListView *m_thumbnails = nullptr;
    PageThumbnails *m_pictures = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QStatusBar *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QAction *m_editorAction = nullptr;
    QAction *m_thumbnailsAction = nullptr;
    QWidget *m_findBar = nullptr;
    QLineEdit *m_findText = nullptr;
    QLabel *m_findStatus = nullptr;
    std::optional<TextHit> m_hit;
    std::function<void()> m_openEditor;
    QString m_documentName = QStringLiteral("Заказ");
    std::function<std::shared_ptr<ReportDocument>()> m_reload;
    ZoomMode m_zoomMode = ZoomMode::Fixed;
    bool m_zoomChosen = false;
    bool m_thumbnailsChosen = false;
    bool m_shown = false;
};
