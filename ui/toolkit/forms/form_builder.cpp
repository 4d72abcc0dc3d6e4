// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/forms/form_builder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/pictures.h"
#include "ui/toolkit/controls/push_button.h"
#include "ui/toolkit/controls/sorted_combo_box.h"
#include "ui/toolkit/controls/text_box.h"
#include "ui/toolkit/desktop/contrast.h"
#include "ui/toolkit/desktop/focus_mark.h"
#include "ui/toolkit/desktop/program_style.h"
#include "ui/toolkit/desktop/window_title.h"
#include "ui/toolkit/forms/twips.h"

namespace skelmora {
namespace {

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

void setColour(QWidget* widget, QPalette::ColorRole role, Rgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(colour));
    widget->setPalette(palette);
}

// A window with an owner is a dialog of it: Qt makes it transient for the owner, and window
// managers keep it with the owner, above it, minimized and restored with it.
Qt::WindowFlags flagsOf(const QWidget& window, const WindowDesign& design) {
    Qt::WindowFlags flags = Qt::Window;
    if (!design.inTaskbar) {
        flags = Qt::Tool;
    } else if (window.parentWidget()) {
        flags = Qt::Dialog;
    }
    switch (design.frame) {
        case Frame::None:
            return flags | Qt::FramelessWindowHint;
        case Frame::FixedSingle:
            flags |= Qt::MSWindowsFixedSizeDialogHint;
            break;
        case Frame::Sizeable:
            break;
    }
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    if (design.minimizeButton) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (design.maximizeButton) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

QWidget* createControl(QWidget* surface, const ControlLook& look) {
    switch (look.kind) {
        case ControlKind::Picture: {
            auto* picture = new PictureBox(look.fit, surface);
            if (!look.picture.empty()) {
                picture->setPicture(loadPicture(text(look.picture)));
            }
            return picture;
        }
        case ControlKind::Label: {
            auto* label = new CaptionLabel(surface);
            label->setTextColour(look.foreground.value_or(kBlack));
            label->setWordWrap(look.wordWrap);
            const Qt::Alignment horizontal =
                look.align == TextAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
            label->setAlignment(horizontal | Qt::AlignTop);
            label->setText(text(look.caption));
            return label;
        }
        case ControlKind::Button: {
            return new PushButton(text(look.caption), surface);
        }
        case ControlKind::TextBox: {
            auto* box = new TextBox(surface);
            if (look.background) {
                setColour(box, QPalette::Base, *look.background);
                // The design's text colour is the desktop's, which need not read on the design's
                // own background: a dark desktop's light text does not on a light one.
                setReadableColour(box, QPalette::Text, box->palette().color(QPalette::Text),
                                  QPalette::Base);
            }
            return box;
        }
        case ControlKind::ComboBox: {
            auto* combo = new SortedComboBox(surface);
            combo->setEditText(text(look.caption));
            if (look.foreground) {
                setColour(combo, QPalette::Text, *look.foreground);
                setColour(combo, QPalette::ButtonText, *look.foreground);
            }
            return combo;
        }
    }
    return nullptr;
}

}  // namespace

ClientArea* buildWindow(QWidget& window, const WindowDesign& design) {
    watchInputOrigin();
    installProgramStyle();
    window.setWindowFlags(flagsOf(window, design));
    // Qt leaves windows kept out of the taskbar out of the count of open windows; every window
    // of the program counts, so that it ends with its last window, whichever that is.
    window.setAttribute(Qt::WA_QuitOnClose);
    window.setWindowTitle(text(design.caption));
    keepTitleExact(window);
    if (!design.icon.empty()) {
        window.setWindowIcon(loadIcon(text(design.icon)));
    }
    window.setFont(designFont(design.font));

    auto* surface = new ClientArea;
    surface->setObjectName(window.objectName() + QStringLiteral("Client"));
    surface->setBackgroundColour(design.background);
    if (!design.picture.empty()) {
        surface->setPicture(loadPicture(text(design.picture)));
    }
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        main->setCentralWidget(surface);
    } else {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(surface);
    }

    const TwipRect& place = design.place;
    const QRect geometry(twipsToPixels(place.left), twipsToPixels(place.top),
                         twipsToPixels(place.width), twipsToPixels(place.height));
    window.setGeometry(geometry);
    if (design.frame != Frame::Sizeable) {
        window.setFixedSize(geometry.size());
    }
    return surface;
}

