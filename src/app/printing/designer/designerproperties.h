#pragma once

#include "printing/designer/designerscene.h"

#include <QWidget>

class Dialogs;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// The properties of the selection, or of the current band when no object is
// selected. A change applies to every selected object it fits and is one undo
// step; typing into the same field goes on as the same step.
class DesignerProperties : public QWidget
{
    Q_OBJECT
public:
    DesignerProperties(DesignerScene &scene, Dialogs &dialogs, QWidget *parent = nullptr);

    // What a text can print, by name with its Russian caption: the order's
    // variables and the fields of the order's lines.
    struct Field
    {
        QString name;
        QString caption;
    };
    static const QList<Field> &orderFields();
    static const QList<Field> &lineFields();

    // Puts a PNG or JPEG file into the selected pictures, or into a new picture
    // when none is selected; false after saying why the file was not taken.
    bool loadPicture(const QString &path);
    // Inserts an expression at the text field's cursor.
    void insertExpression(const QString &expression);
    void focusText();

    QLabel *title;
    QGroupBox *geometryGroup, *textGroup, *fontGroup, *alignGroup, *frameGroup, *pictureGroup, *lineGroup, *bandGroup;
    QDoubleSpinBox *prop_x, *prop_y, *prop_width, *prop_height;
    QPlainTextEdit *prop_text;
    QToolButton *prop_insert;
    QFontComboBox *prop_font;
    QSpinBox *prop_size;
    QCheckBox *prop_bold, *prop_italic, *prop_wrap, *prop_grow;
    QPushButton *prop_color, *prop_background, *prop_no_background;
    QComboBox *prop_halign, *prop_valign;
    QCheckBox *prop_frame_left, *prop_frame_top, *prop_frame_right, *prop_frame_bottom;
    QDoubleSpinBox *prop_frame_width;
    QPushButton *prop_load_picture;
    QDoubleSpinBox *prop_line_width;
    QPushButton *prop_line_color;
    QDoubleSpinBox *prop_band_height;
    QComboBox *prop_dataset;

private:
    void build();
    // One builder per group box of the panel; each makes its fields and connects them.
    QGroupBox *buildGeometryGroup();
    QGroupBox *buildTextGroup();
    QGroupBox *buildFontGroup();
    QGroupBox *buildAlignGroup();
    QGroupBox *buildFrameGroup();
    QGroupBox *buildPictureGroup();
    QGroupBox *buildLineGroup();
    QGroupBox *buildBandGroup();
    void refresh();
    void editText(const QString &name, const std::function<void(ReportObject &)> &edit, int mergeKey = 0);
    void chooseColour(bool background);
    void chooseLineColour();
    const ReportObject *firstOf(ReportObject::Kind kind) const;

    DesignerScene &m_scene;
    Dialogs &m_dialogs;
};
