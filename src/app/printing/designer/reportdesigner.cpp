/*
 * A dialog that puts a DesignerScene to work: a canvas view of it, a properties panel, menus, a
 * tool bar with a zoom box and a status bar with the cursor's position. The actions are built once
 * in buildActions and then shared by the menus, the tool bar and the canvas's context menu, so
 * buildActions must run before buildMenus and the tool bar. updateActions recomputes which actions
 * are enabled whenever the scene's selection or template changes. Opening a file resets the scene,
 * and saving marks its undo stack clean, which drives the title's modified mark. Window geometry,
 * zoom and splitter sizes are read at construction and stored when the dialog finishes.
 */
#include "printing/designer/reportdesigner.h"

#include "printing/designer/designercanvas.h"
#include "printing/designer/designerproperties.h"
#include "main/dialogs.h"
#include "printing/pagesetupdialog.h"
#include "templatefile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The percentages the zoom box offers; each item's data holds the integer percent, which the
// zoomChanged handler looks up with findData. Two zoom-ins from 100 give 125 (on the list) and
// then 156.25, which rounds to 156 and matches no item.
const int kZoomSteps[] = {50, 75, 100, 125, 150, 200, 300};

// Each call opens the same settings store; restoreSettings and saveSettings keep their values
// under the group "reportDesigner".
QSettings settings()
{
    return QSettings(QStringLiteral("calc_tamrik"), QStringLiteral("calc_tamrik"));
}

}  // namespace