void centreOnScreen(QWidget& window) {
    const QRect screen = window.screen()->geometry();
    const double top = (pixelsToTwips(screen.height()) - pixelsToTwips(window.height())) / 2.0;
    const double left = (pixelsToTwips(screen.width()) - pixelsToTwips(window.width())) / 2.0;
    window.move(screen.x() + twipsToPixels(left), screen.y() + twipsToPixels(top));
}

QWidget* buildControl(QWidget* surface, const ControlLook& look, ControlPlacer& placer) {
    QWidget* control = createControl(surface, look);
    control->setObjectName(text(look.name));
    if (look.font.face != FontFace::Default) {
        control->setFont(designFont(look.font));
    }
    placer.place(control, look.place);
    control->setVisible(look.visible);
    if (auto* label = qobject_cast<CaptionLabel*>(control); label && look.growsDownward) {
        label->setGrowsDownward(true);
    }
    return control;
}

QAction* buildMenuEntry(QMenuBar* bar, QAction* parent, std::string_view name,
                        std::string_view caption, MenuKind kind, bool visible) {
    QMenu* parentMenu = parent ? parent->menu() : nullptr;
    QAction* action = nullptr;
    if (kind == MenuKind::Menu) {
        QMenu* menu = parentMenu ? parentMenu->addMenu(text(caption)) : bar->addMenu(text(caption));
        menu->setObjectName(text(name));
        action = menu->menuAction();
    } else {
        action = parentMenu ? parentMenu->addAction(text(caption)) : bar->addAction(text(caption));
    }
    action->setObjectName(text(name));
    action->setVisible(visible);
    return action;
}

namespace {

bool canBeChosen(const QAction* action) {
    return action->isVisible() && action->isEnabled() && !action->isSeparator();
}

void openWithFirstItem(QMenuBar* bar, QAction* title) {
    bar->setActiveAction(title);
    QMenu* menu = title->menu();
    for (QAction* item : menu->actions()) {
        if (canBeChosen(item)) {
            menu->setActiveAction(item);
            break;
        }
    }
}

}  // namespace

// F10 presses the first title's access key for the user: the menu bar then walks its titles by
// the keyboard as after Alt, and tells screen readers which item is selected; opened any other
// way, the arrows would move the menus while screen readers heard of the control behind them.
// Queued, so as not to press a key from inside the dispatch of another.
void openFirstMenuWithF10(QMenuBar* bar) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F10), bar);
    QObject::connect(key, &QShortcut::activated, bar, [bar] {
        for (QAction* title : bar->actions()) {
            if (!canBeChosen(title) || !title->menu()) {
                continue;
            }
            const QKeySequence accessKey = QKeySequence::mnemonic(title->text());
            if (accessKey.isEmpty()) {
                openWithFirstItem(bar, title);
                return;
            }
            QMetaObject::invokeMethod(
                bar,
                [bar, press = accessKey[0]] {
                    QWidget* focus = QApplication::focusWidget();
                    QKeyEvent event(QEvent::KeyPress, press.key(), press.keyboardModifiers());
                    QApplication::sendEvent(focus ? focus : bar->window(), &event);
                },
                Qt::QueuedConnection);
            return;
        }
    });
}

namespace {

// The menu bar holds the keyboard while the keyboard walks its titles with no menu open; a
// press of a mouse button anywhere else in its window ends the walk, as Escape does, and gives
// the keyboard back where it was. The press itself goes on to whatever it was on.
class MenuBarLeftByAClick final : public QObject {
public:
    explicit MenuBarLeftByAClick(QMenuBar* bar) : QObject(bar), bar_(bar) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && bar_->hasFocus() &&
            !QApplication::activePopupWidget() && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->window() == bar_->window() && widget != bar_ &&
                !bar_->isAncestorOf(widget)) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(bar_, &escape);
            }
        }
        return false;
    }

private:
    QMenuBar* bar_;
};

}  // namespace

void leaveMenuBarOnAClickElsewhere(QMenuBar* bar) {
    new MenuBarLeftByAClick(bar);
}

FormTimer* buildTimer(QObject* owner, std::string_view name, int intervalMs, bool enabled) {
    auto* timer = new FormTimer(owner);
    timer->setObjectName(text(name));
    timer->setInterval(intervalMs);
    timer->setEnabled(enabled);
    return timer;
}

}  // namespace skelmora
