#pragma once

class QApplication;

// Application-wide set-up: title, Russian standard buttons, the Tahoma font.
void setUpApplication(QApplication &app);