ReportDesigner::ReportDesigner(Dialogs &dialogs, QWidget *parent) : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("reportDesigner"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    // The canvas and the properties panel both work on the dialog's own m_scene, so every view
    // shows the same template and selection.
    m_canvas = new DesignerCanvas(m_scene);
    m_properties = new DesignerProperties(m_scene, m_dialogs);

    // The menus and the tool bar only add actions that buildActions creates, so it has to come
    // first.
    buildActions();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QMenuBar(this);
    buildMenus(bar);
    layout->setMenuBar(bar);

    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("designerTools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addAction(saveAction);
    tools->addAction(previewAction);
    tools->addSeparator();
    // The tool bar's undo and redo keep short captions, so that the buttons after
    // them stay in place as the step's name changes; the name is in the tooltip.
    for (QAction *step : {undoAction, redoAction}) {
        auto *button = new QAction(step == undoAction ? QStringLiteral("Отменить") : QStringLiteral("Повторить"), this);
        button->setObjectName(step->objectName() + QStringLiteral("Tool"));
        connect(button, &QAction::triggered, step, &QAction::trigger);
        // Copies the stack action's enabled state and its full text, which names the step, into
        // the short tool button's state and tooltip.
        auto follow = [button, step] {
            button->setEnabled(step->isEnabled());
            button->setToolTip(step->text());
        };
        connect(step, &QAction::changed, button, follow);
        // Called once now because QAction::changed only fires on later changes; this picks up the
        // state the actions start with.
        follow();
        tools->addAction(button);
    }
    tools->addSeparator();
    tools->addAction(addTextAction);
    tools->addAction(addPictureAction);
    tools->addAction(addLineAction);
    tools->addAction(addFrameAction);
    tools->addSeparator();
    tools->addWidget(new QLabel(QStringLiteral(" Масштаб: ")));
    m_zoom = new QComboBox;
    m_zoom->setObjectName(QStringLiteral("designerZoom"));
    for (int percent : kZoomSteps)
        m_zoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
    tools->addWidget(m_zoom);
    layout->addWidget(tools);

    auto *view = new DesignerView(m_canvas);
    auto *panel = new QScrollArea;
    panel->setWidget(m_properties);
    panel->setWidgetResizable(true);
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps the panel at least as wide as the properties' preferred width, with 20 to spare,
    // because horizontal scrolling is turned off.
    panel->setMinimumWidth(m_properties->sizeHint().width() + 20);
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->addWidget(view);
    m_splitter->addWidget(panel);
    // The view takes all extra width when the dialog grows while the panel keeps its own, and
    // neither can be collapsed to nothing.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);

    m_status = new QStatusBar;
    m_position = new QLabel;
    m_position->setMinimumWidth(200);
    m_status->addPermanentWidget(m_position);
    layout->addWidget(m_status);

    // activated fires only on the user's choice, so setting the index from zoomChanged does not
    // call back into setZoom.
    connect(m_zoom, &QComboBox::activated, this,
            [this](int index) { m_canvas->setZoom(m_zoom->itemData(index).toInt() / 100.0); });
    connect(m_canvas, &DesignerCanvas::zoomChanged, this, [this](double zoom) {
        // A zoom of 1.25 rounds to 125 and finds that step; a zoom matching no step falls through
        // to index -1 below.
        const int percent = qRound(zoom * 100);
        int index = m_zoom->findData(percent);
        if (index < 0) {
            m_zoom->setEditText(QStringLiteral("%1 %").arg(percent));
            index = -1;
        }
        m_zoom->setCurrentIndex(index);
    });
    connect(m_canvas, &DesignerCanvas::cursorMoved, this, [this](const QPointF &sheet) {
        m_position->setText(QStringLiteral("X: %1 мм   Y: %2 мм")
                                .arg(QLocale().toString(sheet.x(), 'f', 1), QLocale().toString(sheet.y(), 'f', 1)));
    });
    connect(m_canvas, &DesignerCanvas::textEditRequested, m_properties, &DesignerProperties::focusText);
    // "Вставить" from the canvas's menu puts the objects where the menu was opened.
    connect(m_canvas, &DesignerCanvas::contextMenuRequested, this, [this](const QPoint &at, const QPointF &sheet) {
        // exec blocks until the menu closes, so m_pasteAt holds the point only while a paste from
        // this menu can run; pastes from the keys or the main menu find it empty and go to the
        // current band.
        m_pasteAt = sheet;
        m_editMenu->exec(at);
        m_pasteAt.reset();
    });
    // The enabled states depend on the selection's size, on whether any band exists and on the
    // current band, so both signals recompute them.
    connect(&m_scene, &DesignerScene::selectionChanged, this, &ReportDesigner::updateActions);
    connect(&m_scene, &DesignerScene::changed, this, &ReportDesigner::updateActions);
    // cleanChanged fires when saving or undoing crosses the clean state, so the title's modified
    // mark follows it.
    connect(&m_scene.undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);

    // A default size, which restoreSettings replaces when a stored geometry exists.
    resize(1280, 860);
    restoreSettings();
    // restoreSettings has just set the zoom; a stored zoom that is not one of the steps gives -1
    // from findData and leaves no step chosen.
    m_zoom->setCurrentIndex(m_zoom->findData(qRound(m_canvas->zoom() * 100)));
    updateActions();
}

ReportDesigner::~ReportDesigner() = default;

void ReportDesigner::buildActions()
{
    // Each action is added to the dialog and limited to WidgetWithChildrenShortcut, so its
    // shortcut fires while focus is anywhere inside this dialog and not in other windows.
    auto action = [this](const QString &text, const char *name, const QKeySequence &keys = {}) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    saveAction = action(QStringLiteral("Сохранить"), "designerSave", QKeySequence::Save);
    saveAsAction = action(QStringLiteral("Сохранить как…"), "designerSaveAs", QKeySequence::SaveAs);
    previewAction = action(QStringLiteral("Предпросмотр"), "designerPreview", QKeySequence(Qt::CTRL | Qt::Key_P));
    closeAction = action(QStringLiteral("Закрыть"), "designerClose");
    pageSetupAction = action(QStringLiteral("Параметры страницы…"), "designerPageSetup");

    // The stack creates these actions: their text carries the current step's name after the
    // prefix, and they are enabled only while there is a step to undo or redo.
    undoAction = m_scene.undoStack().createUndoAction(this, QStringLiteral("Отменить"));
    undoAction->setObjectName(QStringLiteral("designerUndo"));
    undoAction->setShortcut(QKeySequence::Undo);
    undoAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(undoAction);
    redoAction = m_scene.undoStack().createRedoAction(this, QStringLiteral("Повторить"));
    redoAction->setObjectName(QStringLiteral("designerRedo"));
    // Redo answers to both Ctrl+Y and Ctrl+Shift+Z, not to the platform's single Redo key.
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    redoAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(redoAction);

    copyAction = action(QStringLiteral("Копировать"), "designerCopy", QKeySequence::Copy);
    pasteAction = action(QStringLiteral("Вставить"), "designerPaste", QKeySequence::Paste);
    deleteAction = action(QStringLiteral("Удалить"), "designerDelete", QKeySequence::Delete);
    selectAllAction = action(QStringLiteral("Выделить всё"), "designerSelectAll", QKeySequence::SelectAll);

    addTextAction = action(QStringLiteral("Текст"), "designerAddText");
    addPictureAction = action(QStringLiteral("Рисунок"), "designerAddPicture");
    addLineAction = action(QStringLiteral("Линия"), "designerAddLine");
    addFrameAction = action(QStringLiteral("Рамка"), "designerAddFrame");
    removeBandAction = action(QStringLiteral("Удалить полосу"), "designerRemoveBand");

    alignLeftAction = action(QStringLiteral("По левому краю"), "designerAlignLeft");
    alignRightAction = action(QStringLiteral("По правому краю"), "designerAlignRight");
    alignTopAction = action(QStringLiteral("По верхнему краю"), "designerAlignTop");
    alignBottomAction = action(QStringLiteral("По нижнему краю"), "designerAlignBottom");
    sameWidthAction = action(QStringLiteral("Одинаковая ширина"), "designerSameWidth");
    sameHeightAction = action(QStringLiteral("Одинаковая высота"), "designerSameHeight");

    zoomInAction = action(QStringLiteral("Увеличить"), "designerZoomIn", QKeySequence::ZoomIn);
    zoomOutAction = action(QStringLiteral("Уменьшить"), "designerZoomOut", QKeySequence::ZoomOut);
    zoomResetAction = action(QStringLiteral("Масштаб 100 %"), "designerZoom100", QKeySequence(Qt::CTRL | Qt::Key_0));

    connect(saveAction, &QAction::triggered, this, &ReportDesigner::save);
    connect(saveAsAction, &QAction::triggered, this, [this] {
        const QString path = m_dialogs.saveFileName(QStringLiteral("Сохранить шаблон как"), m_path,
                                                    QStringLiteral("Шаблоны документа (*.fr3)"));
        // An empty path means the file dialog was cancelled.
        if (!path.isEmpty())
            saveAs(path);
    });
    connect(previewAction, &QAction::triggered, this, [this] {
        // Preview gets the template as it stands in the scene, unsaved changes included.
        if (m_preview)
            m_preview(m_scene.report());
    });
    connect(closeAction, &QAction::triggered, this, &ReportDesigner::reject);
    connect(pageSetupAction, &QAction::triggered, this, &ReportDesigner::pageSetupClick);
    connect(copyAction, &QAction::triggered, this, &ReportDesigner::copyClick);
    connect(pasteAction, &QAction::triggered, this, &ReportDesigner::pasteClick);
    connect(deleteAction, &QAction::triggered, &m_scene, &DesignerScene::deleteSelection);
    connect(selectAllAction, &QAction::triggered, &m_scene, &DesignerScene::selectAll);
    connect(addTextAction, &QAction::triggered, this, [this] { m_scene.addObject(DesignerScene::NewObject::Text); });
    connect(addPictureAction, &QAction::triggered, this,
            [this] { m_scene.addObject(DesignerScene::NewObject::Picture); });
    connect(addLineAction, &QAction::triggered, this, [this] { m_scene.addObject(DesignerScene::NewObject::Line); });
    connect(addFrameAction, &QAction::triggered, this, [this] { m_scene.addObject(DesignerScene::NewObject::Frame); });
    // updateActions enables this only while there is a current band.
    connect(removeBandAction, &QAction::triggered, this, [this] { m_scene.removeBand(m_scene.currentBand()); });
    connect(alignLeftAction, &QAction::triggered, this, [this] { m_scene.align(DesignerScene::Edge::Left); });
    connect(alignRightAction, &QAction::triggered, this, [this] { m_scene.align(DesignerScene::Edge::Right); });
    connect(alignTopAction, &QAction::triggered, this, [this] { m_scene.align(DesignerScene::Edge::Top); });
    connect(alignBottomAction, &QAction::triggered, this, [this] { m_scene.align(DesignerScene::Edge::Bottom); });
    connect(sameWidthAction, &QAction::triggered, this, [this] { m_scene.sameSize(true, false); });
    connect(sameHeightAction, &QAction::triggered, this, [this] { m_scene.sameSize(false, true); });
    connect(zoomInAction, &QAction::triggered, this, [this] { m_canvas->setZoom(m_canvas->zoom() * 1.25); });
    connect(zoomOutAction, &QAction::triggered, this, [this] { m_canvas->setZoom(m_canvas->zoom() / 1.25); });
    connect(zoomResetAction, &QAction::triggered, this, [this] { m_canvas->setZoom(1.0); });
}

void ReportDesigner::buildMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("Файл"));
    file->addAction(saveAction);
    file->addAction(saveAsAction);
    file->addSeparator();
    file->addAction(pageSetupAction);
    file->addAction(previewAction);
    file->addSeparator();
    file->addAction(closeAction);

    m_editMenu = bar->addMenu(QStringLiteral("Правка"));
    m_editMenu->setObjectName(QStringLiteral("designerEditMenu"));
    m_editMenu->addAction(undoAction);
    m_editMenu->addAction(redoAction);
    m_editMenu->addSeparator();
    m_editMenu->addAction(copyAction);
    m_editMenu->addAction(pasteAction);
    m_editMenu->addAction(deleteAction);
    m_editMenu->addSeparator();
    m_editMenu->addAction(selectAllAction);

    QMenu *insert = bar->addMenu(QStringLiteral("Вставка"));
    insert->addAction(addTextAction);
    insert->addAction(addPictureAction);
    insert->addAction(addLineAction);
    insert->addAction(addFrameAction);
    insert->addSeparator();
    QMenu *bands = insert->addMenu(QStringLiteral("Полоса"));
    const std::pair<ReportBand::Kind, QString> kinds[] = {
        {ReportBand::Kind::Title, QStringLiteral("Заголовок отчёта")},
        {ReportBand::Kind::PageHeader, QStringLiteral("Заголовок страницы")},
        {ReportBand::Kind::Data, QStringLiteral("Данные")},
        {ReportBand::Kind::PageFooter, QStringLiteral("Подвал страницы")},
    };
    for (const auto &[kind, text] : kinds) {
        // Each action captures its own kind, so every menu entry adds a band of a different kind.
        const ReportBand::Kind k = kind;
        bands->addAction(text, this, [this, k] { m_scene.addBand(k); });
    }
    insert->addAction(removeBandAction);

    QMenu *align = bar->addMenu(QStringLiteral("Выравнивание"));
    align->addAction(alignLeftAction);
    align->addAction(alignRightAction);
    align->addAction(alignTopAction);
    align->addAction(alignBottomAction);
    align->addSeparator();
    align->addAction(sameWidthAction);
    align->addAction(sameHeightAction);

    QMenu *view = bar->addMenu(QStringLiteral("Вид"));
    view->addAction(zoomInAction);
    view->addAction(zoomOutAction);
    view->addAction(zoomResetAction);
}

