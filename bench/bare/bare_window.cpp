// SPDX-License-Identifier: GPL-3.0-or-later
// A main window with a menu bar and a label, shown maximized, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.menuBar()
        ->addMenu(QStringLiteral("&File"))
        ->addAction(QStringLiteral("E&xit"), &window, &QMainWindow::close);
    window.setCentralWidget(new QLabel(QStringLiteral("A bare Qt window"), &window));
    window.showMaximized();
    return QApplication::exec();
}
