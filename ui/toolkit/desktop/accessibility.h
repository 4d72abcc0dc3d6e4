// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAccessibleEvent;
class QAccessibleInterface;
class QString;
class QWidget;

namespace skelmora {

// Tells Qt, once, how screen readers see the toolkit's own widgets: a window read as a dialog is
// a dialog, an announcement is a notification, and each class named to
// `installAccessibleInterface` is as its maker says. The widgets concerned ask for it when they
// are made, before any screen reader can ask about them.
void installAccessibleInterfaces();

// How screen readers see the widgets of one of the toolkit's classes (as its meta-object names
// it, "skelmora::PictureBox"), and its subclasses' unless they have one of their own. The class's
// own file says so as its first widget is made, which keeps this one free of the classes.
using AccessibleMaker = QAccessibleInterface* (*)(QWidget* widget);
void installAccessibleInterface(const char* className, AccessibleMaker make);

// A dialog, modal while it is shown modally.
QAccessibleInterface* accessibleAsDialog(QWidget* window);

// Has screen readers read a window that only shows things, with nothing to use, as a dialog: its
// name, then the texts it shows, as it comes up. Called before anything else is done to it.
void readAsDialog(QWidget& window);

// Sets what a screen reader reads after a control's name. Qt 6.4 tells screen readers of every
// setting, changed or not, and each one costs a screen reader a round of questions to the
// program: a pointer moving over a stone would set the same description many times a second.
void setDescriptionForScreenReaders(QWidget* control, const QString& description);

// While one lives, screen readers are told of no change: for work on windows that nobody sees
// happen, such as filling a page that is never shown once for each position of a spread, which
// would otherwise send a screen reader dozens of changes to ask the program about.
class UntoldToScreenReaders {
public:
    UntoldToScreenReaders();
    ~UntoldToScreenReaders();
    UntoldToScreenReaders(const UntoldToScreenReaders&) = delete;
    UntoldToScreenReaders& operator=(const UntoldToScreenReaders&) = delete;

private:
    void (*previous_)(QAccessibleEvent*);
};

}  // namespace skelmora