bool ReportDesigner::openFile(const QString &path)
{
    // The path is taken first, so it stays set even when loading fails; the scene is then left as
    // it was and false is returned.
    m_path = path;
    ReportTemplate report;
    if (QFileInfo::exists(path)) {
        try {
            report = TemplateFile::load(path);
        } catch (const TemplateError &error) {
            m_dialogs.message(
                QStringLiteral("Шаблон не открыт: %1.\nФайл оставлен без изменений.").arg(error.message()));
            return false;
        }
        m_status->showMessage(QStringLiteral("Открыт шаблон %1").arg(QDir::toNativeSeparators(path)));
    } else {
        // A missing file is not an error: the scene gets a new template, and the first save
        // creates the file at this path.
        report = DesignerScene::newTemplate();
        m_status->showMessage(
            QStringLiteral("Файла шаблона нет: новый шаблон будет сохранён в %1").arg(QDir::toNativeSeparators(path)));
    }
    // reset clears the selection and the undo history, so the freshly opened template counts as
    // unmodified.
    m_scene.reset(report);
    updateTitle();
    return true;
}

// Writes the scene to m_path; on a TemplateError the message is shown and the undo stack stays
// unclean, so the template still counts as modified.
bool ReportDesigner::save()
{
    try {
        TemplateFile::save(m_scene.report(), m_path);
    } catch (const TemplateError &error) {
        m_dialogs.message(
            QStringLiteral("Шаблон не сохранён: %1.\nПрежний файл остался без изменений.").arg(error.message()));
        return false;
    }
    // Marking the stack clean is what makes isModified false until the next change.
    m_scene.undoStack().setClean();
    m_status->showMessage(QStringLiteral("Шаблон сохранён в %1").arg(QDir::toNativeSeparators(m_path)), 5000);
    updateTitle();
    emit saved();
    return true;
}

