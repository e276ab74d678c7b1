#pragma once

class QLineEdit;

// A password field that shows every character as "*" whatever the desktop's style shows. Done
// with one shared proxy style rather than a style sheet: the first style sheet of a run costs the
// start-up a style-sheet engine.
void ShowPasswordAsStars(QLineEdit *edit);
