/*
 * Turns design tables into Qt widgets and menu actions, returned in table order so that an entry's
 * index finds its object. buildControls makes each widget through createControl, then applies the
 * settings that do not depend on its kind, and stacks them once all exist. buildMenus works in one
 * pass, so a parent menu has to come before its entries. The surface and the bar own what is
 * built; the returned vectors only refer to it.
 */
#include "ui/toolkit/form_builder.h"

#include <QMenu>
#include <QPixmap>
#include <QPushButton>

#include "core/built_in_text.h"
#include "ui/toolkit/caption_label.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/text_box.h"

namespace skelmora {
namespace {

void setBackground(QWidget* widget, Rgb colour, QPalette::ColorRole role) {
    // Changes a copy of the widget's own palette, so the other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(colour));
    widget->setPalette(palette);
}

QWidget* createControl(QWidget* surface, const ControlDesign& design) {
    switch (design.kind) {
        case ControlKind::Picture: {
            auto* picture = new PictureBox(design.fit, surface);
            if (!design.picture.empty()) {
                picture->setPicture(QPixmap(toQString(design.picture)));
            }
            return picture;
        }
        case ControlKind::Label: {
            auto* label = new CaptionLabel(surface);
            label->setText(toQString(design.caption));
            label->setTextColour(design.foreground.value_or(kBlack));
            label->setWordWrap(design.wordWrap);
            const Qt::Alignment horizontal =
                design.align == TextAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
            label->setAlignment(horizontal | Qt::AlignTop);
            return label;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(toQString(design.caption), surface);
            // An auto-default button in a dialog would answer Enter by itself.
            button->setAutoDefault(false);
            return button;
        }
        case ControlKind::TextBox: {
            auto* box = new TextBox(surface);
            if (design.background) {
                setBackground(box, *design.background, QPalette::Base);
            }
            return box;
        }
    }
    // Reached by a kind without a case above; buildControls uses the result unchecked, so a new
    // kind needs its case here.
    return nullptr;
}

}  // namespace

std::vector<QWidget*> buildControls(QWidget* surface, std::span<const ControlDesign> designs,
                                    ControlPlacer& placer) {
    std::vector<QWidget*> controls;
    controls.reserve(designs.size());
    for (const ControlDesign& design : designs) {
        QWidget* control = createControl(surface, design);
        control->setObjectName(toQString(design.name));
        // A control with the default face gets no font of its own and follows the surface's.
        if (design.font.face != FontFace::Default) {
            control->setFont(designFont(design.font));
        }
        placer.place(control, design.place);
        // Needed even for visible entries: a child added to a surface already on screen stays
        // hidden until shown.
        control->setVisible(design.visible);
        controls.push_back(control);
    }
    // Listed front to back, so the last entry is stacked first.
    for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
        (*control)->raise();
    }
    return controls;
}

std::vector<QAction*> buildMenus(QMenuBar* bar, std::span<const MenuDesign> designs) {
    std::vector<QAction*> actions;
    // Indexed like `designs`; entries that are not menus stay null. With a menu at 0 and an item
    // whose parent is 0, the item finds menus[0] and is added there.
    std::vector<QMenu*> menus(designs.size(), nullptr);
    actions.reserve(designs.size());
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const MenuDesign& design = designs[i];
        // A negative parent means the bar itself.
        QMenu* parent = design.parent >= 0 ? menus[design.parent] : nullptr;
        const QString name = toQString(design.name);
        const QString caption = toQString(design.caption);
        QAction* action = nullptr;
        if (design.kind == MenuKind::Menu) {
            auto* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            menus[i] = menu;
            // The action that stands for the menu in its parent, so hiding it below hides the
            // whole menu.
            action = menu->menuAction();
        } else {
            action = parent ? parent->addAction(caption) : bar->addAction(caption);
        }
        action->setObjectName(name);
        action->setVisible(design.visible);
        actions.push_back(action);
    }
    return actions;
}

}  // namespace skelmora
