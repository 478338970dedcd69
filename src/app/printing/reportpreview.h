#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class Dialogs;
class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class ReportDocument;
class ReportPagesView;

// The document's preview: its pages as on paper, zoom, page navigation, printing
// with the system dialog, page setup, export to PDF, XLSX, ODT and RTF, and the
// template's editor where the program offers one. Pages are painted when they
// come into view. Geometry and zoom are kept under "calc_tamrik".
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    enum class ZoomMode {
        Fixed,
        FitWidth,
        FitPage
    };

    ReportPreview(const ReportDocument &document, Dialogs &dialogs, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Opens the template's editor; the "Редактор" button shows only when set.
    void setEditor(std::function<void()> openEditor);

    int currentPage() const;  // from 0
    void goToPage(int page);
    double zoom() const;  // 1.0 is 100 %
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoom(double zoom);
    void setZoomMode(ZoomMode mode);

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
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void buildToolBar();
    void applyZoom();
    void updatePageControls();
    void saveSettings();
    bool runExport(const QString &path, const std::function<void(const std::function<void(int, int)> &)> &write);

    const ReportDocument &m_document;
    Dialogs &m_dialogs;
    std::unique_ptr<QPrinter> m_printer;
    ReportPagesView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QAction *m_editorAction = nullptr;
    std::function<void()> m_openEditor;
    QString m_documentName = QStringLiteral("Заказ");
    ZoomMode m_zoomMode = ZoomMode::Fixed;
};
