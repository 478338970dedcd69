#pragma once

#include <QString>

class QApplication;
class QSize;
class QWidget;

// The command-line role: the program's first argument exactly as given, or an
// empty text. Read from argv before the QApplication is made, because that takes
// its own options (-style, -reverse, ...) out of the arguments.
QString commandLineRole(int argc, char *argv[]);

// What `c_tamrik --version` and `c_tamrik --help` print in place of starting the
// windows; an empty text for any other role. Only these two exact texts count:
// they begin with dashes, so no role word can be taken for them, and a role
// stays a role whatever follows it.
QString commandLineAnswer(const QString &role);

// Application-wide set-up: title, Russian standard buttons, the Tahoma font.
void setUpApplication(QApplication &app);

// Shows a top-level window centred on the screen with the given outer size, its
// frame included, once the window system reports the frame (without a frame the
// inner and outer sizes are one).
void showAtOuterSize(QWidget *window, const QSize &outer);
