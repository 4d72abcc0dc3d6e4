// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace skelmora {

// A window that is loaded on first use and unloaded when closed. Unloading discards its state, so
// the next use loads it afresh from its design; unloading a window that is not loaded does nothing.
template <class Window>
class WindowSlot {
public:
    using Factory = std::function<Window*()>;

    explicit WindowSlot(Factory factory) : factory_(std::move(factory)) {}

    bool isLoaded() const { return !window_.isNull(); }
    Window* ifLoaded() const { return window_.data(); }

    Window& get() {
        if (window_.isNull()) {
            window_ = factory_();
            window_->setAttribute(Qt::WA_DeleteOnClose);
        }
        return *window_;
    }

    void unload() {
        if (window_.isNull()) {
            return;
        }
        Window* window = window_.data();
        window_.clear();
        // A window that is already closing deletes itself; close() would not run twice.
        if (!window->close()) {
            window_ = window;
        }
    }

private:
    Factory factory_;
    QPointer<Window> window_;
};

}  // namespace skelmora