// A path without a suffix gets ".fr3" ("bill" becomes "bill.fr3"; "bill.txt" is kept). save writes
// to m_path, so the path is switched first and restored if saving fails, and a later Save then
// goes to the old file again.
bool ReportDesigner::saveAs(const QString &path)
{
    QString target = path;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".fr3");
    const QString previous = m_path;
    m_path = target;
    if (!save()) {
        m_path = previous;
        return false;
    }
    return true;
}

void ReportDesigner::setPreview(std::function<void(const ReportTemplate &)> preview)
{
    // The preview action is enabled only while a callback is set, so an empty function disables
    // it.
    m_preview = std::move(preview);
    updateActions();
}

void ReportDesigner::copyClick()
{
    // An empty result means nothing was copied, and the clipboard keeps what it held.
    const QByteArray bytes = m_scene.copySelection();
    if (bytes.isEmpty())
        return;
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(DesignerScene::kMimeType), bytes);
    // The clipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(mime);
    updateActions();
}

void ReportDesigner::pasteClick()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    // Only data in the designer's own format is pasted; anything else on the clipboard is ignored.
    // m_pasteAt is set only while the canvas's context menu is open.
    if (mime && mime->hasFormat(QLatin1String(DesignerScene::kMimeType)))
        m_scene.paste(mime->data(QLatin1String(DesignerScene::kMimeType)), m_pasteAt);
}

