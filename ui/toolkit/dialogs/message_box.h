// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace skelmora {

// A plain message with an OK button and the program's title; returns once it is dismissed.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void show(const QString& text) = 0;
    // The same with Yes and No buttons; true when the user answers Yes.
    virtual bool ask(const QString& text) = 0;
};

// Its title is the application's display name.
class QtMessageBox final : public MessageBox {
public:
    explicit QtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}
    void show(const QString& text) override;
    bool ask(const QString& text) override;

private:
    QWidget* owner() const;

    QWidget* parent_;
};

}  // namespace skelmora
