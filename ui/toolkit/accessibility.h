// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace skelmora {

// Tells Qt, once, how screen readers see the toolkit's own widgets: a picture is an image, a
// window's client area lists its controls in the order Tab visits them (a picture's caption label
// being part of the picture, not an object of its own, and a focus mark none at all), a dialog
// window is a dialog, modal while
// it is shown modally, and an announcement is a notification. The widgets concerned ask for it
// when they are made, before any screen reader can ask about them.
void installAccessibleInterfaces();

}  // namespace skelmora