void ReportDesigner::pageSetupClick()
{
    // The dialog edits a copy of the page setup; the scene changes only when it is accepted.
    PageSetupDialog dialog(m_scene.report().page, this);
    if (m_dialogs.exec(dialog) == QDialog::Accepted)
        m_scene.editPage(dialog.page());
}

void ReportDesigner::updateActions()
{
    const int selected = int(m_scene.selection().size());
    const bool bands = !m_scene.report().bands.isEmpty();
    // Copy and delete need at least one selected object; aligning and equal sizing need at least
    // two, since they set objects against each other.
    copyAction->setEnabled(selected > 0);
    deleteAction->setEnabled(selected > 0);
    for (QAction *a :
         {alignLeftAction, alignRightAction, alignTopAction, alignBottomAction, sameWidthAction, sameHeightAction})
        a->setEnabled(selected > 1);
    // New and pasted objects go to the current band, so inserting needs at least one band.
    for (QAction *a : {addTextAction, addPictureAction, addLineAction, addFrameAction, pasteAction})
        a->setEnabled(bands);
    removeBandAction->setEnabled(m_scene.currentBand() >= 0);
    previewAction->setEnabled(bool(m_preview));
}

void ReportDesigner::updateTitle()
{
    // Qt replaces "[*]" with an asterisk while the window is marked modified.
    setWindowTitle(QStringLiteral("Редактор печати — %1[*]").arg(QDir::toNativeSeparators(m_path)));
    setWindowModified(m_scene.isModified());
}

// True means the caller may go on: nothing was unsaved, the save succeeded, or the user chose not
// to save. False comes from Cancel or from a failed save.
bool ReportDesigner::maySave()
{
    if (!m_scene.isModified())
        return true;
    switch (m_dialogs.questionWithCancel(QStringLiteral("Редактор печати"),
                                         QStringLiteral("Шаблон изменён. Сохранить изменения?"))) {
    case Dialogs::Answer::Yes:
        return save();
    case Dialogs::Answer::No:
        return true;
    case Dialogs::Answer::Cancel:
        break;
    }
    return false;
}

// Escape, the window's close button and "Закрыть" all end here, so unsaved changes are always
// asked about before the dialog closes.
void ReportDesigner::reject()
{
    if (maySave())
        QDialog::reject();
}

void ReportDesigner::done(int result)
{
    // Settings are stored on every way the dialog finishes, whether accepted or rejected.
    saveSettings();
    QDialog::done(result);
}

void ReportDesigner::restoreSettings()
{
    QSettings s = settings();
    s.beginGroup(QStringLiteral("reportDesigner"));
    const QByteArray geometry = s.value(QStringLiteral("geometry")).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const double zoom = s.value(QStringLiteral("zoom"), 1.0).toDouble();
    // A missing or non-positive stored zoom falls back to 100 %.
    m_canvas->setZoom(zoom > 0 ? zoom : 1.0);
    const QByteArray splitter = s.value(QStringLiteral("splitter")).toByteArray();
    // Without a usable stored state, the panel gets 330 and the view the rest; at the default
    // width of 1280 that is 950 and 330.
    if (splitter.isEmpty() || !m_splitter->restoreState(splitter))
        m_splitter->setSizes({width() - 330, 330});
}

void ReportDesigner::saveSettings()
{
    // Stores what restoreSettings reads back, under the same group and keys.
    QSettings s = settings();
    s.beginGroup(QStringLiteral("reportDesigner"));
    s.setValue(QStringLiteral("geometry"), saveGeometry());
    s.setValue(QStringLiteral("zoom"), m_canvas->zoom());
    s.setValue(QStringLiteral("splitter"), m_splitter->saveState());
}
