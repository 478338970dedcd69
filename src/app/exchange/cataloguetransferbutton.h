#pragma once

#include "catalogues/catalogues.h"

#include <QToolButton>

class AppContext;
class QAction;
class QGroupBox;

// The catalogue windows' "Экспорт…" and "Импорт…" commands, behind one small menu
// button on the right of the catalogue's group box title, clear of the window's
// own controls. Export writes the catalogue to a CSV or XLSX file; import reads such
// a file, shows the preview of every row and, when the user confirms, writes all
// new and changed rows in one transaction and reopens every list.
class CatalogueTransferButton : public QToolButton
{
    Q_OBJECT
public:
    CatalogueTransferButton(AppContext &context, Catalogue catalogue, QGroupBox *group);

    QAction *actExport;
    QAction *actImport;

public slots:
    void exportClick();
    void importClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    AppContext &m_context;
    Catalogue m_catalogue;
};
