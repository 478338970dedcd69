#pragma once

#include "printing/designer/designerscene.h"

#include <QDialog>
#include <functional>
#include <optional>

class DesignerCanvas;
class DesignerProperties;
class Dialogs;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;

// The template designer: the canvas with its rulers, the property panel, the
// menus and the tool bar. It edits one template file; saving replaces the file
// whole (a temporary file renamed over it), so a failed save leaves the old one.
// Its geometry, zoom and panel width are kept under "calc_tamrik".
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    explicit ReportDesigner(Dialogs &dialogs, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // Opens a template file. A missing file gives a new template with the
    // designer's defaults, saved to that file on the first save. A damaged or
    // foreign file is not opened: false after a message saying why, and the file
    // is left as it is.
    bool openFile(const QString &path);
    const QString &filePath() const { return m_path; }

    // Writes the template to its file, or to another one that then becomes its
    // file; false after a message when it cannot be written.
    bool save();
    bool saveAs(const QString &path);

    // Shows the document of the current order with the template as it stands.
    void setPreview(std::function<void(const ReportTemplate &)> preview);

    DesignerScene &scene() { return m_scene; }
    DesignerCanvas *canvas() const { return m_canvas; }
    DesignerProperties *properties() const { return m_properties; }

    QAction *saveAction, *saveAsAction, *pageSetupAction, *previewAction, *closeAction;
    QAction *undoAction, *redoAction, *copyAction, *pasteAction, *deleteAction, *selectAllAction;
    QAction *addTextAction, *addPictureAction, *addLineAction, *addFrameAction, *removeBandAction;
    QAction *alignLeftAction, *alignRightAction, *alignTopAction, *alignBottomAction;
    QAction *sameWidthAction, *sameHeightAction;
    QAction *zoomInAction, *zoomOutAction, *zoomResetAction;

signals:
    // The template was written to its file.
    void saved();

public slots:
    void reject() override;
    void copyClick();
    // Pastes into the current band, or where the canvas's menu was opened.
    void pasteClick();
    // Paper, orientation and margins of the template, one undo step.
    void pageSetupClick();

protected:
    void done(int result) override;

private:
    void buildActions();
    void buildMenus(class QMenuBar *bar);
    void updateActions();
    void updateTitle();
    // Asks about unsaved changes; false when the user keeps the designer open.
    bool maySave();
    void restoreSettings();
    void saveSettings();

    Dialogs &m_dialogs;
    DesignerScene m_scene;
    DesignerCanvas *m_canvas;
    DesignerProperties *m_properties;
    QSplitter *m_splitter;
    QComboBox *m_zoom;
    QLabel *m_position;
    QStatusBar *m_status;
    QMenu *m_editMenu;
    QString m_path;
    std::function<void(const ReportTemplate &)> m_preview;
    std::optional<QPointF> m_pasteAt;
};
